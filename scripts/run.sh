#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor with an optional design file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"
if [ -x "$BUILD_DIR/bin/NorvaneDraw" ]; then
  exec "$BUILD_DIR/bin/NorvaneDraw" "$@"
fi
echo "The editor NorvaneDraw is not built yet: only its libraries exist so far (see README.md)."
exit 0
