# Cross stitch of a large six-colour picture: cell grid and path engine.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(cross_stitch SOURCES ${CMAKE_CURRENT_LIST_DIR}/cross_stitch_bench.cpp LIBS NorvaneDrawCore)
endif()
