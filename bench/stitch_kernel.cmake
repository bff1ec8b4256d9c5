# Stitch kernel resampling and flattening.
if(COMMAND nrv_use_stitch_kernel)
  nrv_add_bench(stitch_kernel SOURCES ${CMAKE_CURRENT_LIST_DIR}/stitch_kernel_bench.cpp LIBS nrv_common)
  nrv_use_stitch_kernel(bench_stitch_kernel)
endif()
