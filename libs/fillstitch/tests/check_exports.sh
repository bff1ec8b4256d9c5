#!/bin/bash
# Lists the functions a library exports and compares them with the six fill entry points.
set -e
lib="$1"
want="g_CreateCentricStitch g_CreateOppoisteStitch g_CreateStarStitch g_CreateTwainStitch g_GetCentricTwoSidePoint g_GetTwoEdgePoint"
got=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TW]$/ {print $3}' | c++filt | sed 's/(.*//' | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$got" != "$want" ]; then
  echo "exported: $got"
  echo "expected: $want"
  exit 1
fi
