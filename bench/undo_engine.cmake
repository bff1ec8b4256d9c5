# Deleting every object of a chained design, undoing and redoing it, beside one copy of the stitches.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(undo_engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/undo_engine_bench.cpp LIBS NorvaneDrawCore)
endif()
