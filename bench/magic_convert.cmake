# Magic satin columns on a large letter-shaped group curve.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(magic_convert SOURCES ${CMAKE_CURRENT_LIST_DIR}/magic_convert_bench.cpp LIBS NorvaneDrawCore)
endif()
