# Moving a selection of many stitched runs with its undo step, beside moving them directly.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(move_selection SOURCES ${CMAKE_CURRENT_LIST_DIR}/move_selection_bench.cpp LIBS NorvaneDrawCore)
endif()
