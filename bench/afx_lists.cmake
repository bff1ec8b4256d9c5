# Node lists of the platform layer at growing sizes, each size alone and all sizes one after
# another in one process.
nrv_add_bench(afx_lists SOURCES ${CMAKE_CURRENT_LIST_DIR}/afx_lists_bench.cpp LIBS NrvAfx nrv_common)
