# The stitch list over a million-stitch design: handing the design to the pane until its first
# paint, a far cursor move with its repaint, a rebuild after a filter change, and bytes per row.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(stitch_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/stitch_list_bench.cpp LIBS NorvaneDrawCore)
  target_include_directories(bench_stitch_list PRIVATE ${PROJECT_SOURCE_DIR}/editor)
endif()
