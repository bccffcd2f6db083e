#!/bin/sh
# Battle pace: btl_try plays a seeded battle with the party on automatic turns under Xvfb and prints,
# per kind of order (side, and move, blow, spell or other), how long it took from the end of the
# order before to the end of this one (the waits before it and its own run), the mean frame length
# and the share of frames slower than the 16 ms pace (a slower frame slows the image animations, as
# the game clock advances at most 1/60 s a frame), and the time from its start to the next unit
# ready (a bar up for the player or a plan started for the computer); the same per turn (a unit's
# orders in a row), and the load average before and after. Usage: tools/pace.sh [SEED [SECONDS]];
# BUILD_DIR (default build); PACE_CLOCK=16 runs every frame at exactly 16 ms (a clock that only the
# frames' own waits move), the pace that the game's timing is written for, whatever the machine's
# load. PACE_LOG=FILE keeps btl_try's own output there.
set -u
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$PWD/$BUILD_DIR" ;; esac
[ -x "$BUILD_DIR/btl_try" ] || { echo "no $BUILD_DIR/btl_try: build the btl_try target"; exit 2; }
command -v Xvfb >/dev/null || { echo "missing Xvfb (tools/install_deps.sh)"; exit 2; }
LOG="$(mktemp /tmp/pace.XXXXXX)"
. tools/xvfb_session.sh
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
(cd "$BUILD_DIR/game" && BTL_TRY_PACE="${PACE_CLOCK:-1}" SDL_AUDIODRIVER=dummy exec timeout "${2:-90}" "$BUILD_DIR/btl_try" "${1:-7}") >"$LOG" 2>&1
[ $? = 124 ] && echo "stopped after ${2:-90} s, unfinished"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Per kind of order (side and kind: move, blow, spell, other) and per turn (the orders of one unit
# in a row, from the end of the order before the turn to the end of its last order).
awk 'function turn_end() {
    if (tu == "") return
    tk = (tside == 0 ? "party" : "foe") " turn"
    n[tk]++; t[tk] += tt; f[tk] += tf; s[tk] += ts
    tu = ""
  }
  /^pace / {
    k = ($3 == 0 ? "party " : "foe ") $15
    n[k]++; t[k] += $7 + $9; f[k] += $11; s[k] += $13; F += $11; S += $13; all += $7 + $9
    if ($17 != tu) { turn_end(); tu = $17; tside = $3; tt = 0; tf = 0; ts = 0 }
    tt += $7 + $9; tf += $11; ts += $13
  }
  /^ready / {
    rn[last]++; rt[last] += $7
  }
  /^pace / { last = ($3 == 0 ? "party " : "foe ") $15 }
  /^step / { sn[$2]++; st[$2] += $3 }
  END {
    turn_end()
    printf "battle: %.1f s from its first frame to its last order\n", all / 1000
    for (k in n) printf "%-12s %3d, %6.0f ms each, %5.1f ms a frame, %3.0f%% of frames slow, next unit ready after %6.0f ms\n", k, n[k], t[k] / n[k], f[k] ? t[k] / f[k] : 0, f[k] ? 100 * s[k] / f[k] : 0, rn[k] ? rt[k] / rn[k] : -1
    printf "all frames: %d, slower than 17 ms: %.0f%%\n", F, F ? 100 * S / F : 0
    for (k in sn) printf "step %-11s %4d, %6.0f ms each, %7.0f ms in all\n", k, sn[k], st[k] / sn[k], st[k]
  }' "$LOG" | sort
if [ -n "${PACE_LOG:-}" ]; then mv "$LOG" "$PACE_LOG"; else rm -f "$LOG"; fi
