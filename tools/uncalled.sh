#!/bin/bash
# Lists the functions of the program's own folders (platform, base, app, gui, the game folders and
# src) that the program never reaches, and holds them to the allow-list tools/uncalled_allow.txt ("name | reason", one a line).
#
#   tools/uncalled.sh [WORK_DIR]          build, link, compare (non-zero on any difference)
#   tools/uncalled.sh --list [WORK_DIR]   only print what the program never reaches
#   tools/uncalled.sh --self-test         the comparison on made-up lists, no build
#
# It builds a configuration of its own in WORK_DIR (default build-uncalled): the program's objects
# at -O0, so no function disappears into its callers, with one section per function; then links
# the program from the objects themselves (a whole archive would hide an object nobody pulls in)
# with the linker's garbage collection, and reads the function sections it throws away. Names
# are compared without their parameters; lambdas and library templates follow their owners.
set -eo pipefail
SRC="$(cd "$(dirname "$0")/.." && pwd)"
ALLOW="$SRC/tools/uncalled_allow.txt"

# The names of the allow-list, without the reasons; fails on a line without a reason.
allow_names() {
  local f="$1" bad=0
  while IFS= read -r line; do
    case "$line" in ''|'#'*) continue ;; esac
    local name="${line%% | *}" reason="${line#* | }"
    if [ "$name" = "$line" ] || [ -z "${reason// /}" ]; then
      echo "no reason given: $line" >&2
      bad=1
      continue
    fi
    echo "$name"
  done < "$f"
  return $bad
}

# compare UNCALLED_FILE ALLOW_FILE: every uncalled name needs its line, every line its
# uncalled name.
compare() {
  local uncalled="$1" allow="$2" names rc=0
  names=$(allow_names "$allow") || rc=1
  local extra stale
  extra=$(comm -23 <(sort -u "$uncalled") <(printf '%s\n' "$names" | sed '/^$/d' | sort -u))
  stale=$(comm -13 <(sort -u "$uncalled") <(printf '%s\n' "$names" | sed '/^$/d' | sort -u))
  if [ -n "$extra" ]; then
    echo "Never reached by the program (call it where it belongs, delete it, or give it a reason in"
    echo "tools/uncalled_allow.txt):"
    printf '  %s\n' $extra
    rc=1
  fi
  if [ -n "$stale" ]; then
    echo "Reached now, so their lines in tools/uncalled_allow.txt go:"
    printf '  %s\n' $stale
    rc=1
  fi
  return $rc
}

self_test() {
  local t; t=$(mktemp -d)
  trap 'rm -rf "$t"' RETURN
  printf 'a_fn\nb_fn\n' > "$t/u"
  printf '# comment\na_fn | trace tools\nb_fn | test seam\n' > "$t/ok"
  printf 'a_fn | trace tools\n' > "$t/missing"
  printf 'a_fn | trace tools\nb_fn | debug\nc_fn | debug\n' > "$t/stale"
  printf 'a_fn | trace tools\nb_fn\n' > "$t/noreason"
  compare "$t/u" "$t/ok" > /dev/null || { echo "self-test: a full list failed"; return 1; }
  ! compare "$t/u" "$t/missing" > /dev/null || { echo "self-test: an uncalled name passed"; return 1; }
  ! compare "$t/u" "$t/stale" > /dev/null || { echo "self-test: a called name passed"; return 1; }
  ! compare "$t/u" "$t/noreason" > /dev/null 2>&1 || { echo "self-test: a line without reason passed"; return 1; }
  echo "self-test: ok"
}

# uncalled WORK_DIR: builds and links; prints the names the linker threw away.
uncalled() {
  local work="$1" log="$1/uncalled"
  # Our libraries, the lowest last; the object folders of their names.
  local libs="game_startup game gui app base platform"
  local dirs='\(game[a-z_]*\|gui\|app\|base\|platform\)'
  mkdir -p "$work"
  # Always clang, as in CI: another compiler emits and drops other pieces (destructor variants).
  cmake -S "$SRC" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Uncalled \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS_UNCALLED=-O0 -g0 -ffunction-sections" "-DCMAKE_C_FLAGS_UNCALLED=-O0 -g0 -ffunction-sections" \
    -DOMBRATH_TESTS=OFF -DOMBRATH_BENCH=OFF -DOMBRATH_FUZZ=OFF -DOMBRATH_SANITIZE=OFF -DOMBRATH_PCH=OFF \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 > "$log.cfg" 2>&1 ||
    { cat "$log.cfg" >&2; return 1; }
  # The program's own link line, with the archives of our folders replaced by their objects; the
  # program folder's assets are not needed.
  local link main_objs
  link=$(ninja -C "$work" -t commands ombrath | tail -n 1)
  case "$link" in *libgame.a*) ;; *) echo "no link line for ombrath" >&2; return 1 ;; esac
  main_objs=$(grep -o 'CMakeFiles/ombrath\.dir/[^ ]*\.o' <<< "$link")
  ninja -C "$work" ${UNCALLED_JOBS:+-j "$UNCALLED_JOBS"} $libs > "$log.build" 2>&1 || { tail -n 40 "$log.build" >&2; return 1; }
  # The entry's own compile only: through ninja it would wait for the program folder's assets.
  local o
  for o in $main_objs; do
    (cd "$work" && eval "$(ninja -t commands "$o" | tail -n 1)") >> "$log.build" 2>&1 || { tail -n 40 "$log.build" >&2; return 1; }
  done
  local objs
  objs=$(cd "$work" && for l in $libs; do find "CMakeFiles/$l.dir" -name '*.o'; done | sort | tr '\n' ' ')
  # Every archive of ours goes; the objects stand where the game archive stood.
  for l in $libs; do
    case "$l" in game) ;; *) link="${link//lib$l.a/}" ;; esac
  done
  case "$link" in *libgame.a*) ;; *) echo "no game archive in the link line" >&2; return 1 ;; esac
  link="${link//libgame.a/$objs}"
  link="${link/-o game\/ombrath/-o ombrath.gc -Wl,--gc-sections -Wl,--print-gc-sections}"
  link="${link#: && }"
  link="${link% && :}"
  (cd "$work" && eval "$link") > "$log.gc" 2>&1 || { tail -n 20 "$log.gc" >&2; return 1; }
  rm -f "$work/ombrath.gc"
  # lld: "removing unused section OBJ:(.text.SYM)"; ld: "removing unused section '.text.SYM' in file 'OBJ'".
  sed -n -e "s/.*removing unused section \(.*CMakeFiles\/$dirs\.dir\/[^:]*\):(\.text\.\(_Z[^)]*\))/\3/p" \
         -e "s/.*removing unused section '\.text\.\(_Z[^']*\)' in file '.*CMakeFiles\/$dirs\.dir\/.*/\1/p" \
         "$log.gc" |
    c++filt -p |
    { grep -v -e '^std::' -e '^__gnu_cxx::' -e '^void std::' -e '\$_' -e 'lambda' -e '^__cxx' -e '^typeinfo' -e '^vtable' -e '<' -e '(' || true; } |
    sort -u
}

case "$1" in
  --self-test) self_test; exit $? ;;
  --list) shift; uncalled "$(realpath -m "${1:-$SRC/build-uncalled}")"; exit $? ;;
esac
WORK="$(realpath -m "${1:-$SRC/build-uncalled}")"
mkdir -p "$WORK"
start=$(date +%s)
list="$WORK/uncalled.list"
uncalled "$WORK" > "$list"
echo "uncalled check: $(wc -l < "$list") functions never reached, $(( $(date +%s) - start )) s"
compare "$list" "$ALLOW"
