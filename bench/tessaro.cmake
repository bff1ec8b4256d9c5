# The fill library's benchmarks link its objects: the routines they time are hidden in the
# shared library.
if(TARGET Tessaro)
  nrv_add_bench(tessaro SOURCES tessaro_bench.cpp LIBS tessaro_objects nrv_param_records_objects)
  target_include_directories(bench_tessaro PRIVATE ${PROJECT_SOURCE_DIR}/libs/fillstitch/src)

  # The fill effect passes alone, linked from the library's objects.
  nrv_add_bench(fill_passes SOURCES fill_passes_bench.cpp LIBS nrv_stitch_kernel_objects)
  nrv_link_some_objects(bench_fill_passes tessaro_objects
    row_end_compensation.cpp sawtooth_edge.cpp short_stitches.cpp density_gradient.cpp
    repeat_passes.cpp staggered_split.cpp)
endif()

# Corner cuts and the flexible split.
if(TARGET Tessaro)
  nrv_add_bench(tessaro_corners SOURCES tessaro_corners_bench.cpp LIBS tessaro_objects nrv_param_records_objects)
  target_include_directories(bench_tessaro_corners PRIVATE ${PROJECT_SOURCE_DIR}/libs/fillstitch/src)
endif()

# Tatami, contour and underlay over whole sections.
if(TARGET Tessaro)
  nrv_add_bench(tessaro_rows SOURCES tessaro_rows_bench.cpp LIBS tessaro_objects nrv_param_records_objects)
  target_include_directories(bench_tessaro_rows PRIVATE ${PROJECT_SOURCE_DIR}/libs/fillstitch/src)
endif()

# Every fill type through the library's two-edge entry point.
if(TARGET Tessaro)
  nrv_add_bench(tessaro_handlers SOURCES tessaro_handlers_bench.cpp LIBS tessaro_objects nrv_param_records_objects)
  target_include_directories(bench_tessaro_handlers PRIVATE ${PROJECT_SOURCE_DIR}/libs/fillstitch/src)
endif()
