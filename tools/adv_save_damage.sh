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
# Then the index-less chain: the slot's "files.txt" deleted once, continued and saved with F5 (the
# new index must list every file of the slot), then each file of that slot cut just after a line
# end or deleted in turn, continued and saved: refused, or set aside and said with its name.
# Then the other slot on a nearly full disk: as root, the saves folder on a small tmpfs with 64 to
# 200 KB free, the automatic slot saved over an older slot 1001 with Ctrl+S: the failure said with
# both slots as they were, or slot 1001 whole (no file of its old save mixed in, every file
# listed in its index as it is). Without root or a mount the case prints SKIPPED and why.
# Exit 0 only when no case lost data, a refused slot kept every file as it was, and every file
# set aside or slot refused was said; a "ver.txt" whose flipped bit gives version 48 is counted apart
# as a known case (see the verdict).
# Then (part "hostile") slots prepared by someone else: marks naming files outside the slot and
# links out of it; nothing outside may change (by checksum) and what was set aside must be said.
# Usage: tools/adv_save_damage.sh [fixed|gen]; BUILD_DIR (default build), OUT_DIR (default: a new
# folder, printed), ONLY (some of the files), REUSE_SLOT (the slot of an earlier run in OUT_DIR),
# PARTS (default "table chain disk hostile"), CHAIN_ONLY (some files of the chain), DISK_FREE (the
# kilobytes left free, default "64 96 128 160 200").
set -u
WORLD="${1:-fixed}"
# The parts to run: the table of damages, the index-less chain, the other slot on a full disk, the
# hostile slots.
PARTS="${PARTS:-table chain disk hostile}"
want() { case " $PARTS " in *" $1 "*) return 0 ;; esac; return 1; }
# The saves a case starts from: the slot as made, or (the chain) as saved once without its index.
BASE=pristine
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
  cp -r "$OUT_DIR/$BASE" "$PROG/saves"
  if [ "$2" != none ]; then
    python3 - "$SLOT/$1" "$2" "$1" <<'EOF'
import re, sys
path, damage, name = sys.argv[1:4]
b = open(path, "rb").read()
if damage == "empty": b = b""
elif damage == "cut1": b = b[: len(b) // 3]
elif damage == "cut2": b = b[: len(b) * 2 // 3]
elif damage == "cutl":
    # Cut just after a line end: every line whole, so only the slot's index tells it.
    b = b[: b.rfind(b"\n", 0, max(len(b) - 1, 0)) + 1]
elif damage == "gone":
    import os
    os.remove(path)
    sys.exit(0)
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
  if [ -f "$SLOT/$1" ]; then cp "$SLOT/$1" "$OUT_DIR/damaged"; else : >"$OUT_DIR/damaged"; fi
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
cat >"$OUT_DIR/verdict.py" <<'EOF'
import os, re, sys
before, saves, slot, name, damaged_path, err, outcome, volatile_path, note = sys.argv[1:10]
# A deleted file has no bytes to keep; "named": the player's line must name the file.
gone = len(sys.argv) > 10 and sys.argv[10] == "gone"
named = len(sys.argv) > 11 and sys.argv[11] == "named"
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
elif refused and (not untouched or (kept != "as itself" and not gone)):
    verdict = "FAIL"
    lost.insert(0, "the refused slot's files changed")
elif lost or (kept is None and said and not gone):
    verdict = "FAIL"
elif (made_bad or refused or gone) and not said:
    verdict = "FAIL"
elif named and not any(os.path.basename(name) in l for l in said):
    verdict = "FAIL"
    lost.insert(0, "no line names " + name)
where = kept or ("nothing (deleted)" if gone else "nowhere: read as whole and saved again")
told = said[0][:170] if said else "nothing"
# A flipped bit in the one number of "ver.txt" can give another version the game reads: "49" becomes
# "48". Versions 48 and 49 write every file in the same layout (the jobs file's header changed at 48,
# nothing at 49), so no reader can tell the two; the slot loads with the repairs of a version-48 slot
# (five more house-rule changes, every site's local maps made anew). Counted apart as a known case.
if verdict == "FAIL" and name == "ver.txt" and outcome == "loaded" and damaged.strip() == b"48":
    verdict = "KNOWN"
print("%s: %s; kept %s; %s; told: %s" % (verdict, outcome, where, "; ".join(lost[:3]) if lost else "no other file lost data", told))
EOF
# One case's line: $1 the file, $2 the damage, $3 "named" when the line told must name the file.
verdict() {
  python3 "$OUT_DIR/verdict.py" "$OUT_DIR/before" "$PROG/saves" "$SLOT" "$1" "$OUT_DIR/damaged" "$ERR" "$OUTCOME" \
    "$OUT_DIR/volatile.txt" "${OUTCOME_NOTE:-}" "$([ "$2" = gone ] && echo gone || echo kept)" "${3:-any}"
}
count() { case "$1" in FAIL*) fails=$((fails + 1)) ;; KNOWN*) known=$((known + 1)) ;; esac; }

