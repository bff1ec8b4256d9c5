# Writing and reading a DST file of a million stitches beside a plain write and read of the same bytes.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(machine_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/machine_files_bench.cpp LIBS NorvaneDrawCore)
endif()
