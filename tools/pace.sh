#!/bin/sh
# Battle pace: btl_try plays a seeded battle with the party on automatic turns under Xvfb and prints,
# per kind of order (side and order id), how long it took from the end of the order before to the
# end of this one (the waits before it and its own run), and the share of frames slower than the
# 16 ms pace (a slower frame slows every animation, as the game clock advances at most 1/60 s a
# frame), and per kind of order the time from its start to the next unit ready (a bar up for the
# player or a plan started for the computer). Usage: tools/pace.sh [SEED [SECONDS]]; BUILD_DIR
# (default build); PACE_CLOCK=16 runs every frame at exactly 16 ms (a clock that only the frames'
# own waits move), the pace that the game's timing is written for, whatever the machine's load.
set -u
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$PWD/$BUILD_DIR" ;; esac
[ -x "$BUILD_DIR/btl_try" ] || { echo "no $BUILD_DIR/btl_try: build the btl_try target"; exit 2; }
command -v Xvfb >/dev/null || { echo "missing Xvfb (tools/install_deps.sh)"; exit 2; }
LOG="$(mktemp /tmp/pace.XXXXXX)"
. tools/xvfb_session.sh
(cd "$BUILD_DIR/game" && BTL_TRY_PACE="${PACE_CLOCK:-1}" SDL_AUDIODRIVER=dummy exec timeout "${2:-90}" "$BUILD_DIR/btl_try" "${1:-7}") >"$LOG" 2>&1
awk '/^pace / {
    k = ($3 == 0 ? "party" : "foes") " order " $5
    n[k]++; t[k] += $7 + $9; f[k] += $11; s[k] += $13; F += $11; S += $13
  }
  /^ready / {
    k = ($3 == 0 ? "party" : "foes") " order " $5
    rn[k]++; rt[k] += $7
  }
  END {
    for (k in n) printf "%-18s %3d orders, %6.0f ms each, %3.0f%% of frames slow, next unit ready after %6.0f ms\n", k, n[k], t[k] / n[k], f[k] ? 100 * s[k] / f[k] : 0, rn[k] ? rt[k] / rn[k] : -1
    printf "all frames: %d, slower than 17 ms: %.0f%%\n", F, F ? 100 * S / F : 0
  }' "$LOG" | sort
rm -f "$LOG"
