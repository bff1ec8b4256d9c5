# Compressing the palette of a large design beside one copy of its objects with their stitches.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(palette_compress SOURCES ${CMAKE_CURRENT_LIST_DIR}/palette_compress_bench.cpp LIBS NorvaneDrawCore)
endif()
