#!/usr/bin/env bash
# Builds and runs the benchmarks in bench/ (optimised build in its own folder).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build-bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNRV_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"
status=0
for b in "$BUILD_DIR"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" || status=1
done
exit $status
