# DXF and plotter file import of 100,000 segments beside a plain read of the same file.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(vector_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/vector_files_bench.cpp LIBS NorvaneDrawCore)
endif()
