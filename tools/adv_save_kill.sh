#!/bin/sh
# Kills the real program (kill -9) at 20 moments of an adventure save of each kind, on a virtual
# 1280 x 800 screen, and checks the slots afterwards. In a fresh program folder a fixed-world quick
# start is saved by F5 (save A), the party journeys a few cells and F5 saves again (save B); the
# automatic slot then holds A and the player's slot 1001 holds B.
# - "F5": slot 1001 (B) continued from the main menu, F5 (which copies 1001 into the automatic slot,
#   then writes the save there), killed; the automatic slot must hold A, B or the new save whole.
# - "slot save": the automatic slot (A) continued, Ctrl+S, the 1001 row saved over, killed; slot
#   1001 must hold B, A or the new save whole.
# Before each save the clock runs for a moment (key 1, then space), so the new save differs from
# the slot it was loaded from; the reference new save of each kind is an undisturbed save made the
# same way. A watcher polls the game folder for the copy's "<slot>.new" folder (the first file step
# of the save) and kills at a moment after it appears: the moments are spread over the measured
# length of an undisturbed save, from that folder to the end of the set's write (its temporary
# files and mark gone), and a little beyond, so they fall inside the copy,
# the swap and the writing of the set. After each kill the program starts again (which puts a
# stopped save right), every file of the slot is compared (the view point of "main.txt" aside),
# and the slot is continued from the main menu. Each case prints one line: the moment, whether
# the kill left the save's leftovers (so it landed inside the write), and what the slot holds:
# - "old": the slot as it was before the save;
# - "copy": the slot the save copied from, as loaded (a kill after the swap, before the set's
#   mark: F5 and a slot save copy, then write, and the copy is a whole save);
# - "new": the reference save's file names; each file it changed from its source differs from
#   both the source's and the old slot's (the clock ran for a moment of its own), every other
#   file equals the reference's;
# - "MIX": anything else (some of the changed files new and some not, or files missing).
# Exit 0 only when every slot afterwards is old, copy or new whole, loads, and the other slot is
# untouched.
# Usage: tools/adv_save_kill.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed),
# KINDS (default "f5 slot"), FROM (the first moment, 0 to 19), REUSE (the saves of an earlier run).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=adv_save_kill CLICK_TOOLS="Xvfb xdotool python3 import" CLICK_EXE=game/ombrath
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
GAME="$PROG/saves/profile_1/adventure_1"
now_ms() { date +%s%3N; }

# The adventure popup's fixed-world item $1 (11 continue, 12 quick start).
menu_item() {
  top=$(grep -c '^menu item 21 ' "$LOG")
  sub=$(grep -c "^menu item $1 " "$LOG")
  click_at $(centre "menu button Adventure")
  wait_for '^menu item 21 ' "$top" || return 1
  sleep 0.5
  move_to $(centre "menu item 0")
  wait_for "^menu item $1 " "$sub" || return 1
  sleep 0.3
  click_at $(centre "menu item $1")
}
quick_save() {
  states=$(grep -c '^state ' "$LOG")
  xdotool key F5
  wait_for '^state ' "$states"
}
# The last-used slot of the fixed world in "saves/save_cfg.txt".
use_slot() {
  python3 - "$PROG/saves/save_cfg.txt" "$1" <<'EOF'
import re, sys
path, slot = sys.argv[1:3]
t = open(path, "rb").read()
t = re.sub(rb"^last_adv=.*?(\r?)$", b"last_adv=1\\1", t, flags=re.M)
t = re.sub(rb"^last_adv_sub=.*?(\r?)$", b"last_adv_sub=" + slot.encode() + b"\\1", t, flags=re.M)
open(path, "wb").write(t)
EOF
}
# Continues the last-used slot: true when the world scene came.
continue_slot() {
  wait_for '^menu button Adventure ' || return 1
  sleep 0.5
  menu_item 11 || return 1
  i=0
  while ! grep -q '^party cell .* scene' "$LOG"; do
    kill -0 "$GPID" 2>/dev/null || return 1
    grep -q 'was not loaded' "$ERR" && return 1
    i=$((i + 1)); [ "$i" -gt 300 ] && return 1
    sleep 0.1
  done
  sleep 1
  return 0
}

