#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ with clang, libFuzzer and the address and undefined-behaviour
# sanitizers (in a build folder of their own) and runs each for a while.
#   scripts/fuzz.sh [target] [seconds]     target: a name from fuzz/ (archive, offset, ...) or "all"
# Findings (crashes, leaks, timeouts) are written to <build>/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
TARGET="${1:-all}"
SECONDS_EACH="${2:-60}"
BUILD_DIR="${BUILD_DIR:-build-fuzz}"
JOBS="${JOBS:-$(nproc)}"

SAN="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-sanitize=vptr -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNRV_FUZZ=ON -DNRV_BUILD_TESTS=OFF -DNRV_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$SAN -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$SAN -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$SAN" -DCMAKE_SHARED_LINKER_FLAGS="$SAN" >/dev/null

if [ "$TARGET" = all ]; then
  targets=(archive libraryfiles letterfont glyphstream booleans offset flatten complexfill contourfills nvd_load clipboard machine_tajima machine_foreign machine_write machine_pes_pec machine_hus_vip lzh_expand pmf vector_dxf vector_metafile vector_plt vector_svg vector_open param_archives)
else
  targets=("$TARGET")
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]/#/fuzz_}"

# Point lists of up to 2,000 points need longer inputs than the other targets.
max_len() {
  case "$1" in
    booleans|offset) echo 40000 ;;
    flatten) echo 8192 ;;
    *) echo 16384 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  findings="$BUILD_DIR/findings/$t"
  mkdir -p "$corpus" "$findings"
  log="$BUILD_DIR/findings/$t.log"
  echo "== $t: ${SECONDS_EACH} s"
  # The working corpus grows in the build folder; the seeds in the tree stay as they are. A target
  # with no kept inputs starts from its corpus alone.
  inputs=("$corpus")
  if [ -d "fuzz/seeds/$t" ]; then inputs+=("fuzz/seeds/$t"); fi
  if "$BUILD_DIR/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len="$(max_len "$t")" -timeout=30 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
      "${inputs[@]}" >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING (see $log and $findings/)"
    status=1
  fi
  execs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  echo "   executions: ${execs:-?}; $result"
done
exit $status
