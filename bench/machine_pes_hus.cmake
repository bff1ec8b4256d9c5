# Reading PES and HUS files of up to a million stitches beside a plain read of the same bytes.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(machine_pes_hus SOURCES ${CMAKE_CURRENT_LIST_DIR}/machine_pes_hus_bench.cpp LIBS NorvaneDrawCore)
endif()
