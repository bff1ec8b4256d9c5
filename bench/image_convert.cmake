# Colour reduction, tracing and image to stitches on a large eight-colour picture.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(image_convert SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_convert_bench.cpp LIBS NorvaneDrawCore)
endif()
