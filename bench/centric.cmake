# The move preview of a centre-input object beside the side-line call alone on the same line.
if(TARGET NorvaneDrawCore AND TARGET Tessaro)
  nrv_add_bench(centric SOURCES ${CMAKE_CURRENT_LIST_DIR}/centric_bench.cpp LIBS NorvaneDrawCore)
endif()
