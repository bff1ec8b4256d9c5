# Stitch kernel resampling and flattening.
if(TARGET nrv_stitch_kernel_objects)
  nrv_add_bench(stitch_kernel SOURCES ${CMAKE_CURRENT_LIST_DIR}/stitch_kernel_bench.cpp LIBS nrv_stitch_kernel_objects)
endif()
