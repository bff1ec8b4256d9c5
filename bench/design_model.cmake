# The design model's walks over a large stitch chain beside a plain loop over the same lists.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(design_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/design_model_bench.cpp LIBS NorvaneDrawCore)
endif()
