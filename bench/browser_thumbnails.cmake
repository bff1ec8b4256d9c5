# The design browser's grid: the first screen of a large folder, a repaint from the cache, and a
# plain read of the same files.
if(TARGET VistrelCore)
  nrv_add_bench(browser_thumbnails SOURCES ${CMAKE_CURRENT_LIST_DIR}/browser_thumbnails_bench.cpp LIBS VistrelCore)
endif()
