# A DXF ellipse of many turns opened as a user opens it, from two turns to millions of degrees.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(dxf_ellipse SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_ellipse_bench.cpp LIBS NorvaneDrawCore)
endif()
