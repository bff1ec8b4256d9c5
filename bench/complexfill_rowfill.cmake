# The row-region fills (toothbrush, pattern repeat split, towel, simple towel, one-way tatami)
# through the complex fill's export.
if(TARGET Plorwin)
  nrv_add_bench(complexfill_rowfill SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_rowfill_bench.cpp LIBS Plorwin nrv_records_objects)
endif()
