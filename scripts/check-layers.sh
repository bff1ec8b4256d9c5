#!/usr/bin/env bash
# The editor is a stack of folders: a file may include only folders of its own layer or below.
# Prints every include that climbs, and every folder missing from the table; exits 1 on any.
# Tests (tests/ folders) may include anything.
set -uo pipefail
EDITOR_DIR="${1:-$(cd "$(dirname "$0")/.." && pwd)/editor}"

TABLE='globals=0
records=1 params=1 controls=1 image=1
primitives=2 model=2 formats=2
commands=3
tools=4 view=4
panes=5 dialogs=5 panels=5 pages=5
dialogs/sequins=5 dialogs/threads=5 dialogs/machine=5
app=6'

status=0
for dir in "$EDITOR_DIR"/*/; do
  folder=$(basename "$dir")
  if ! grep -qw "$folder=[0-9]" <<<"$TABLE"; then
    echo "editor/$folder/: folder missing from the layer table in scripts/check-layers.sh"
    status=1
  fi
done

cd "$EDITOR_DIR" || exit 1
files=$(find . -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) -not -path '*/tests/*' | sort)
if [ -n "$files" ]; then
  # One pass over every file: the folder of the file against the folder it includes.
  climbs=$(awk -v table="$TABLE" '
    BEGIN { n = split(table, parts, /[ \n]+/); for (i = 1; i <= n; i++) { split(parts[i], kv, "="); layer[kv[1]] = kv[2] } }
    FNR == 1 { split(FILENAME, p, "/"); own = p[2] }
    /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\// {
      match($0, /"[^"\/]+\//); target = substr($0, RSTART + 1, RLENGTH - 2)
      if ((own in layer) && (target in layer) && layer[target] > layer[own])
        printf "%s:%d: %s  (layer %d includes layer %d)\n", substr(FILENAME, 3), FNR, $0, layer[own], layer[target]
    }' $files)
  if [ -n "$climbs" ]; then
    echo "$climbs"
    status=1
  fi
fi
exit $status
