#!/bin/sh
# Time from process start to the first drawn main menu, over several rounds in one Xvfb screen:
# the game runs from a copy of the program folder with OMBRATH_ADV_TRACE (the main menu's first
# drawn frame prints its buttons) and OMBRATH_START_TRACE (each start-up step's and part's wall and
# processor milliseconds); the clock runs from the launch to the first "menu button" line. Prints
# each round, the median, the median processor time to the first frame, and the slowest start-up
# steps and parts of the last round.
#
#   tools/start_time.sh [program folder] [rounds]
#
# Defaults: build/game, 5. A program without the start-up trace still gets the total.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$root/build/game}" && pwd)
rounds=${2:-5}
[ -x "$game_dir/ombrath" ] || { echo "start_time: no $game_dir/ombrath (build first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "start_time: Xvfb is missing" >&2; exit 2; }

OUT_DIR=$(mktemp -d /tmp/start_time.XXXXXX)
prog="$OUT_DIR/prog"
cp -r "$game_dir" "$prog"
rm -rf "$prog/saves" "$prog/config.ini"
printf '[Main]\r\nfull_screen=0\r\nmusic=0\r\nsound=0\r\n' >"$prog/config.ini"
. "$root/tools/xvfb_session.sh"

ms_now() { date +%s%N | cut -b1-13; }
times=""
for r in $(seq 1 "$rounds"); do
  log="$OUT_DIR/run$r.log"
  : >"$log"
  t0=$(ms_now)
  (cd "$prog" && OMBRATH_ADV_TRACE=1 OMBRATH_START_TRACE=1 SDL_AUDIODRIVER=dummy exec ./ombrath) >"$log" \
    2>"$OUT_DIR/run$r.err" &
  GPID=$!
  shown=""
  while [ -z "$shown" ]; do
    grep -q '^menu button ' "$log" && shown=$(ms_now) && break
    kill -0 "$GPID" 2>/dev/null || break
    [ $(($(ms_now) - t0)) -gt 60000 ] && break
    sleep 0.01
  done
  kill "$GPID" 2>/dev/null; wait "$GPID" 2>/dev/null; GPID=""
  [ -n "$shown" ] || { echo "round $r: no main menu within 60 s"; exit 1; }
  echo "round $r: $((shown - t0)) ms"
  times="$times $((shown - t0))"
  sleep 0.5
done
echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n |
  awk '{ a[NR] = $1 } END { printf "median %d ms of %d rounds (min %d, max %d; load %s)\n", a[int((NR + 1) / 2)], NR, a[1], a[NR], "'"$(cut -d' ' -f1 /proc/loadavg)"'" }'
# The processor time to the first frame, the figure a busy machine changes least.
cpus=$(for r in $(seq 1 "$rounds"); do
  awk '/^start first frame / { for (i = 1; i < NF; ++i) if ($i == "cpu") print $(i + 1) }' "$OUT_DIR/run$r.err"
done | sort -n)
if [ -n "$cpus" ]; then
  echo "$cpus" | awk '{ a[NR] = $1 } END { printf "processor time to the first frame: median %.0f ms (min %.0f, max %.0f)\n", a[int((NR + 1) / 2)], a[1], a[NR] }'
fi
last="$OUT_DIR/run$rounds.err"
if grep -q '^start step ' "$last"; then
  echo "slowest start-up steps and parts of the last round (wall, processor, page faults):"
  grep -E '^start (step|part) ' "$last" | sort -k7 -n -r | head -n 14 |
    awk '{ printf "  %-30s %8.1f ms %8.1f ms %6d\n", $3, $4, $7, $10 }'
  grep -E '^start (before_main|steps|first frame) ' "$last" | sed 's/^/  /'
fi
rm -rf "$prog"
