# A long text built and generated as one object, beside its strokes generated alone.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(letter SOURCES ${CMAKE_CURRENT_LIST_DIR}/letter_bench.cpp LIBS NorvaneDrawCore)
endif()
