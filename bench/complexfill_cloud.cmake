# The cloud fill through the complex fill's export.
if(TARGET Plorwin)
  nrv_add_bench(complexfill_cloud SOURCES ${CMAKE_CURRENT_LIST_DIR}/complexfill_cloud_bench.cpp LIBS Plorwin nrv_records_objects)
endif()