if want table; then
for file in $FILES; do
  for damage in empty cut1 cut2 utf16 flip range; do
    if ! play_case "$file" "$damage"; then
      echo "$file $damage: FAIL the case did not run"
      fails=$((fails + 1))
      continue
    fi
    line="$(verdict "$file" "$damage")"
    echo "$file $damage: $line"
    count "$line"
  done
done
fi

# The index-less chain: the slot's index deleted once, the slot continued and saved with F5; that
# save's index must list every file of the slot. Then each file of it in turn cut just after a line
# end (which only the index tells) or deleted, continued, F5: refused with every file as it was, or
# set aside (the bytes in "<name>.bad") and said with the file's name, and no other file lost data.
if want chain; then
  rm -rf "$PROG/saves"
  cp -r "$OUT_DIR/pristine" "$PROG/saves"
  rm -f "$SLOT/files.txt"
  start_game chain-resave
  wait_for '^menu button Adventure ' || fail "chain: no main menu"
  sleep 0.5
  menu_item "$CONT" || fail "chain: no adventure popup"
  wait_for '^party cell .* scene' || fail "chain: the slot without its index did not load"
  sleep 1
  if ! quick_save; then close_start_windows; quick_save || fail "chain: no state line after F5"; fi
  stop_game
  rm -rf "$OUT_DIR/resaved"
  cp -r "$PROG/saves" "$OUT_DIR/resaved"
  line="$(python3 - "$SLOT" <<'EOF'
import os, sys
slot = sys.argv[1]
here = set()
for root, _, files in os.walk(slot):
    for f in files:
        r = os.path.relpath(os.path.join(root, f), slot)
        if r != "files.txt" and ".bad" not in f:
            here.add(r)
listed = set()
if os.path.exists(os.path.join(slot, "files.txt")):
    for l in open(os.path.join(slot, "files.txt"), errors="replace"):
        if "=" in l and not l.startswith("sum="):
            listed.add(l.rsplit("=", 1)[0])
miss = sorted(here - listed)
print("%s: lists %d of the slot's %d files%s" % ("FAIL" if miss or not listed else "ok", len(listed & here), len(here),
                                                "; not listed: " + " ".join(miss[:8]) if miss else ""))
EOF
)"
  echo "chain, the index after one save without it: $line"
  count "$line"
  CHAIN_FILES="$(cd "$SLOT" && find . -type f ! -name files.txt ! -name '*.bad*' | sed 's|^\./||' | sort)"
  [ -n "${CHAIN_ONLY:-}" ] && CHAIN_FILES="$CHAIN_ONLY"
  BASE=resaved
  for file in $CHAIN_FILES; do
    for damage in cutl gone; do
      if ! play_case "$file" "$damage"; then
        echo "chain $file $damage: FAIL the case did not run"
        fails=$((fails + 1))
        continue
      fi
      line="$(verdict "$file" "$damage" named)"
      echo "chain $file $damage: $line"
      count "$line"
    done
  done
  BASE=pristine
