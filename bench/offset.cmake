# Offset engine against polyclipping's ClipperOffset on the same outlines.
if(TARGET Zizodiviva)
  find_package(PkgConfig)
  pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
  nrv_add_bench(offset SOURCES offset_bench.cpp LIBS Zizodiviva PkgConfig::POLYCLIPPING)
  # The slowest fuzz inputs, kept as the engine tests' fixtures.
  target_include_directories(bench_offset PRIVATE ${PROJECT_SOURCE_DIR}/libs/booleans/tests)
endif()
