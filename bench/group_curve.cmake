# Hit test and drawing of a grouped vector curve with many contours, beside their flattening.
if(TARGET NorvaneDrawCore)
  nrv_add_bench(group_curve SOURCES ${CMAKE_CURRENT_LIST_DIR}/group_curve_bench.cpp LIBS NorvaneDrawCore)
endif()
