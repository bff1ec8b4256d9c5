# Run library: run and triple run through the export, beside a plain division of the same path.
if(TARGET Dravik)
  nrv_add_bench(runstitch SOURCES ${CMAKE_CURRENT_LIST_DIR}/runstitch_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/runstitch_effect.cpp
    LIBS Dravik)
endif()
