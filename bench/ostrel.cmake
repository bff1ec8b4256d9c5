# Thinning of a large letter mask at 1 and 4 threads, beside OpenCV's contrib thinning on the
# same mask.
if(TARGET Ostrel)
  find_package(OpenCV REQUIRED COMPONENTS core imgproc ximgproc)
  nrv_add_bench(ostrel SOURCES ${CMAKE_CURRENT_LIST_DIR}/ostrel_bench.cpp LIBS Ostrel ${OpenCV_LIBS})
  nrv_link_some_objects(bench_ostrel ostrel_objects ${OSTREL_HIDDEN_SOURCES})
  target_compile_definitions(bench_ostrel PRIVATE NRV_RECORDS_SEGMENTATION)
  target_include_directories(bench_ostrel PRIVATE ${OSTREL_SOURCE_DIR})
  target_include_directories(bench_ostrel SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
endif()

# The segmentation engine's stages on a large letter mask.
if(TARGET Ostrel)
  nrv_add_bench(ostrel_segment SOURCES ${CMAKE_CURRENT_LIST_DIR}/segment_bench.cpp LIBS Ostrel ${OpenCV_LIBS})
  nrv_link_some_objects(bench_ostrel_segment ostrel_objects ${OSTREL_HIDDEN_SOURCES})
  target_compile_definitions(bench_ostrel_segment PRIVATE NRV_RECORDS_SEGMENTATION)
  target_include_directories(bench_ostrel_segment PRIVATE ${OSTREL_SOURCE_DIR})
  target_include_directories(bench_ostrel_segment SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
endif()
