#!/bin/sh
# Damages each file of an adventure slot in turn and plays the real program over it on a virtual
# 1280 x 800 screen, as tools/save_damage.sh does for the arena. In a fresh program folder the
# world (fixed or gen, the first argument; fixed by default) is quick-started, the party journeys a
# few cells and F5 saves the automatic slot. Then for each file that loading reads (the slot's own
# files, the first character file, the world's files; not the dungeon and local-map files, read
# only on entering a site) and each damage (emptied, cut at a third and at two thirds, UTF-16 with
# its mark, one byte flipped, numbers out of range) the slot is put back, the file damaged, the
# program started, the slot loaded from the main menu's continue item, F5 pressed when it loaded
# (so that a loss would be written over the slot) and the program closed. A first case without
# damage shows what a load and a save change by themselves (the view point).
# Each case prints one line: where the damaged bytes were kept (the file itself or a ".bad" copy),
# whether every other file still holds what it held, and what the player was told.
# Exit 0 only when no case lost data, a refused slot kept every file as it was, and every file
# set aside or slot refused was said; a "ver.txt" whose flipped bit gives version 48 is counted apart
# as a known case (see the verdict).
# Usage: tools/adv_save_damage.sh [fixed|gen]; BUILD_DIR (default build), OUT_DIR (default: a new
# folder, printed), ONLY (some of the files), REUSE_SLOT (the slot of an earlier run in OUT_DIR).
set -u
WORLD="${1:-fixed}"
cd "$(dirname "$0")/.."
CLICK_NAME="adv_save_damage_$WORLD" CLICK_TOOLS="Xvfb xdotool python3 import" CLICK_EXE=game/ombrath
. tools/click_start.sh
printf '[Main]\r\nfull_screen=0\r\n' >"$PROG/config.ini"

. tools/xvfb_session.sh

LOG=""
ERR=""
start_game() {
  LOG="$OUT_DIR/$1.log"
  ERR="$OUT_DIR/$1.err"
  # Made before the program starts: a wait that reads them first must find them.
  : >"$LOG"
  : >"$ERR"
  (cd "$PROG" && OMBRATH_ADV_TRACE=1 exec ./ombrath) >"$LOG" 2>"$ERR" &
  GPID=$!
}
. tools/click_steps.sh
stop_game() { kill "$GPID" 2>/dev/null; wait "$GPID" 2>/dev/null; GPID=""; }
fail() { echo "$1"; [ -n "$ERR" ] && cat "$ERR"; exit 1; }
case "$WORLD" in
  fixed) QUICK=12; CONT=11; GAME="$PROG/saves/profile_1/adventure_1" ;;
  gen) QUICK=22; CONT=21; GAME="$PROG/saves/adventures/adventure_1" ;;
  *) echo "usage: $0 [fixed|gen]"; exit 2 ;;
esac
SLOT="$GAME/auto_save"

# The adventure popup's item $1; the fixed world's items (1x) sit in its submenu.
menu_item() {
  top=$(grep -c '^menu item 21 ' "$LOG")
  sub=$(grep -c "^menu item $1 " "$LOG")
  click_at $(centre "menu button Adventure")
  wait_for '^menu item 21 ' "$top" || return 1
  sleep 0.5
  case "$1" in
    1*)
      move_to $(centre "menu item 0")
      wait_for "^menu item $1 " "$sub" || return 1
      sleep 0.3 ;;
  esac
  click_at $(centre "menu item $1")
}
# F5 and the state line the save prints; false when none came.
quick_save() {
  states=$(grep -c '^state ' "$LOG")
  xdotool key F5
  wait_for '^state ' "$states"
}

# 1. The slot: a quick start, a journey of a few cells, F5 (with REUSE_SLOT=1, the slot an earlier
# run left in OUT_DIR/pristine).
if [ -n "${REUSE_SLOT:-}" ] && [ -d "$OUT_DIR/pristine" ]; then
  echo "the slot of an earlier run in $OUT_DIR/pristine"
