# The selection's parameter gathers over many selected fill objects beside a bare copying walk.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(selection_params SOURCES ${CMAKE_CURRENT_LIST_DIR}/selection_params_bench.cpp LIBS NorvaneDrawCore)
endif()