fi

# The other slot on a nearly full disk: the saves folder on a small tmpfs with DISK_FREE kilobytes
# free (each value in turn), the automatic slot continued and saved over slot 1001 (which holds
# an older save) with Ctrl+S. Either the save is said to have failed and both slots are as they
# were, or it is whole: slot 1001 holds the automatic slot's files, each one either as copied or
# written anew (none of the old slot 1001's that differ), and its index holds every file.
DISK=""
disk_umount() { [ -n "$DISK" ] && umount "$DISK" 2>/dev/null; DISK=""; }
trap 'finish; disk_umount' EXIT
if want disk; then
  why=""
  if [ "$(id -u)" != 0 ]; then
    why="not root: a tmpfs cannot be mounted"
  elif ! command -v mount >/dev/null || ! command -v umount >/dev/null; then
    why="no mount command"
  fi
  if [ -z "$why" ]; then
    # The old slot 1001: the slot as made. The automatic slot: continued, the clock run, F5.
    rm -rf "$PROG/saves"
    cp -r "$OUT_DIR/pristine" "$PROG/saves"
    cp -r "$SLOT" "$GAME/save_1001"
    start_game disk-newer
    wait_for '^menu button Adventure ' || fail "disk: no main menu"
    sleep 0.5
    menu_item "$CONT" || fail "disk: no adventure popup"
    wait_for '^party cell .* scene' || fail "disk: the automatic slot did not load"
    sleep 1
    xdotool key 1; sleep 1.5; xdotool key space; sleep 0.5
    if ! quick_save; then close_start_windows; quick_save || fail "disk: no state line after F5"; fi
    stop_game
    rm -rf "$OUT_DIR/disk_saves"
    cp -r "$PROG/saves" "$OUT_DIR/disk_saves"
    rm -rf "$PROG/saves"
    mkdir -p "$PROG/saves"
    used=$(du -sk "$OUT_DIR/disk_saves" | awk '{print $1}')
    if ! mount -t tmpfs -o "size=$((used * 3 + 4096))k" tmpfs "$PROG/saves" 2>"$OUT_DIR/mount.err"; then
      why="mount failed: $(head -n 1 "$OUT_DIR/mount.err")"
      rmdir "$PROG/saves" 2>/dev/null
    else
      DISK="$PROG/saves"
    fi
  fi
  if [ -n "$why" ]; then
    echo "other slot on a full disk: SKIPPED ($why)"
  else
    for free in ${DISK_FREE:-64 96 128 160 200}; do
      rm -rf "$PROG/saves/"* "$PROG/saves/".[!.]* 2>/dev/null
      cp -r "$OUT_DIR/disk_saves/." "$PROG/saves/"
      python3 - "$PROG/saves/save_cfg.txt" <<'EOF'
