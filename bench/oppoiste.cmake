# The node drag preview of a long two-rail column, beside flattening its rails.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(oppoiste SOURCES ${CMAKE_CURRENT_LIST_DIR}/oppoiste_bench.cpp LIBS NorvaneDrawCore)
endif()
