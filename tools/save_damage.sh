#!/bin/sh
# Damages each file of an arena run in turn and plays the real program over it on a virtual
# 1280 x 800 screen. A fresh program folder gets a run with a party of four; then for each file of
# the run ("ver.txt", "game_vars.txt", "arn.txt", "my_pty.txt", the first character file and the
# last-used records "saves/save_cfg.txt") and each damage (emptied, cut at a third and at two thirds,
# UTF-16 with its mark, one byte flipped, out-of-range values) the run is put back, the file damaged,
# the program started, the arena entered and the program closed (which saves the run). Each case
# prints one line: where the damaged bytes were kept (the file itself or a ".bad" copy), whether
# every other file of the run still holds what it held, and what the player was told.
# Exit 0 only when no case lost data and every file kept aside or run refused was said.
# Usage: tools/save_damage.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=save_damage CLICK_TOOLS="Xvfb xdotool python3" CLICK_EXE=game/ombrath
. tools/click_start.sh
RUN="$PROG/saves/arena/10000001"

. tools/xvfb_session.sh

LOG=""
ERR=""
start_game() {
  LOG="$OUT_DIR/$1.log"
  ERR="$OUT_DIR/$1.err"
  (cd "$PROG" && OMBRATH_ARENA_TRACE=1 exec ./ombrath) >"$LOG" 2>"$ERR" &
  GPID=$!
}
# Waits until the log has a line matching $1; false when the program ended or 60 s passed.
wait_for() {
  i=0
  while ! grep -q "$1" "$LOG" 2>/dev/null; do
    kill -0 "$GPID" 2>/dev/null || return 1
    i=$((i + 1)); [ "$i" -gt 600 ] && return 1
    sleep 0.1
  done
  return 0
}
centre() { grep "^$1 " "$LOG" | tail -n 1 | awk '{print $(NF-1), $NF}'; }
# Main menu, arena, then the window closed as a player closes it (the run is saved on the way out).
enter_and_leave() {
  start_game "$1"
  wait_for '^menu button Arena ' || { echo "$1: no main menu"; return 1; }
  sleep 0.5
  xdotool mousemove $(centre "menu button Arena"); sleep 0.2; xdotool click 1
  wait_for '^arena encounter 0 ' || { echo "$1: no arena"; return 1; }
  sleep 0.5
  kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
  return 0
}

# The run of four: a new run, its party cut to its first four members, then played once more so
# that the program itself writes the run of four.
enter_and_leave make || exit 1
python3 - "$RUN" <<'EOF' || exit 1
import os, re, sys
run = sys.argv[1]
p = os.path.join(run, "my_pty.txt")
t = open(p, "rb").read().decode()
ids = re.search(r"^pcs=([0-9,]*)\r?$", t, re.M).group(1).split(",")
if len(ids) < 4:
    sys.exit("the new run has %d members, not four" % len(ids))
open(p, "wb").write(t.replace("pcs=" + ",".join(ids), "pcs=" + ",".join(ids[:4])).encode())
for d in ("pcs", "units"):
    for i in ids[4:]:
        f = os.path.join(run, d, i + ".txt")
        if os.path.exists(f):
            os.remove(f)
EOF
enter_and_leave four || exit 1
rm -rf "$OUT_DIR/pristine"
cp -r "$PROG/saves" "$OUT_DIR/pristine"
UNITS=pcs
[ -d "$RUN/pcs" ] || UNITS=units
FIRST="$UNITS/$(ls "$RUN/$UNITS" | grep -E '^[0-9]+\.txt$' | sort -n | head -n 1)"
echo "run of four in saves/arena/10000001; the character file damaged is $FIRST"

fails=0
for file in ver.txt game_vars.txt arn.txt my_pty.txt "$FIRST" save_cfg.txt; do
  for damage in empty cut1 cut2 utf16 flip range; do
    rm -rf "$PROG/saves"
    cp -r "$OUT_DIR/pristine" "$PROG/saves"
    case "$file" in save_cfg.txt) path="$PROG/saves/save_cfg.txt" ;; *) path="$RUN/$file" ;; esac
    cp "$path" "$OUT_DIR/damaged"
    python3 - "$OUT_DIR/damaged" "$damage" "$file" <<'EOF'
