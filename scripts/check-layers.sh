#!/usr/bin/env bash
# The editor is a stack of folders: a file may include only folders of its own layer or below.
# Prints every include that climbs, and every folder missing from the table; exits 1 on any.
# Tests (tests/ folders) may include anything.
set -uo pipefail
EDITOR_DIR="${1:-$(cd "$(dirname "$0")/.." && pwd)/editor}"

declare -A LAYER=(
  [globals]=0
  [records]=1 [params]=1 [controls]=1 [image]=1
  [primitives]=2 [model]=2 [formats]=2
  [commands]=3
  [tools]=4 [view]=4
  [panes]=5 [dialogs]=5 [panels]=5 [pages]=5
  [app]=6
)

status=0
for dir in "$EDITOR_DIR"/*/; do
  folder=$(basename "$dir")
  if [[ -z "${LAYER[$folder]+x}" ]]; then
    echo "editor/$folder/: folder missing from the layer table in scripts/check-layers.sh"
    status=1
    continue
  fi
  own=${LAYER[$folder]}
  while IFS= read -r file; do
    while IFS=: read -r line text; do
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
      [[ -n "${LAYER[$target]+x}" ]] || continue
      if (( LAYER[$target] > own )); then
        echo "${file#"$EDITOR_DIR"/}:$line: $text  (layer $own includes layer ${LAYER[$target]})"
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$file")
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) -not -path '*/tests/*' | sort)
done
exit $status
