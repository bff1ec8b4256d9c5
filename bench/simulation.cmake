# The stitch simulation window on a private Xvfb with Mesa's software renderer: building the
# ribbons of a large design, and frames per second while the camera is moved by keys.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(simulation SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulation_bench.cpp LIBS NorvaneDrawCore)
  target_include_directories(bench_simulation PRIVATE ${PROJECT_SOURCE_DIR}/editor)
endif()
