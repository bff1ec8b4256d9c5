# Toothbrush stitch of a large six-colour picture.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(toothbrush SOURCES ${CMAKE_CURRENT_LIST_DIR}/toothbrush_bench.cpp LIBS NorvaneDrawCore)
endif()
