# Sequin fill of a complex fill object (picture, grid, placement and tour) beside the tour alone.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(complex_sequin SOURCES ${CMAKE_CURRENT_LIST_DIR}/complex_sequin_bench.cpp LIBS NorvaneDrawCore)
endif()
