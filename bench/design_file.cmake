# Saving and loading a design file beside a plain write and read of the same bytes.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(design_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_file_bench.cpp LIBS NorvaneDrawCore)
endif()
