# Sourced by the click scripts: a virtual screen of 1280 x 800 on a free display number, and a
# clean-up on exit that ends the game (GPID, once started) and the screen.
d=90
while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
export DISPLAY=":$d"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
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
sleep 1
