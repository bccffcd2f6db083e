#!/bin/bash
# Idle cost of the main menu or of a battle at a player's turn: starts the game from a program
# folder in its own Xvfb screen, lets it idle, then reads the process's CPU time from
# /proc/<pid>/stat over a window and prints the cores it used. The machine's load is printed too:
# other work on the machine does not enter the figure, but a busy machine can slow the game's frames.
#
#   tools/idle_cpu.sh [program folder] [idle seconds] [measured seconds] [battle[:SEED]]
#   tools/idle_cpu.sh screens [measured seconds]
#
# "screens" measures every adventure screen the click scripts reach, each at rest with the mouse
# still (the main menu, the fixed world's map, a town, the generated world's map, a dungeon): it
# runs tools/adv_click.sh (once whole, once for the generated world alone, so that a step failed
# on the fixed world does not lose it) and tools/dungeon_click.sh side by side with IDLE_PROBE set
# (BUILD_DIR passes through) and prints one line per screen, or that the screen was not reached.
#
# Defaults: build/game, 20, 10, the main menu. "battle" runs btl_try (beside the program folder)
# with the seed (default 7): the computer's units play until the first player turn, which waits for
# the player; the figure counts only once that turn is up. Xvfb's screen is 1600 x 1000; SDL_RENDER_DRIVER and other SDL
# variables pass through (SDL_RENDER_DRIVER=software measures the software renderer).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = screens ]; then
    out=$(mktemp -d /tmp/idle_screens.XXXXXX)
    IDLE_PROBE=${2:-10} OUT_DIR="$out/adv" "$root/tools/adv_click.sh" >"$out/adv.txt" 2>&1 &
    a=$!
    IDLE_PROBE=${2:-10} OUT_DIR="$out/gen" ADV_GEN_ONLY=1 "$root/tools/adv_click.sh" >"$out/gen.txt" 2>&1 &
    g=$!
    IDLE_PROBE=${2:-10} OUT_DIR="$out/dungeon" "$root/tools/dungeon_click.sh" >"$out/dungeon.txt" 2>&1 &
    b=$!
    wait "$a" "$g" "$b" || true
    # One line per screen, in the order a player meets them; a screen a script did not reach says so.
    for s in "main menu" "fixed world" "town" "generated world" "dungeon"; do
        grep -h "^idle $s: " "$out/adv.txt" "$out/gen.txt" "$out/dungeon.txt" | head -n 1 | grep . ||
            echo "idle $s: not reached (see $out)"
    done
    echo "(the scripts' output: $out)"
    exit 0
fi
game_dir=${1:-$root/build/game}
idle=${2:-20}
window=${3:-10}
scene=${4:-menu}
game_dir=$(cd "$game_dir" && pwd)
[ -x "$game_dir/ombrath" ] || { echo "idle_cpu: no $game_dir/ombrath (build first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "idle_cpu: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

# A display number nobody uses.
disp=90
while [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ]; do disp=$((disp + 1)); done

xvfb_pid=
game_pid=
log=
finish() {
    [ -n "$game_pid" ] && kill -TERM "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -f "$log"
}
trap finish EXIT

Xvfb ":$disp" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done

log=$(mktemp /tmp/idle_cpu.XXXXXX)
case "$scene" in
battle*)
    seed=${scene#battle}; seed=${seed#:}
    try="$game_dir/../btl_try"
    [ -x "$try" ] || { echo "idle_cpu: no $try (build the btl_try target)" >&2; exit 2; }
    (cd "$game_dir" && DISPLAY=":$disp" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec "$try" "${seed:-7}") >"$log" 2>&1 &
    what="battle at a player's turn"
    ;;
*)
    (cd "$game_dir" && DISPLAY=":$disp" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec ./ombrath) >"$log" 2>&1 &
    what="main menu"
    ;;
esac
game_pid=$!

# CPU ticks (user + system) of the process, from fields 14 and 15 of /proc/<pid>/stat.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat"; }

sleep "$idle"
case "$scene" in
battle*)
    # The computer's turns first: the idle time counts from the player's turn.
    for _ in $(seq 600); do grep -q '^ready$' "$log" && break; kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    grep -q '^ready$' "$log" || { echo "idle_cpu: no player turn in the battle" >&2; exit 1; }
    sleep 2
    ;;
esac
kill -0 "$game_pid" 2>/dev/null || { echo "idle_cpu: the game ended early" >&2; exit 1; }
t0=$(ticks)
sleep "$window"
t1=$(ticks)
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$game_pid/status")
hz=$(getconf CLK_TCK)
cores=$(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$window" 'BEGIN { printf "%.3f", (b - a) / hz / s }')
echo "idle $what: $cores cores over ${window}s after ${idle}s idle, $threads threads" \
     "(renderer hint: ${SDL_RENDER_DRIVER:-none}; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
