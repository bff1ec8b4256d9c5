# The weld command on two large curves, beside the bare weld on the same flattened outlines.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(shape_booleans SOURCES ${CMAKE_CURRENT_LIST_DIR}/shape_booleans_bench.cpp LIBS NorvaneDrawCore)
endif()
