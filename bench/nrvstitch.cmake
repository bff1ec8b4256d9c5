# Stitch list editing on long lists, beside a plain copy of the same list.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(nrvstitch SOURCES ${CMAKE_CURRENT_LIST_DIR}/nrvstitch_bench.cpp LIBS NorvaneDrawCore)
endif()
