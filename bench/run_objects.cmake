# Manual stitch objects built from long imported stitch lists, and moved, beside a plain copy.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(run_objects SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_objects_bench.cpp LIBS NorvaneDrawCore)
endif()
