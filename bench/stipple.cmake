# Stipple point sources and the grid tour.
if(TARGET plorwin_objects)
  foreach(part stipple_tour stipple_sources)
    nrv_add_bench(${part} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${part}_bench.cpp LIBS plorwin_objects)
    target_include_directories(bench_${part} PRIVATE ${PROJECT_SOURCE_DIR}/libs/complexfill/src)
    target_link_libraries(bench_${part} PRIVATE PkgConfig::POLYCLIPPING)
  endforeach()
endif()