import re, sys
path = sys.argv[1]
t = open(path, "rb").read()
t = re.sub(rb"^(last_adv2?_sub)=.*?(\r?)$", rb"\1=1\2", t, flags=re.M)
open(path, "wb").write(t)
EOF
      avail=$(df -k --output=avail "$PROG/saves" | tail -n 1 | tr -d ' ')
      fill=$((avail - free))
      [ "$fill" -gt 0 ] && dd if=/dev/zero of="$PROG/saves/filler" bs=1k count="$fill" 2>/dev/null
      sync
      left=$(df -k --output=avail "$PROG/saves" | tail -n 1 | tr -d ' ')
      rm -rf "$OUT_DIR/disk_before"
      cp -r "$PROG/saves" "$OUT_DIR/disk_before"
      rm -f "$OUT_DIR/disk_before/filler"
      start_game "disk-$free"
      OUTCOME=""
      if ! { wait_for '^menu button Adventure ' && sleep 0.5 && menu_item "$CONT" && wait_for '^party cell .* scene'; }; then
        OUTCOME="the automatic slot did not load"
      else
        sleep 1
        xdotool key 1; sleep 1.5; xdotool key space; sleep 0.5
        states=$(grep -c '^state ' "$LOG")
        rows=$(grep -c '^load row 1 1001 ' "$LOG")
        xdotool keydown ctrl; sleep 0.3; xdotool key s; sleep 0.3; xdotool keyup ctrl
        if ! wait_for '^load row 1 1001 ' "$rows"; then
          OUTCOME="no save dialog"
        else
          sleep 0.8
          click_at $(centre "load row 1 1001")
          sleep 0.5
          click_at $(centre "dialog button ok")
          i=0
          while [ "$(grep -c '^state ' "$LOG")" -le "$states" ] && ! grep -q 'could not be saved' "$ERR" && [ "$i" -lt 150 ]; do
            i=$((i + 1)); sleep 0.2
          done
          sleep 1
        fi
      fi
      stop_game
      rm -f "$PROG/saves/filler"
      line="$(python3 - "$OUT_DIR/disk_before" "$PROG/saves" "${GAME#$PROG/saves/}" "$ERR" "$OUTCOME" <<'EOF'
import os, re, sys, zlib
before, now, game, err, outcome = sys.argv[1:6]
def files(root):
    out = {}
    if os.path.isdir(root):
        for r, _, fs in os.walk(root):
            for f in fs:
                p = os.path.join(r, f)
                out[os.path.relpath(p, root)] = open(p, "rb").read()
    return out
src_was, src_now = files(os.path.join(before, game, "auto_save")), files(os.path.join(now, game, "auto_save"))
dst_was, dst_now = files(os.path.join(before, game, "save_1001")), files(os.path.join(now, game, "save_1001"))
told = [l.strip() for l in open(err, errors="replace") if "could not be saved" in l or "could not be copied" in l]
if outcome:
    print("FAIL: " + outcome)
    sys.exit()
if told:
    bad = [n for n in ("auto_save", "save_1001") if (src_now, dst_now)[n == "save_1001"] != (src_was, dst_was)[n == "save_1001"]]
    print("%s: said (%s); %s" % ("FAIL" if bad else "ok", told[0][:140],
                                 "changed: " + " ".join(bad) if bad else "both slots as they were"))
    sys.exit()
# Said saved: slot 1001 is the automatic slot copied, then written; nothing of the old slot 1001
# that differs stays, and the index holds every file.
mix = []
for n, b in dst_now.items():
    if n == "files.txt" or ".bad" in n:
        continue
    if n not in src_was and n in dst_was and dst_was[n] == b:
        mix.append(n + " of the old slot")
    elif n in src_was and b != src_was[n] and n in dst_was and b == dst_was[n]:
        mix.append(n + " as the old slot held it")
for n in src_was:
    if n not in dst_now and ".bad" not in n:
        mix.append(n + " missing")
listed = {}
for l in dst_now.get("files.txt", b"").decode("utf-8", "replace").splitlines():
    if "=" in l and not l.startswith("sum="):
        k, v = l.rsplit("=", 1)
        listed[k] = v
for n, b in dst_now.items():
    if n == "files.txt" or ".bad" in n:
        continue
    v = listed.get(n)
    if v is None:
        mix.append(n + " not listed")
    elif v != "%d,%08x" % (len(b), zlib.crc32(b) & 0xffffffff):
        mix.append(n + " not as listed")
if src_now != src_was:
    mix.append("the automatic slot changed")
print("%s: saved; %s" % ("FAIL" if mix else "ok", "MIX: " + " ".join(mix[:4]) if mix else "slot 1001 whole"))
EOF
)"
      echo "other slot on a full disk, $free KB free (${left} KB measured): $line"
      count "$line"
    done
    disk_umount
  fi
