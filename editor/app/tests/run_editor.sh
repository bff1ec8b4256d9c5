#!/usr/bin/env bash
# Starts the editor the way a user does, through scripts/run.sh, on a virtual X display; waits
# until its main window is up, then closes it. Settings and the instance name are the test's own.
set -uo pipefail
src="$1"
build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
export XDG_STATE_HOME="$work/state"
export NRV_INSTANCE_NAME="nrv_run_test_$$"
export BUILD_DIR="$build"
# run.sh configures the folder again: with the folder's own build type, so that a test run in a
# sanitizer or debug build does not turn it into a release build and rebuild everything.
BUILD_TYPE="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
export BUILD_TYPE="${BUILD_TYPE:-Release}"
# The editor logs into the user's state folder, never into the program folder.
log="$XDG_STATE_HOME/NorvaneDraw/log.txt"

xvfb-run -a "$src/scripts/run.sh" >"$work/out.txt" 2>&1 &
runner=$!

up=0
for _ in $(seq 1 600); do
  if grep -q "MainFrame Create successfully" "$log" 2>/dev/null; then up=1; break; fi
  if ! kill -0 "$runner" 2>/dev/null; then break; fi
  sleep 0.5
done

editor="$(pgrep -P "$runner" -x NorvaneDraw || true)"
if [ -n "$editor" ]; then kill -TERM "$editor"; fi
wait "$runner" 2>/dev/null
if [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; then
  echo "the editor did not close"
  kill -KILL "$editor"
  exit 1
fi
if [ "$up" != 1 ]; then
  echo "the editor's main window never came up; run.sh said:"
  cat "$work/out.txt"
  [ -f "$log" ] && cat "$log"
  exit 1
fi
echo "the editor came up and was closed"
