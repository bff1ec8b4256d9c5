#!/bin/bash
# check_kernel_hidden.sh <kernel objects...> -- <libraries...>
# Fails when a library's dynamic symbol table defines a symbol that the kernel objects define.
set -euo pipefail
objects=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do objects+=("$1"); shift; done
shift
kernel=$(nm --defined-only -g "${objects[@]}" 2>/dev/null | awk 'NF==3 {print $3}' | sort -u)
if [ -z "$kernel" ]; then echo "no kernel symbols found"; exit 1; fi
status=0
for lib in "$@"; do
  leaked=$(comm -12 <(echo "$kernel") <(nm -D --defined-only "$lib" | awk 'NF==3 {print $3}' | sort -u))
  if [ -n "$leaked" ]; then
    echo "$lib exports kernel symbols:"; echo "$leaked" | c++filt
    status=1
  else
    echo "$lib: no kernel symbol exported"
  fi
done
exit $status
