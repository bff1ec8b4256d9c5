# Shape booleans (weld and intersection) against polyclipping's Clipper on the same outlines.
if(TARGET Zizodiviva)
  find_package(PkgConfig)
  pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
  nrv_add_bench(booleans SOURCES ${CMAKE_CURRENT_LIST_DIR}/booleans_bench.cpp LIBS Zizodiviva PkgConfig::POLYCLIPPING)
endif()