import re, sys
path, damage, name = sys.argv[1:4]
b = open(path, "rb").read()
if damage == "empty": b = b""
elif damage == "cut1": b = b[: len(b) // 3]
elif damage == "cut2": b = b[: len(b) * 2 // 3]
elif damage == "utf16": b = b"\xff\xfe" + b.decode("utf-8", "replace").encode("utf-16-le")
elif damage == "flip":
    i = len(b) // 2
    b = b[:i] + bytes([b[i] ^ 0x01]) + b[i + 1:]
elif damage == "range":
    # Out-of-range values for what the file holds.
    rows = {"ver.txt": [(rb"^.*$", b"-5")], "game_vars.txt": [(rb"^next_uid=.*?\r$", b"next_uid=-3\r")],
            "arn.txt": [(rb"^total_kills=.*?\r$", b"total_kills=-7\r"), (rb"^day=.*?\r$", b"day=-4\r")],
            "my_pty.txt": [(rb"^gold=.*?\r$", b"gold=nan\r"), (rb"^pcs=(\d+),", b"pcs=-\\1,")],
            "save_cfg.txt": [(rb"^last_arn=.*?\r$", b"last_arn=-99999999999\r")]}
    for pat, rep in rows.get(name, [(rb"^lv=.*?\r$", b"lv=-2147483649\r")]):
        b = re.sub(pat, rep, b, count=1, flags=re.M)
open(path, "wb").write(b)
EOF
    cp "$OUT_DIR/damaged" "$path"
    tag="$(echo "$file" | tr '/' '_')-$damage"
    if ! enter_and_leave "$tag"; then
      echo "$file $damage: FAIL the program did not reach the arena"
      fails=$((fails + 1))
      continue
    fi
    line="$(python3 - "$OUT_DIR/pristine" "$PROG/saves" "$file" "$OUT_DIR/damaged" "$ERR" <<'EOF'
import os, re, sys
pristine, saves, name, damaged_path, err = sys.argv[1:6]
damaged = open(damaged_path, "rb").read()
rel = "save_cfg.txt" if name == "save_cfg.txt" else os.path.join("arena/10000001", name)
here = os.path.join(saves, rel)
kept = None
if os.path.exists(here) and open(here, "rb").read() == damaged:
    kept = "as itself"
folder, base = os.path.split(here)
for f in sorted(os.listdir(folder)):
    if f.startswith(base + ".bad") and open(os.path.join(folder, f), "rb").read() == damaged:
        kept = "as " + f
        break
def keys(data):
    out, sect = {}, ""
    for line in data.decode("utf-8", "replace").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            sect = line
        elif "=" in line:
            k, v = line.split("=", 1)
            out[sect + k] = v
    return out
# What a save may change on its own: the id counter only grows. A version file whose flipped digit
# still names an earlier valid version is that version's run to the reader: the house rules then
# get the upgrade of that version (more changes left), which is the reader's rule, not a loss.
older = None
if name == "ver.txt":
    m = re.fullmatch(rb"\s*(\d+)\s*", damaged)
    if m and 1 <= int(m.group(1)) < int(open(os.path.join(pristine, rel), "rb").read().strip() or b"0"):
        older = int(m.group(1))
lost = []
for root, _, files in os.walk(os.path.join(pristine, "arena/10000001")):
    for f in files:
        r = os.path.relpath(os.path.join(root, f), pristine)
        if r == rel:
            continue
        now_path = os.path.join(saves, r)
        was = open(os.path.join(root, f), "rb").read()
        if not os.path.exists(now_path):
            if not any(g.startswith(f + ".bad") for g in os.listdir(os.path.dirname(now_path)) if os.path.isdir(os.path.dirname(now_path))):
                lost.append(r + " gone")
            continue
        now = open(now_path, "rb").read()
        if now == was:
            continue
        a, b = keys(was), keys(now)
        for k, v in a.items():
            if k not in b:
                lost.append("%s lost %s" % (r, k))
            elif b[k] != v and k != "next_uid" and not (older and k.startswith("hr_")):
                lost.append("%s %s=%s became %s" % (r, k, v[:20], b[k][:20]))
said = [l.strip() for l in open(err, errors="replace") if re.search(r"damaged|was not loaded|kept aside|could not be read|were reset", l)]
made_bad = kept not in (None, "as itself")
refused = any("was not loaded" in l for l in said)
# A damage that still reads as a whole file (a flipped digit, a marked UTF-16 text where the reader
# takes marks) is read and saved again: only the other files can show a loss then.
verdict = "ok"
if lost or (kept is None and said):
    verdict = "FAIL"
elif (made_bad or refused) and not said:
    verdict = "FAIL"
where = kept or ("nowhere: read as version %d, an earlier valid one, and upgraded" % older if older else "nowhere: read as whole and saved again")
told = said[0][:150] if said else "nothing"
print("%s: kept %s; %s; told: %s" % (verdict, where, "; ".join(lost[:3]) if lost else "no other file lost data", told))
EOF
)"
    echo "$file $damage: $line"
    case "$line" in FAIL*) fails=$((fails + 1)) ;; esac
  done
done
echo "$fails case(s) failed"
[ "$fails" -eq 0 ]