# 1. Save A, a journey, save B (with REUSE=1, the saves and timings an earlier run left in OUT_DIR).
if [ -n "${REUSE:-}" ] && [ -d "$OUT_DIR/pristine" ]; then
  rm -rf "$PROG/saves"
  cp -r "$OUT_DIR/pristine" "$PROG/saves"
  echo "the saves of an earlier run in $OUT_DIR"
else
start_game make
wait_for '^menu button Adventure ' || fail "no main menu"
sleep 1
menu_item 12 || fail "no adventure popup"
wait_for '^party cell .* scene 1$' || fail "no world scene"
sleep 1.5
close_start_windows
quick_save || fail "no state line after the first F5"
rm -rf "$OUT_DIR/A"
cp -r "$GAME/auto_save" "$OUT_DIR/A"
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
quick_save || fail "no state line after the second F5"
stop_game
rm -rf "$OUT_DIR/B"
cp -r "$GAME/auto_save" "$OUT_DIR/B"
rm -rf "$GAME/auto_save" "$GAME/save_1001"
cp -r "$OUT_DIR/A" "$GAME/auto_save"
cp -r "$OUT_DIR/B" "$GAME/save_1001"
rm -rf "$OUT_DIR/pristine"
cp -r "$PROG/saves" "$OUT_DIR/pristine"
echo "save A: day/sec $(grep -E '^(day|sec)=' "$OUT_DIR/A/main.txt" | tr -d '\r' | tr '\n' ' ')"
echo "save B: day/sec $(grep -E '^(day|sec)=' "$OUT_DIR/B/main.txt" | tr -d '\r' | tr '\n' ' ')"
fi

# Starts the save of a kind: F5 in slot 1001, or the save dialog's 1001 row over the automatic slot.
begin_save() {
  if [ "$1" = f5 ]; then
    xdotool key F5
  else
    rows=$(grep -c '^load row 1 1001 ' "$LOG")
    xdotool keydown ctrl; sleep 0.3; xdotool key s; sleep 0.3; xdotool keyup ctrl
    wait_for '^load row 1 1001 ' "$rows" || return 1
    sleep 0.8
    click_at $(centre "load row 1 1001")
    sleep 0.5
    move_to $(centre "dialog button ok")
    xdotool click 1
  fi
}
# Puts the pristine saves back and continues the slot a kind saves from.
prepare() {
  rm -rf "$PROG/saves"
  cp -r "$OUT_DIR/pristine" "$PROG/saves"
  if [ "$1" = f5 ]; then use_slot 1001; else use_slot 1; fi
  start_game "$2"
  continue_slot
}

# Lets the clock run for a moment and stops it, so the save to come differs from the loaded slot.
run_clock() {
  xdotool key 1
  sleep 1.5
  xdotool key space
  sleep 0.5
}
# The watcher: waits for the folder $2 (the copy's ".new"), then after $3 microseconds kills $1
# ("kill") or ("time") prints the microseconds
# from the folder to the end of the set's write; its last argument is a file it makes once it watches. Polls without
# sleeping: the save's file steps take microseconds. It gives up only when the program is gone or
# nothing moves: before the save starts after 20 s scaled by the machine's load per core, once it
# has started after 20 s without a change in the game folder or the slot (a save on a busy machine
# takes as long as it takes).
cat >"$OUT_DIR/watch.py" <<'EOF'
import os, signal, sys, time
pid, folder, delay, mode = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4]
idle = 20.0
def scaled():
    try:
        return idle * max(1.0, os.getloadavg()[0] / (os.cpu_count() or 1))
    except OSError:
        return idle
def alive():
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False
game = os.path.dirname(folder)
slot = folder[:-len(".new")]
# What the save has done so far: the names and sizes in the game folder, the slot and the copy.
def state():
    out = []
    for d in (game, slot, folder):
        try:
            with os.scandir(d) as it:
                for e in it:
                    try:
                        out.append((d, e.name, e.stat(follow_symlinks=False).st_size))
                    except OSError:
                        pass
        except OSError:
            pass
    return sorted(out)
