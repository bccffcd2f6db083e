#!/bin/bash
# Idle cost of the main menu or of a battle at a player's turn: starts the game from a program
# folder in its own Xvfb screen, lets it idle, then reads the process's CPU time from
# /proc/<pid>/stat over a window and prints the cores it used. The machine's load is printed too:
# other work on the machine does not enter the figure, but a busy machine can slow the game's frames.
#
#   tools/idle_cpu.sh [program folder] [idle seconds] [measured seconds] [battle[:SEED]]
#   tools/idle_cpu.sh screens [measured seconds]
#   tools/idle_cpu.sh fixed-job [program folder] [measured seconds]
#
# "screens" measures every adventure screen the click scripts reach, each at rest with the mouse
# still (the main menu, the fixed world's map, a town, the generated world's map, a dungeon): it
# runs tools/adv_click.sh (once whole, once for the generated world alone, so that a step failed
# on the fixed world does not lose it) and tools/dungeon_click.sh side by side with IDLE_PROBE set
# (BUILD_DIR passes through) and prints one line per screen, or that the screen was not reached.
#
# "fixed-job" measures the fixed world's map with a tavern job held, as a player who took the Letter
# from Fenbury's tavern and went on: in a copy of the program folder on a 1280 x 800 screen it makes
# a quick start in the fixed world, quick-saves (F5), writes that letter into the slot (a slot
# edited by hand, as a player may), then continues the game, stops the clock and measures the map
# at rest with the mouse still.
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
if [ "${1:-}" = fixed-job ]; then
    src=$(cd "${2:-$root/build/game}" && pwd)
    window=${3:-10}
    [ -x "$src/ombrath" ] || { echo "idle_cpu: no $src/ombrath (build first)" >&2; exit 2; }
    for t in Xvfb xdotool import; do
        command -v "$t" >/dev/null || { echo "idle_cpu: $t is missing (tools/install_deps.sh)" >&2; exit 2; }
    done
    OUT_DIR=$(mktemp -d /tmp/idle_fixed_job.XXXXXX)
    PROG="$OUT_DIR/prog"
    cp -r "$src" "$PROG"
    printf '[Main]\r\nfull_screen=0\r\n' >"$PROG/config.ini"
    LOG="$OUT_DIR/run.log"
    cd "$root"
    set +eu
    . tools/xvfb_session.sh
    . tools/click_steps.sh
    run_game() {
        (cd "$PROG" && OMBRATH_ADV_TRACE=1 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec ./ombrath) >"$LOG" 2>>"$OUT_DIR/run.err" &
        GPID=$!
        wait_for '^menu button Adventure ' || { echo "idle_cpu: no main menu (see $OUT_DIR)"; exit 1; }
        sleep 1
    }
    # The adventure popup's fixed-world submenu, then its item: 12 quick start, 11 continue.
    fixed_item() {
        click_at $(centre "menu button Adventure")
        wait_for '^menu item 0 ' || { echo "idle_cpu: no adventure popup (see $OUT_DIR)"; exit 1; }
        sleep 0.5
        move_to $(centre "menu item 0")
        wait_for "^menu item $1 " || { echo "idle_cpu: no fixed-world submenu (see $OUT_DIR)"; exit 1; }
        sleep 0.3
        click_at $(centre "menu item $1")
        wait_for '^party cell .* scene 1$' 0 120 || { echo "idle_cpu: no world map (see $OUT_DIR)"; exit 1; }
        sleep 1.5
        close_start_windows >/dev/null
    }
    run_game
    fixed_item 12
    xdotool key F5
    t0=$(now_s)
    # The quick save's slot ("auto_save"), once its party file is there.
    until slot=$(ls -td "$PROG"/saves/*/adventure_*/*/ 2>/dev/null | head -n 1) && [ -n "$slot" ] &&
        [ -f "$slot/jobs.txt" ] && [ -f "$slot/my_pty_adv.txt" ]; do
        past "$t0" 60 && { echo "idle_cpu: F5 saved nothing (see $OUT_DIR)"; exit 1; }
        sleep 0.5
    done
    sleep 2
    kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
    # The letter from Fenbury (site 116) to Hollfield (102), held by the party; Fenbury keeps its
    # board. Without the slot's index the game takes the files as a player left them.
    awk 'NR == 1 { sub(/ fix_job_towns=[0-9,_]*/, ""); sub(/ \/\//, " fix_job_towns=116 //") } { print }' \
        "$slot/jobs.txt" >"$slot/jobs.new"
    printf ' 900  2 0 116 102  -1, -1  8  0  0  0       72 0 0\r\n' >>"$slot/jobs.new"
    mv "$slot/jobs.new" "$slot/jobs.txt"
    sed -i 's/^jobs=.*/jobs=900\r/' "$slot/my_pty_adv.txt"
    rm -f "$slot/files.txt"
    mv "$LOG" "$OUT_DIR/run-save.log"
    run_game
    fixed_item 11
    # At rest: the clock stopped with the pause button, the mouse away from the map's sites.
    click_at $(centre "scene 1 button 31248")
    xdotool mousemove 300 700
    sleep 3
    shot world-with-job >/dev/null
    IDLE_PROBE=$window
    idle_probe "fixed world with a job held"
    echo "(screenshot and logs: $OUT_DIR)"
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
