#!/usr/bin/env bash
# Runs a command with DISPLAY on a private Xvfb, whose GLX draws with Mesa's software renderer.
# The server picks a free display number and tells it through a pipe, so parallel runs never
# collide; it ends with the command.
set -uo pipefail
work="$(mktemp -d)"
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
number=""
read -r number <"$work/displayfd"
if [ -z "$number" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$number"
export LIBGL_ALWAYS_SOFTWARE=1
"$@"
