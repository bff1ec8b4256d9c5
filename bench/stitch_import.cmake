# Machine stitch import, plain and recognising, and a mark step over a large imported design.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(stitch_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/stitch_import_bench.cpp LIBS NorvaneDrawCore)
endif()
