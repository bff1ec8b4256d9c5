if(TARGET Tessaro)
  # The pairing routines are hidden in the library, so the benchmark compiles its sources in.
  file(GLOB ROW_PAIRING_BENCH_SOURCES ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/*.cpp)
  nrv_add_bench(row_pairing SOURCES row_pairing_bench.cpp ${ROW_PAIRING_BENCH_SOURCES}
                LIBS NrvAfx nrv_common Quorith Fendral)
  target_include_directories(bench_row_pairing PRIVATE ${CMAKE_SOURCE_DIR}/libs/fillstitch/src
                             ${CMAKE_SOURCE_DIR}/libs/fillstitch/include)
  nrv_use_stitch_kernel(bench_row_pairing)
  nrv_use_common_records(bench_row_pairing)
  nrv_use_param_records(bench_row_pairing)
endif()