end = time.monotonic() + scaled()
# Ready: the save may start only now, or its copy could be over before the first look.
open(sys.argv[-1], "w").close()
n = 0
while not os.path.isdir(folder):
    n += 1
    if n % 1000 == 0 and (time.monotonic() > end or not alive()):
        print("none"); sys.exit(1)
t0 = time.monotonic_ns()
if mode == "kill":
    while time.monotonic_ns() - t0 < delay * 1000:
        pass
    os.kill(pid, signal.SIGKILL)
    print((time.monotonic_ns() - t0) // 1000)
    sys.exit(0)
# The end of the write: the set's temporary files or its mark were seen in the slot, and are gone.
seen = False
last = None
end = time.monotonic() + idle
look = 0.0
while True:
    try:
        names = os.listdir(slot)
    except OSError:
        names = []
    # Temporary names are "<name>.tmp<pid>.<n>".
    busy = any(".tmp" in n or n == "files.commit" for n in names)
    if busy:
        seen = True
    elif seen and not os.path.isdir(folder) and not os.path.isdir(slot + ".old"):
        break
    t = time.monotonic()
    if t > look:
        look = t + 0.2
        now = state()
        if now != last:
            last = now
            end = t + idle
        elif t > end or not alive():
            print("none"); sys.exit(1)
print((time.monotonic_ns() - t0) // 1000)
EOF

watch_ready() {
  i=0
  while [ ! -e "$OUT_DIR/ready" ] && [ "$i" -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
}

# 2. The length of an undisturbed save of each kind.
: >"$OUT_DIR/timings"
for kind in ${KINDS:-f5 slot}; do
  prepare "$kind" "time-$kind" || fail "the $kind slot did not load"
  run_clock
  states=$(grep -c '^state ' "$LOG")
  if [ "$kind" = f5 ]; then t=auto_save; else t=save_1001; fi
  rm -f "$OUT_DIR/ready"
  python3 "$OUT_DIR/watch.py" "$GPID" "$GAME/$t.new" 0 time "$OUT_DIR/ready" >"$OUT_DIR/len-$kind" &
  WPID=$!
  watch_ready
  begin_save "$kind" || fail "no save dialog"
  wait_for '^state ' "$states" || fail "no state line after the $kind save"
  wait "$WPID" || fail "the watcher saw no copy folder of the $kind save"
  us=$(cat "$OUT_DIR/len-$kind")
  stop_game
  # The new save of this kind, as an undisturbed save writes it.
  rm -rf "$OUT_DIR/new-$kind"
  cp -r "$GAME/$t" "$OUT_DIR/new-$kind"
  cmp -s "$OUT_DIR/new-$kind/main.txt" "$OUT_DIR/pristine/profile_1/adventure_1/$([ "$kind" = f5 ] && echo save_1001 || echo auto_save)/main.txt" &&
    fail "the clock did not run before the $kind save: the new save equals its source"
  eval "LEN_$kind=$us"
  echo "LEN_$kind=$us" >>"$OUT_DIR/timings"
  echo "an undisturbed $kind save takes $us us from its copy folder to the end of its set's write"
done

fails=0
n_old=0; n_copy=0; n_new=0; n_mix=0; n_inside=0
for kind in ${KINDS:-f5 slot}; do
  if [ "$kind" = f5 ]; then target=auto_save; other=save_1001; len=$LEN_f5
  else target=save_1001; other=auto_save; len=$LEN_slot; fi
  old="pristine/profile_1/adventure_1/$target"
  src="pristine/profile_1/adventure_1/$other"
  new="new-$kind"
  for k in $(seq "${FROM:-0}" 19); do
    at=$((len * k / 17))
    prepare "$kind" "$kind-$k" || { echo "$kind $k: FAIL the slot did not load before the kill"; fails=$((fails + 1)); continue; }
    run_clock
    rm -f "$OUT_DIR/ready"
    python3 "$OUT_DIR/watch.py" "$GPID" "$GAME/$target.new" "$at" kill "$OUT_DIR/ready" >"$OUT_DIR/at-$kind-$k" &
    WPID=$!
    watch_ready
    begin_save "$kind" || true
    wait "$WPID" || kill -9 "$GPID" 2>/dev/null
    wait "$GPID" 2>/dev/null
    GPID=""
    # Leftovers of a save under way: a swap folder, the set's mark or a temporary file.
    inside=no
    if [ -n "$(find "$GAME" -maxdepth 1 \( -name '*.new' -o -name '*.old' \) 2>/dev/null)$(find "$GAME/$target" \( -name files.commit -o -name '*.tmp' \) 2>/dev/null)" ]; then inside=yes; fi
    left="$(ls "$GAME" | tr '\n' ' ')"
    # The program again with the target slot as the last used: a stopped save is put right at the
    # start, then the slot is continued; its files are compared afterwards (a whole slot loads
    # without setting anything aside).
    use_slot "$([ "$target" = auto_save ] && echo 1 || echo 1001)"
    start_game "$kind-$k-after"
    if continue_slot; then loaded=loaded; else loaded="NOT LOADED"; fi
    stop_game
    holds="$(python3 - "$GAME/$target" "$OUT_DIR/$old" "$OUT_DIR/$new" "$GAME/$other" "$OUT_DIR/$src" <<'EOF'
import os, sys
slot, old, new, other, other_was = sys.argv[1:6]
src = other_was
def files(root):
    out = {}
    if not os.path.isdir(root):
        return out
    for r, _, fs in os.walk(root):
        for f in fs:
            p = os.path.join(r, f)
            b = open(p, "rb").read()
            if f == "main.txt":
                b = b"".join(l for l in b.splitlines(True) if not l.startswith(b"vp="))
            out[os.path.relpath(p, root)] = b
    return out
s, o, n, c = files(slot), files(old), files(new), files(src)
# The files a save changes: those the reference new save holds other than its source.
changed = sorted(k for k in set(n) | set(c) if n.get(k) != c.get(k))
if s == o:
    what = "old"
elif s == c:
    what = "copy"
elif set(s) == set(n) and all(s[k] != c.get(k) and s[k] != o.get(k) for k in changed) and all(s[k] == n[k] for k in s if k not in changed):
    what = "new"
else:
    keys = sorted(set(s) | set(o) | set(n))
    not_old = [k for k in keys if s.get(k) != o.get(k)]
    stale = [k for k in changed if s.get(k) in (c.get(k), o.get(k))]
    odd = sorted(set(s) ^ set(n))
    what = "MIX (not the old in %s; not yet new: %s; names unlike the new: %s)" % (" ".join(not_old[:4]), " ".join(stale[:4]), " ".join(odd[:4]))
print(what + ("" if files(other) == files(other_was) else " OTHER-CHANGED"))
EOF
)"
    verdict=ok
    case "$holds" in old|copy|new) ;; *) verdict=FAIL ;; esac
    case "$holds" in old|copy|new) eval "n_$holds=\$((n_$holds + 1))" ;; *) n_mix=$((n_mix + 1)) ;; esac
    [ "$inside" = yes ] && n_inside=$((n_inside + 1))
    [ "$loaded" = loaded ] || verdict=FAIL
    [ "$k" = 10 ] && [ "$kind" = f5 ] && echo "  (the game folder right after the kill: $left)"
    echo "$kind $k: $verdict killed $(cat "$OUT_DIR/at-$kind-$k") us after the copy folder (aimed $at); inside the write: $inside; $target holds the $holds save; $loaded"
    [ "$verdict" = ok ] || fails=$((fails + 1))
  done
done
echo "kills inside the write: $n_inside; slots old: $n_old, copy: $n_copy, new: $n_new, mixed: $n_mix"
echo "$fails case(s) failed"
[ "$fails" -eq 0 ]
