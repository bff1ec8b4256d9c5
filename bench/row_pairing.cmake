if(TARGET Tessaro)
  # The pairing routines are hidden in the library, so the benchmark links its objects.
  nrv_add_bench(row_pairing SOURCES row_pairing_bench.cpp LIBS tessaro_objects nrv_param_records_objects)
  target_include_directories(bench_row_pairing PRIVATE ${PROJECT_SOURCE_DIR}/libs/fillstitch/src)
endif()
