# Duplicating a selection of many stitched runs beside only cloning them.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(copies SOURCES ${CMAKE_CURRENT_LIST_DIR}/copies_bench.cpp LIBS NorvaneDrawCore)
endif()
