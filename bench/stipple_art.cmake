# Stipple art of a large photo-like picture at two point densities.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(stipple_art SOURCES ${CMAKE_CURRENT_LIST_DIR}/stipple_art_bench.cpp LIBS NorvaneDrawCore)
endif()
