if(TARGET Loomvue)
  nrv_add_bench(loomvue SOURCES ${CMAKE_CURRENT_LIST_DIR}/loomvue_bench.cpp LIBS Loomvue)
endif()
