#!/bin/bash
# The underlay and grouping libraries export their entry points, and of the grouping library's
# record class only its members: no tour, record, Clipper or geometry routine.
set -e
fail=0
# The linker's section marks, the platform's exception typeinfo (a catch clause emits it), the
# address sanitizer's markers beside exported data, and the standard library's templates made for
# standard types only are not ours.
list() {
  nm -D --defined-only "$1" | awk '$2 ~ /^[TWDBRVu]$/ {print $3}' | c++filt | sed 's/(.*//' \
    | grep -v -E '^(__bss_start|_edata|_end|typeinfo( name)? for C[A-Za-z]*Exception\*|__odr_asan\..*)$' \
    | awk '!(/^(std|__gnu_cxx)::/ && !/cambrin|basolin|tour::|ClipperLib|CComplexline|CTPoint|dPOINT|CInterPoint/)' \
    | sort -u
}

got=$(list "$1" | tr '\n' ' ' | sed 's/ $//')
want="CreateBasolin basolin::round"
if [ "$got" != "$want" ]; then
  echo "$1 exports: $got"
  echo "expected:   $want"
  fail=1
fi

others=$(list "$2" | grep -v -E '^(g_GroupComplexToTwain|g_ClearComplexToTwain|g_DrawGroupComplexToTwain)$' \
  | grep -v -E '^((typeinfo|typeinfo name|vtable) for )?CTwainline(::.*)?$' \
  | grep -v -E '^operator>>$' || true)
for f in g_GroupComplexToTwain g_ClearComplexToTwain g_DrawGroupComplexToTwain CTwainline::classCTwainline; do
  if ! list "$2" | grep -qx "$f"; then
    echo "$2 does not export $f"
    fail=1
  fi
done
if [ -n "$others" ]; then
  echo "$2 also exports:"
  echo "$others"
  fail=1
fi
exit $fail
