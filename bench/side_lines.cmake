if(TARGET Tessaro)
  nrv_add_bench(side_lines SOURCES side_lines_bench.cpp LIBS Tessaro nrv_records_objects nrv_param_records_objects)
endif()
