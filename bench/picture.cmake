# Drawing a large picture at three zooms and rendering it after a turn, beside a bare
# QPainter::drawImage of the same sizes.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(picture SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_bench.cpp LIBS NorvaneDrawCore)
endif()
