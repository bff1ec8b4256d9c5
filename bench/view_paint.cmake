# The design window repainting a million-stitch design whole, beside a bare QPainter drawing the
# same segments.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(view_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_paint_bench.cpp LIBS NorvaneDrawCore)
  target_include_directories(bench_view_paint PRIVATE ${PROJECT_SOURCE_DIR}/editor)
endif()
