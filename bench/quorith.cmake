# Geometry library hot paths.
if(TARGET Quorith)
  nrv_add_bench(quorith SOURCES ${CMAKE_CURRENT_LIST_DIR}/quorith_bench.cpp LIBS Quorith)
endif()
