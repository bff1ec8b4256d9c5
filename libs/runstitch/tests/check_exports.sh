#!/bin/bash
# check_exports.sh <library> <name>...: the library's dynamic symbol table defines exactly the
# named functions (compared by their unmangled names) and nothing else.
set -euo pipefail
lib=$1; shift
got=$(nm -D --defined-only "$lib" | awk 'NF==3 && $3 !~ /^(__bss_start|_edata|_end)$/ {print $3}' | c++filt | sed 's/(.*//' | sort -u)
want=$(printf '%s\n' "$@" | sort -u)
if [ "$got" != "$want" ]; then
  echo "$lib exports:"; echo "$got"
  echo "expected:"; echo "$want"
  exit 1
fi
echo "$lib exports exactly: $want"
