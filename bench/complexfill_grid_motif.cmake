# Complex fill: straight line, grid and motif fill of a whole region.
if(TARGET plorwin_objects)
  nrv_add_bench(complexfill_grid_motif SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_grid_motif_bench.cpp
                LIBS plorwin_objects)
  target_include_directories(bench_complexfill_grid_motif PRIVATE ${PROJECT_SOURCE_DIR}/libs/complexfill/src)
endif()
