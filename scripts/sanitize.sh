#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own and runs every test there. Too slow for CI; run it before an engine change is done.
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R Booleans
# JOBS (default: the number of cores) sets the build's and the tests' parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build-sanitize}"
JOBS="${JOBS:-$(nproc)}"

# The type check of virtual calls is left out: the libraries hide their type information, which
# it would report at every call across a library boundary.
SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-sanitize=vptr -fno-omit-frame-pointer"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNRV_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

# Shared libraries stay loaded until each program ends. Memory that a library still holds through
# its own static data looks leaked once the library is unloaded, since its data is no longer
# scanned, and the report can't even name it (the GL programs load Mesa's driver, whose worker
# threads' blocks were reported so after Qt unloaded it at exit). The shim comes first in the
# preload list, so the runtime's link order check is turned off.
KEEP_LOADED="$(cd "$BUILD_DIR" && pwd)/keep_loaded.so"
printf 'int dlclose(void *handle) { (void)handle; return 0; }\n' | cc -x c -O2 -shared -fPIC -o "$KEEP_LOADED" -
export LD_PRELOAD="$KEEP_LOADED${LD_PRELOAD:+:$LD_PRELOAD}"

export QT_QPA_PLATFORM=offscreen
# Any report fails the test it happens in; leaks are reported at the end of each program.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:verify_asan_link_order=0:suppressions=$PWD/scripts/asan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Third-party libraries' own leaks and reports (scripts/lsan.supp and asan.supp say which and why).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 1800 "$@"
