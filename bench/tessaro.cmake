if(TARGET Tessaro)
  nrv_add_bench(tessaro SOURCES tessaro_bench.cpp ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/row_groups.cpp LIBS Tessaro)
  target_include_directories(bench_tessaro PRIVATE ${CMAKE_SOURCE_DIR}/libs/fillstitch/src)
  nrv_use_stitch_kernel(bench_tessaro)
  nrv_use_common_records(bench_tessaro)
  nrv_use_param_records(bench_tessaro)

  # The fill effect passes, compiled in on their own, as the library hides them.
  set(_tessaro_pass_sources
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/row_end_compensation.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/sawtooth_edge.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/short_stitches.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/density_gradient.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/repeat_passes.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/staggered_split.cpp)
  nrv_add_bench(fill_passes SOURCES fill_passes_bench.cpp ${_tessaro_pass_sources} LIBS nrv_common)
  nrv_use_stitch_kernel(bench_fill_passes)
endif()

# Corner cuts and the flexible split, linked in as objects.
if(TARGET Tessaro)
  nrv_add_bench(tessaro_corners SOURCES tessaro_corners_bench.cpp LIBS tessaro_internals)
endif()

# Tatami, contour and underlay over whole sections; the generators are hidden, so every source of
# the library is linked in as objects.
if(TARGET Tessaro)
  nrv_add_bench(tessaro_rows SOURCES tessaro_rows_bench.cpp LIBS tessaro_internals)
endif()

# Every fill type through the library's two-edge entry point.
if(TARGET Tessaro)
  nrv_add_bench(tessaro_handlers SOURCES tessaro_handlers_bench.cpp LIBS Tessaro)
  target_include_directories(bench_tessaro_handlers PRIVATE ${CMAKE_SOURCE_DIR}/libs/fillstitch/src)
  nrv_use_stitch_kernel(bench_tessaro_handlers)
  nrv_use_common_records(bench_tessaro_handlers)
  nrv_use_param_records(bench_tessaro_handlers)
endif()
