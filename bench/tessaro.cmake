# Tessaro's fill effect passes; the pass sources are compiled in, as the library hides them.
if(COMMAND nrv_use_stitch_kernel AND EXISTS ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/fill_passes.h)
  set(_tessaro_pass_sources
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/row_end_compensation.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/sawtooth_edge.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/short_stitches.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/density_gradient.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/repeat_passes.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/staggered_split.cpp
    ${CMAKE_SOURCE_DIR}/libs/fillstitch/src/fill_state.cpp)
  nrv_add_bench(fill_passes SOURCES ${CMAKE_CURRENT_LIST_DIR}/fill_passes_bench.cpp ${_tessaro_pass_sources}
    LIBS nrv_common)
  nrv_use_stitch_kernel(bench_fill_passes)
endif()
