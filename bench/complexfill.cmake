# Complex fill kernel: polygon tests, crossings and resampling.
if(TARGET plorwin_objects)
  nrv_add_bench(complexfill_kernel SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_kernel_bench.cpp
                LIBS plorwin_objects)
  target_include_directories(bench_complexfill_kernel PRIVATE ${PROJECT_SOURCE_DIR}/libs/complexfill/src)
endif()
# Complex fill decomposition: cut lines, groups and sewing order of a whole region.
if(TARGET plorwin_objects)
  nrv_add_bench(complexfill_decomposition SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_decomposition_bench.cpp
                LIBS plorwin_objects)
  target_include_directories(bench_complexfill_decomposition PRIVATE ${PROJECT_SOURCE_DIR}/libs/complexfill/src)
endif()
# Tatami through the complex fill's export.
if(TARGET Plorwin)
  nrv_add_bench(complexfill_tatami SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_tatami_bench.cpp LIBS Plorwin nrv_records_objects)
endif()
# Satin, zigzag and E-stitch, with and without underlay, through the complex fill's export.
if(TARGET Plorwin)
  nrv_add_bench(complexfill_satin SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_satin_bench.cpp LIBS Plorwin nrv_records_objects)
endif()
# Tatami growth by rows, by outline nodes and by the area of a ring.
if(TARGET Plorwin)
  nrv_add_bench(complexfill_tatami_growth SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_tatami_growth_bench.cpp
                LIBS Plorwin nrv_records_objects)
endif()
