# The stitch cursor stepped one stitch at a time through the run-menu command, beside the design
# model's step alone, on a million-stitch design.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(view_stepping SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_stepping_bench.cpp LIBS NorvaneDrawCore)
  target_include_directories(bench_view_stepping PRIVATE ${PROJECT_SOURCE_DIR}/editor)
endif()