else
start_game make
wait_for '^menu button Adventure ' || fail "no main menu"
sleep 1
menu_item "$QUICK" || fail "no adventure popup"
wait_for '^party cell .* scene 1$' || fail "no world scene"
sleep 1.5
[ "$WORLD" = fixed ] && close_start_windows
if grep -q '^dialog Tutorial ' "$LOG"; then
  click_at $(grep '^dialog button ok ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
  sleep 1
fi
shot "$WORLD-start"
set -- $(grep '^party cell ' "$LOG" | tail -n 1)
px=$3; py=$4
grep '^site ' "$LOG" | awk -v x="$px" -v y="$py" '
  { n++; cx[n] = $6; cy[n] = $7; sx[n] = $8; sy[n] = $9 }
  END {
    for (i = 2; i <= n && !ts; i++) if (cx[i] != cx[1]) ts = (sx[i] - sx[1]) / (cx[i] - cx[1]);
    if (!ts) exit;
    split("-3 0 -2 2 -3 1 -2 -2 0 -3 3 0 2 2 0 3 -4 0 4 0 0 -4 0 4", d, " ");
    for (k = 1; k < 24; k += 2) {
      tx = x + d[k]; ty = y + d[k + 1]; free = 1;
      for (i = 1; i <= n; i++) if ((cx[i] - tx) ^ 2 <= 1 && (cy[i] - ty) ^ 2 <= 1) free = 0;
      ex = sx[1] + (tx - cx[1]) * ts; ey = sy[1] + (ty - cy[1]) * ts;
      if (free && ex > 40 && ex < 940 && ey > 120 && ey < 680) printf "%d %d %d %d\n", tx, ty, ex, ey;
    }
  }' >"$OUT_DIR/targets.txt"
moved=""
tuts=$(story_windows)
while read -r tx ty ex ey; do
  close_new_window "$tuts" && tuts=$(story_windows)
  moves=$(grep -c '^party cell ' "$LOG")
  click_at "$ex" "$ey"
  sleep 3
  if [ "$(grep -c '^party cell ' "$LOG")" -gt "$moves" ]; then moved="$ex $ey"; break; fi
done <"$OUT_DIR/targets.txt"
[ -n "$moved" ] || fail "the party set out for none of the cells"
prev=""
for i in $(seq 1 60); do
  sleep 0.5
  if close_new_window "$tuts"; then tuts=$(story_windows); click_at $moved; prev=""; continue; fi
  now="$(grep '^party cell ' "$LOG" | tail -n 1)"
  [ "$now" = "$prev" ] && break
  prev="$now"
done
# A talk or a quest window the journey opened is answered and closed before saving.
close_start_windows
shot "$WORLD-journey"
quick_save || fail "no state line after F5"
echo "slot of the $WORLD world: $(grep '^state ' "$LOG" | tail -n 1)"
stop_game
rm -rf "$OUT_DIR/pristine"
cp -r "$PROG/saves" "$OUT_DIR/pristine"
fi

# The files loading reads: the slot's files but the description and the site files, and the first
# character file.
PSLOT="$OUT_DIR/pristine/${SLOT#$PROG/saves/}"
UNITS=pcs
[ -d "$PSLOT/pcs" ] || UNITS=units
FIRST="$UNITS/$(ls "$PSLOT/$UNITS" | grep -E '^[0-9]+\.txt$' | sort -n | head -n 1)"
FILES="$(cd "$PSLOT" && find . -type f ! -path './locs/*' ! -path "./$UNITS/*" ! -name desc.txt | sed 's|^\./||' | sort) $FIRST"
# ONLY (a list of files) runs those alone, so that parts of the table can run side by side.
[ -n "${ONLY:-}" ] && FILES="$ONLY"
echo "files damaged in turn: $(echo $FILES)"

# One case: the slot put back, a file damaged ($1, damage $2), the slot loaded from the main menu
# and saved again when it loaded.
play_case() {
  rm -rf "$PROG/saves"
  cp -r "$OUT_DIR/pristine" "$PROG/saves"
  if [ "$2" != none ]; then
    python3 - "$SLOT/$1" "$2" "$1" <<'EOF'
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
    # Values no writer makes: the values named in the files' rules (a day of 2^31 - 1, supplies
    # beyond 32 bits, a world of 100000 x 100000, a level beyond 32 bits, a header counting 2^31 - 1
    # followers), elsewhere the first number made one beyond 64 bits.
    rows = {"ver.txt": [(rb"^.*$", b"-5")], "main.txt": [(rb"^day=.*?(\r?)$", b"day=2147483647\\1")],
            "my_pty_adv.txt": [(rb"^sup=.*?(\r?)$", b"sup=-99999999999\\1")],
            "my_pty.txt": [(rb"^gold=.*?(\r?)$", b"gold=nan\\1")],
            "npcs.txt": [(rb"^(last_npc_id=)\d+", b"\\g<1>2147483647")]}
    if name.endswith("_info.txt"):
        rows[name] = [(rb"^sz=.*?(\r?)$", b"sz=100000,100000\\1")]
    if name.startswith(("pcs/", "units/")):
        rows[name] = [(rb"^lv=.*?(\r?)$", b"lv=-2147483649\\1")]
    default = [(rb"(?<![\w.])\d+(?![\w.])", b"99999999999999999999999")]
    for pat, rep in rows.get(name, default):
        b = re.sub(pat, rep, b, count=1, flags=re.M)
open(path, "wb").write(b)
EOF
  fi
  cp "$SLOT/$1" "$OUT_DIR/damaged"
  rm -rf "$OUT_DIR/before"
  cp -r "$PROG/saves" "$OUT_DIR/before"
  tag="$(echo "$1" | tr '/' '_')-$2"
  start_game "$tag"
  wait_for '^menu button Adventure ' || { echo "no main menu"; return 1; }
  sleep 0.5
  menu_item "$CONT" || { echo "no adventure popup"; return 1; }
  # Loaded (the world scene) or refused (said on standard error).
  i=0
  while ! grep -q '^party cell .* scene' "$LOG" && ! grep -q 'was not loaded' "$ERR"; do
    kill -0 "$GPID" 2>/dev/null || break
    i=$((i + 1)); [ "$i" -gt 300 ] && break
    sleep 0.1
  done
  sleep 1
  OUTCOME=refused
  OUTCOME_NOTE=""
  if grep -q '^party cell .* scene' "$LOG"; then
    OUTCOME=loaded
    [ "$2" = none ] || [ "$CASE_SHOTS" -gt 0 ] || { shot "$tag-loaded"; CASE_SHOTS=1; }
    # A window the loaded story opened takes F5 first: it is closed and F5 pressed again.
    states=$(grep -c '^state ' "$LOG")
    xdotool key F5
    i=0
    while [ "$(grep -c '^state ' "$LOG")" -le "$states" ] && [ "$i" -lt 50 ]; do i=$((i + 1)); sleep 0.1; done
    if [ "$(grep -c '^state ' "$LOG")" -le "$states" ]; then
      # Answering the story's talk plays the game: the quest it moves on is not held to the slot.
      OUTCOME_NOTE="answered"
      close_start_windows
      quick_save || OUTCOME="loaded, F5 gave no state line"
    fi
  elif grep -q 'was not loaded' "$ERR"; then
    [ "$REFUSE_SHOTS" -gt 0 ] || { shot "$tag-refused"; REFUSE_SHOTS=1; }
  else
    OUTCOME="neither loaded nor refused"
  fi
  stop_game
  return 0
}
CASE_SHOTS=0
REFUSE_SHOTS=0

# What a load and a save change by themselves: the control case without damage.
play_case main.txt none || fail "the control case did not run"
python3 - "$OUT_DIR/pristine" "$PROG/saves" >"$OUT_DIR/volatile.txt" <<'EOF'
import os, sys
a_root, b_root = sys.argv[1:3]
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
for root, _, files in os.walk(a_root):
    for f in files:
        p = os.path.join(root, f)
        r = os.path.relpath(p, a_root)
        q = os.path.join(b_root, r)
        if not os.path.exists(q) or open(p, "rb").read() == open(q, "rb").read():
            continue
        a, b = keys(open(p, "rb").read()), keys(open(q, "rb").read())
        changed = [k for k in a if b.get(k) != a[k]]
        print(r, " ".join(changed) if changed and len(changed) < len(a) else "*")
EOF
echo "control case ($OUTCOME): a load and a save change by themselves: $(tr '\n' ';' <"$OUT_DIR/volatile.txt")"

fails=0
known=0
for file in $FILES; do
  for damage in empty cut1 cut2 utf16 flip range; do
    if ! play_case "$file" "$damage"; then
      echo "$file $damage: FAIL the case did not run"
      fails=$((fails + 1))
      continue
    fi
    line="$(python3 - "$OUT_DIR/before" "$PROG/saves" "$SLOT" "$file" "$OUT_DIR/damaged" "$ERR" "$OUTCOME" "$OUT_DIR/volatile.txt" "${OUTCOME_NOTE:-}" <<'EOF'
import os, re, sys
before, saves, slot, name, damaged_path, err, outcome, volatile_path, note = sys.argv[1:10]
damaged = open(damaged_path, "rb").read()
slot_rel = os.path.relpath(slot, saves)
here = os.path.join(slot, name)
kept = None
if os.path.exists(here) and open(here, "rb").read() == damaged:
    kept = "as itself"
folder, base = os.path.split(here)
for f in sorted(os.listdir(folder)):
    if f.startswith(base + ".bad") and open(os.path.join(folder, f), "rb").read() == damaged:
        kept = "as " + f
        break
volatile = {}
for line in open(volatile_path):
    parts = line.split()
    if parts:
        volatile[parts[0]] = set(parts[1:])
def keys(data):
    out, sect = {}, ""
    for line in data.decode("utf-8", "replace").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            sect = line
        elif "=" in line:
            k, v = line.split("=", 1)
            out[sect + k] = v
        elif line:
            out[line] = ""
    return out
# Every other file of the slot: what it held before the load must still be there (a save rewrites
# the files; the keys a load and a save change by themselves aside).
lost = []
untouched = True
for root, _, files in os.walk(os.path.join(before, slot_rel)):
    for f in files:
        r = os.path.relpath(os.path.join(root, f), os.path.join(before, slot_rel))
        # The slot's index lists what the last save wrote: it is written anew, never read as data.
        if r == name or r == "files.txt":
            continue
        now_path = os.path.join(slot, r)
        was = open(os.path.join(root, f), "rb").read()
        if not os.path.exists(now_path):
            untouched = False
            lost.append(r + " gone")
            continue
        now = open(now_path, "rb").read()
        if now == was:
            continue
        untouched = False
        vol = volatile.get(os.path.join(slot_rel, r), set())
        if note == "answered" and r == "qsts.txt":
            continue
        if "*" in vol:
            continue
        a, b = keys(was), keys(now)
        for k, v in a.items():
            if k in vol:
                continue
            if k not in b:
                lost.append("%s lost %s" % (r, k[:30]))
            elif b[k] != v:
                lost.append("%s %s=%s became %s" % (r, k[:20], v[:20], b[k][:20]))
said = [l.strip() for l in open(err, errors="replace") if re.search(r"damaged|was not loaded|kept as|could not", l)]
made_bad = kept not in (None, "as itself")
refused = outcome == "refused"
verdict = "ok"
if outcome not in ("loaded", "refused"):
    verdict = "FAIL"
elif refused and (not untouched or kept != "as itself"):
    verdict = "FAIL"
    lost.insert(0, "the refused slot's files changed")
elif lost or (kept is None and said):
    verdict = "FAIL"
elif (made_bad or refused) and not said:
    verdict = "FAIL"
where = kept or "nowhere: read as whole and saved again"
told = said[0][:170] if said else "nothing"
# A flipped bit in the one number of "ver.txt" can give another version the game reads: "49" becomes
# "48". Versions 48 and 49 write every file in the same layout (the jobs file's header changed at 48,
# nothing at 49), so no reader can tell the two; the slot loads with the repairs of a version-48 slot
# (five more house-rule changes, every site's local maps made anew). Counted apart as a known case.
if verdict == "FAIL" and name == "ver.txt" and outcome == "loaded" and damaged.strip() == b"48":
    verdict = "KNOWN"
print("%s: %s; kept %s; %s; told: %s" % (verdict, outcome, where, "; ".join(lost[:3]) if lost else "no other file lost data", told))
EOF
)"
    echo "$file $damage: $line"
    case "$line" in FAIL*) fails=$((fails + 1)) ;; KNOWN*) known=$((known + 1)) ;; esac
  done
done
echo "$fails case(s) failed, $known known case(s) that a slot cannot show"
[ "$fails" -eq 0 ]
