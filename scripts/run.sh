#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor with an optional design file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
if [ ! -x "$BUILD_DIR/bin/NorvaneDraw" ]; then
  echo "The editor NorvaneDraw was not built (see the build output above)." >&2
  exit 1
fi
exec "$BUILD_DIR/bin/NorvaneDraw" "$@"
