# Sourced by the click scripts: a virtual screen of 1280 x 800 on a free display number, and a
# clean-up on exit that ends the game (GPID, once started) and the screen. Scripts started side by
# side can pick the same free number: a screen that did not come up is given up for the next
# number, so that no script drives another one's screen.
d=90
XPID=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
  while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
  Xvfb ":$d" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  XPID=$!
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    [ -e "/tmp/.X11-unix/X$d" ] && break
    kill -0 "$XPID" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  # Ours only when our server still runs and its lock names it.
  if kill -0 "$XPID" 2>/dev/null && [ "$(tr -d ' ' <"/tmp/.X$d-lock" 2>/dev/null)" = "$XPID" ]; then break; fi
  kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null
  XPID=""
  d=$((d + 1))
done
[ -n "$XPID" ] || { echo "no virtual screen could be started"; exit 2; }
export DISPLAY=":$d"
GPID=""
finish() {
  [ -n "$GPID" ] && kill "$GPID" 2>/dev/null
  kill "$XPID" 2>/dev/null
  wait 2>/dev/null
  # Pictures the run drew that are generated stand-ins or have no file: none on a finished game.
  if [ -n "${OMBRATH_ART_TRACE:-}" ]; then
    echo "stand-in or missing pictures drawn:"
    if [ -s "$OMBRATH_ART_TRACE" ]; then sort "$OMBRATH_ART_TRACE" | sed 's/^/  /'; else echo "  (none)"; fi
  fi
}
trap finish EXIT
sleep 0.5
