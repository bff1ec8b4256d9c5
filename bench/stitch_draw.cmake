# The flat stitch painter on a million stitches, beside a bare QPainter drawing the same lines.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(stitch_draw SOURCES ${CMAKE_CURRENT_LIST_DIR}/stitch_draw_bench.cpp LIBS NorvaneDrawCore)
endif()
