#!/bin/bash
# Layer check: a source file may include its own folder and the folders below it, never one above.
# The order, lowest first; each folder has a rank of its own:
#   platform < base < app < gui < maps < rules < items < units < battle < battle_ui
#   < sheets < world < scenes < story < business < menus < src
# tests/, bench/, fuzz/ and tools/ sit on top and are not checked.
#
#   tools/check_layers.sh [root]     checks the tree at root (default: the repository)
#   tools/check_layers.sh --self-test   shows the check failing on an upward include and passing
#                                       on a downward one, in a scratch tree
set -euo pipefail

RANKS="platform:0 base:1 app:2 gui:3 maps:4 rules:5 items:6 units:7 battle:8 battle_ui:9
sheets:10 world:11 scenes:12 story:13 business:14 menus:15 src:16"

# check ROOT: prints each upward include as "file:line: folder includes folder/..." and fails
# when there is one.
check() {
  local root="$1"
  local dirs=() d
  for pair in $RANKS; do
    d="${pair%%:*}"
    [ -d "$root/$d" ] && dirs+=("$root/$d")
  done
  [ "${#dirs[@]}" -gt 0 ] || { echo "check_layers: no source folders under $root" >&2; return 2; }
  find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) -print0 |
    xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' /dev/null |
    awk -v root="$root/" -v ranks="$RANKS" '
      BEGIN {
        n = split(ranks, r, /[ \n]+/)
        for (i = 1; i <= n; ++i) { split(r[i], kv, ":"); rank[kv[1]] = kv[2] }
        bad = 0
      }
      {
        # file:line:#include "folder/name"
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
        rel = substr(file, length(root) + 1)
        own = rel; sub(/\/.*/, "", own)
        inc = target; sub(/\/.*/, "", inc)
        if (!(own in rank) || !(inc in rank)) next
        if (rank[inc] > rank[own]) {
          printf "%s:%s: %s/ includes %s (a folder above its own)\n", rel, line, own, target
          bad = 1
        }
      }
      END { exit bad }'
}

self_test() {
  local tmp; tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  mkdir -p "$tmp/rules" "$tmp/units" "$tmp/app" "$tmp/menus" "$tmp/tests" "$tmp/sheets" "$tmp/world" "$tmp/story"
  printf '#include "rules/a.h"\n#include "app/b.h"\n' > "$tmp/units/ok.cpp"
  printf '#include "world/w.h"\n#include "sheets/s.h"\n' > "$tmp/story/ok.cpp"
  printf '#include "sheets/s.h"\n' > "$tmp/world/ok.cpp"
  printf '#include "units/c.h"\n' > "$tmp/tests/any.cpp"
  printf '#include <vector>\n#include "own.h"\n' > "$tmp/rules/a.h"
  if ! check "$tmp" > /dev/null; then
    echo "check_layers self-test: a tree of downward includes failed" >&2; return 1
  fi
  # Each upward include alone must fail, named with its file and line; of two adventure folders
  # that include each other, the lower one's include is the fault.
  local cases=('rules/up.cpp|#include "units/u.h"' 'app/up.h|  #  include "menus/m.h"'
               'units/up.cpp|#include "sheets/s.h"' 'sheets/up.cpp|#include "world/w.h"'
               'world/up.cpp|#include "story/s.h"')
  local c file text out
  for c in "${cases[@]}"; do
    file="${c%%|*}"; text="${c#*|}"
    printf '// x\n%s\n' "$text" > "$tmp/$file"
    if out=$(check "$tmp"); then
      echo "check_layers self-test: the upward include in $file passed" >&2; return 1
    fi
    case "$out" in
      "$file:2: "*) ;;
      *) echo "check_layers self-test: unexpected report for $file: $out" >&2; return 1 ;;
    esac
    rm "$tmp/$file"
  done
  echo "check_layers self-test: ok"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
  if check "$root"; then
    echo "check_layers: every include goes to its own folder or one below"
  else
    echo "check_layers: upward includes found (order: platform < base < app < gui < maps < rules < items < units < battle < battle_ui < sheets < world < scenes < story < business < menus < src)" >&2
    exit 1
  fi
fi
