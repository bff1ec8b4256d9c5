# The design outline around a large design beside collecting its stitches alone.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(design_outline SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_outline_bench.cpp LIBS NorvaneDrawCore)
endif()