fi
# Hostile slots, prepared by someone else: a mark ("files.commit") whose line names a file outside
# the slot (a temporary name climbing out with "..", an absolute one, another file of the slot, a
# removal through a link to a folder outside), then the slot's local maps, its character folder and
# a character file as links to a folder outside; a mark that is a folder beside a character folder
# linked outside, a description that is a named pipe, a character of class 0. Each: the program started (its start tidies every
# slot), the slot continued, F5, and for the links a save into slot 1001 with Ctrl+S. Nothing outside
# the slot may change (a checksum of every file and link there), and what was set aside is said.
if want hostile; then
  HV="$OUT_DIR/hostile_outside"
  # A checksum of a tree: every file's bytes and every link's target, by path.
  tree_sum() {
    python3 - "$1" <<'EOF'
import hashlib, os, sys
root = sys.argv[1]
h = hashlib.sha256()
for d, dirs, files in os.walk(root):
    dirs.sort()
    for f in sorted(files + [x for x in dirs if os.path.islink(os.path.join(d, x))]):
        p = os.path.join(d, f)
        h.update(os.path.relpath(p, root).encode() + b"\0")
        h.update(("-> " + os.readlink(p)).encode() if os.path.islink(p) else open(p, "rb").read())
print("%s/%d" % (h.hexdigest()[:16], sum(len(f) for _, _, f in os.walk(root))))
EOF
  }
  # One case: $1 its name, $2 "mark <line>", "links", "folder-mark" (the mark a folder, the
  # character folder a link to outside with a character that differs from the index), "pipe"
  # (desc.txt a named pipe) or "class0" (the first character without a class, the index deleted as
  # the game advises for a hand edit: refused), $3 what the line told must hold.
  hostile_case() {
    rm -rf "$PROG/saves" "$HV"
    cp -r "$OUT_DIR/pristine" "$PROG/saves"
    mkdir -p "$HV"
    printf 'victim a\n' >"$HV/a.txt"
    printf 'victim b\n' >"$HV/b.txt"
    case "$2" in
      mark*)
        ln -s "$HV" "$SLOT/away"
        printf '%s\n' "${2#mark }" >"$SLOT/files.commit"
        cp "$SLOT/files.commit" "$OUT_DIR/hostile_mark" ;;
      links)
        # The slot's own files moved outside and linked back: the game must not write there.
        mkdir -p "$HV/$UNITS"
        mkdir -p "$SLOT/locs"
        mv "$SLOT/locs" "$HV/locs"
        # A field file that the save's sweep of "locs/" would remove through the link.
        printf 'ptys_del=_\n' >"$HV/locs/fld_5.txt"
        ln -s "$HV/locs" "$SLOT/locs"
        mv "$SLOT/$FIRST" "$HV/$FIRST"
        ln -s "$HV/$FIRST" "$SLOT/$FIRST"
        if [ "$UNITS" != units ] && [ -d "$SLOT/units" ]; then
          mv "$SLOT/units" "$HV/units"
          ln -s "$HV/units" "$SLOT/units"
        fi
        cp -r "$SLOT" "$GAME/save_1001" ;;
      folder-mark)
        mkdir -p "$SLOT/files.commit/inner"
        mv "$SLOT/$UNITS" "$HV/$UNITS"
        printf 'x=1\n' >>"$HV/$FIRST"
        ln -s "$HV/$UNITS" "$SLOT/$UNITS" ;;
      pipe)
        rm -f "$SLOT/desc.txt"
        mkfifo "$SLOT/desc.txt" ;;
      class0)
        sed -i 's/^cls=[0-9]*/cls=0/' "$SLOT/$FIRST"
        rm -f "$SLOT/files.txt" ;;
    esac
    was=$(tree_sum "$HV")
    start_game "hostile-$1"
    OUTCOME=""
    if ! { wait_for '^menu button Adventure ' && sleep 0.5 && menu_item "$CONT"; }; then
      OUTCOME="no adventure popup"
    else
      i=0
      while ! grep -q '^party cell .* scene' "$LOG" && ! grep -q 'was not loaded' "$ERR" && [ "$i" -lt 300 ]; do
        i=$((i + 1)); sleep 0.1
      done
      sleep 1
      if grep -q '^party cell .* scene' "$LOG"; then
        OUTCOME=loaded
        if ! quick_save; then close_start_windows; quick_save || OUTCOME="loaded, F5 gave no state line"; fi
        if [ "$2" = links ] && [ "$OUTCOME" = loaded ]; then
          states=$(grep -c '^state ' "$LOG")
          rows=$(grep -c '^load row 1 1001 ' "$LOG")
          xdotool keydown ctrl; sleep 0.3; xdotool key s; sleep 0.3; xdotool keyup ctrl
          if wait_for '^load row 1 1001 ' "$rows"; then
            sleep 0.8
            click_at $(centre "load row 1 1001")
            sleep 0.5
            click_at $(centre "dialog button ok")
            wait_for '^state ' "$states" || OUTCOME="loaded, the save into slot 1001 gave no state line"
          else
            OUTCOME="loaded, no save dialog"
          fi
        fi
      elif grep -q 'was not loaded' "$ERR"; then
        OUTCOME=refused
      else
        OUTCOME="neither loaded nor refused"
      fi
    fi
    stop_game
    now=$(tree_sum "$HV")
    bad=""
    [ "$now" = "$was" ] || bad="$bad; outside changed ($was -> $now)"
    want_outcome=loaded
    [ "$2" = class0 ] && want_outcome=refused
    [ "$OUTCOME" = "$want_outcome" ] || bad="$bad; $OUTCOME"
    said=$(grep -m 1 "$3" "$ERR" | cut -c 1-170)
    [ -n "$said" ] || bad="$bad; nothing said of $3"
    case "$2" in
      mark*)
        cmp -s "$SLOT/files.commit.bad" "$OUT_DIR/hostile_mark" || bad="$bad; the mark was not kept aside"
        [ ! -e "$SLOT/stolen.txt" ] || bad="$bad; stolen.txt is in the slot" ;;
      links)
        for l in locs "$FIRST"; do
          [ ! -L "$SLOT/$l" ] && [ ! -L "$GAME/save_1001/$l" ] || bad="$bad; $l is still a link"
        done ;;
      folder-mark)
        [ -d "$SLOT/files.commit.bad/inner" ] || bad="$bad; the folder mark was not kept aside"
        [ -L "$SLOT/$UNITS.bad" ] || bad="$bad; the link $UNITS was not kept aside" ;;
      pipe)
        [ -p "$SLOT/desc.txt.bad" ] || bad="$bad; the pipe was not kept aside" ;;
      class0)
        grep -q '^cls=0' "$SLOT/$FIRST" || bad="$bad; the refused character file changed" ;;
    esac
    if [ -z "$bad" ]; then
      echo "hostile $1: ok: $OUTCOME; outside unchanged ($now); told: $said"
    else
      echo "hostile $1: FAIL${bad}"
      fails=$((fails + 1))
    fi
  }
  REL=$(python3 -c 'import os, sys; print(os.path.relpath(sys.argv[1], sys.argv[2]))' "$HV/a.txt" "$SLOT")
  hostile_case temp-climbs-out "mark $REL	stolen.txt" "files.commit is not the game's own"
  hostile_case temp-absolute "mark $HV/a.txt	stolen.txt" "files.commit is not the game's own"
  hostile_case temp-another-file "mark main.txt	my_pty.txt" "files.commit is not the game's own"
  hostile_case removal-through-link "mark 	away/a.txt" "files.commit is not the game's own"
  hostile_case links-out links "is a link that leads out of its folder"
  hostile_case folder-mark-linked-characters folder-mark "it is a folder, not a file"
  hostile_case pipe-description pipe "desc.txt is damaged (it is no regular file"
  hostile_case class-0-character class0 "has class 0 with"
fi
echo "$fails case(s) failed, $known known case(s) that a slot cannot show"
[ "$fails" -eq 0 ]
