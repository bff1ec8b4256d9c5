# Copy and paste of a million-stitch selection through the system clipboard, beside the same
# bytes handed over in memory.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(view_clipboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_clipboard_bench.cpp LIBS NorvaneDrawCore)
  target_include_directories(bench_view_clipboard PRIVATE ${PROJECT_SOURCE_DIR}/editor)
endif()
