# Shared start of the click scripts, sourced after `cd` to the source root with CLICK_NAME (the
# output folder's prefix), CLICK_TOOLS (the programs needed) and CLICK_EXE (the executable under
# the build folder) set: BUILD_DIR made absolute, OUT_DIR made (a new folder when not given), the
# programs and the executable checked (exit 2 without them), and, unless CLICK_NO_PROG is set, a
# fresh copy of the program folder in PROG.
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$PWD/$BUILD_DIR" ;; esac
if [ -z "${OUT_DIR:-}" ]; then
  OUT_DIR="$(mktemp -d "/tmp/$CLICK_NAME.XXXXXX")"
fi
mkdir -p "$OUT_DIR"
echo "output in $OUT_DIR"
for t in $CLICK_TOOLS; do
  command -v "$t" >/dev/null || { echo "missing $t (tools/install_deps.sh)"; exit 2; }
done
[ -x "$BUILD_DIR/$CLICK_EXE" ] || { echo "no $BUILD_DIR/$CLICK_EXE: build it first"; exit 2; }
if [ -z "${CLICK_NO_PROG:-}" ]; then
  PROG="$OUT_DIR/prog"
  rm -rf "$PROG"
  cp -r "$BUILD_DIR/game" "$PROG"
fi
# The art trace of the run (app/art_trace.h), printed when the script ends (tools/xvfb_session.sh).
case "$OUT_DIR" in /*) ;; *) OUT_DIR="$PWD/$OUT_DIR" ;; esac
export OMBRATH_ART_TRACE="$OUT_DIR/art_trace.txt"
rm -f "$OMBRATH_ART_TRACE"
