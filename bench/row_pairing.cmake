if(TARGET Tessaro)
  # The pairing routines are hidden in the library, so the benchmark links its sources in as objects.
  nrv_add_bench(row_pairing SOURCES row_pairing_bench.cpp LIBS tessaro_internals)
endif()
