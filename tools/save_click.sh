#!/bin/sh
# Saves and loads an adventure with the mouse and the keys on a virtual 1280 x 800 screen, in a fresh
# program folder: a quick start in the fixed world; a journey to an empty cell; Ctrl+S, the save
# dialog's new-slot button, a description typed, OK (slot 1001); F5 (slot 1); the system menu's
# save and quit. Then the program started again: the main menu's adventure, load, the 1001 row,
# load; Ctrl+S and the 1001 row saved over. A screenshot follows each step. The program prints what
# the script needs under OMBRATH_ADV_TRACE (button, item, row and site centres, the party's cell and
# clock after each change, and a state line after each save and load).
# Exit 0 only when the state line after the load equals the one after the first save, and the
# first save's "main.txt" ("vp" aside), "my_pty.txt" and "my_pty_adv.txt" of slot 1001 (kept
# aside) equal those of the last save into it.
# Usage: tools/save_click.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=save_click CLICK_TOOLS="Xvfb xdotool import cmp" CLICK_EXE=game/ombrath
. tools/click_start.sh
printf '[Main]\r\nfull_screen=0\r\n' >"$PROG/config.ini"

. tools/xvfb_session.sh

LOG=""
start_game() {
  LOG="$OUT_DIR/run$1.log"
  ERR="$OUT_DIR/run$1.err"
  # The quests' trace (their finishing and rewards) goes to the error log.
  (cd "$PROG" && OMBRATH_ADV_TRACE=1 OMBRATH_QST_TRACE=1 exec ${GAME_WRAP:-} ./ombrath) >"$LOG" 2>"$ERR" &
  GPID=$!
}
. tools/click_steps.sh
fail() { echo "$1"; shot failed; tail -n 5 "$ERR"; exit 1; }
# The first world tutorial may open over the map: closed with its OK button.
SLOT="$PROG/saves/profile_1/adventure_1/save_1001"
last_state() { grep '^state ' "$LOG" | tail -n 1; }

# 1. Main menu, the adventure popup, its fixed-world submenu, quick start.
start_game 1
wait_for '^menu button Adventure ' || fail "no main menu"
sleep 1
shot main-menu
click_at $(centre "menu button Adventure")
wait_for '^menu item 21 ' || fail "no adventure popup"
sleep 0.5
move_to $(centre "menu item 0")
wait_for '^menu item 12 ' || fail "no fixed-world submenu"
sleep 0.3
click_at $(centre "menu item 12")
wait_for '^party cell .* scene 1$' || fail "no world scene"
sleep 1.5
close_start_windows
shot world
start_line="$(grep '^party cell ' "$LOG" | tail -n 1)"
echo "$start_line"

# 2. A journey to an empty cell: the screen's cell size and origin from two site markers of the
# last printed batch ("site ID type T cell X Y SX SY"), then cells two to four steps away with no
# site within a cell of them, tried in turn until the map takes the click as a journey (water and
# the unexplored refuse it).
set -- $start_line
px=$3; py=$4
# The travel tutorial opens once the clock runs, often after the start's windows were done with.
close_late_windows 90 "the journey" || fail "step 2 (the journey) ran out"
top_speed || fail "step 2 (the journey): a window stayed open"
targets=$(for d in "-3 0" "-2 2" "-3 1" "-2 -2" "0 -3" "3 0" "2 2" "0 3" "-4 0" "4 0" "0 -4" "0 4"; do
  set -- $d
  tx=$((px + $1)); ty=$((py + $2))
  grep '^site ' "$LOG" | awk -v x="$tx" -v y="$ty" '($6 - x) ^ 2 <= 1 && ($7 - y) ^ 2 <= 1 { near = 1 } END { exit near }' || continue
  set -- $(cell_screen "$tx" "$ty")
  [ $# -eq 2 ] && [ "$1" -gt 40 ] && [ "$1" -lt 940 ] && [ "$2" -gt 120 ] && [ "$2" -lt 680 ] && echo "$tx $ty"
done)
[ -n "$targets" ] || fail "step 2 (the journey): no empty cell in view"
set_out=""
ends=$(grep -c '^journey end ' "$LOG")
echo "$targets" >"$OUT_DIR/targets.txt"
while read -r tx ty; do
  # A tutorial may take a click per page: closed until none is shown.
  close_late_windows 90 "a click on the map" || fail "step 2 (the journey) ran out"
  what=$(click_world $(cell_screen "$tx" "$ty")) || fail "step 2 (the journey): $what"
  # The cell the map took (a marker's centre lies above its cell: the estimate may miss by a row).
  set_out=$(grep '^world click ' "$LOG" | tail -n 1 | awk '{print $5, $6}')
  echo "aimed at cell $tx $ty, the map took cell $set_out: $what"
  [ "$what" = journey ] && break
  set_out=""
done <"$OUT_DIR/targets.txt"
[ -n "$set_out" ] || fail "step 2 (the journey): the map refused a journey to each of the cells"
echo "journey to cell $set_out"
wait_journey "$ends" || fail "step 2 (the journey) ran out"
now="$(grep '^party cell ' "$LOG" | tail -n 1)"
shot journey
echo "$now"
echo "$(grep '^journey end ' "$LOG" | tail -n 1)"

# 3. Ctrl+S: the save dialog, its new-slot button, a description, OK: slot 1001. A talk the
# journey opened takes the keys first: it is answered before.
close_late_windows 90 "the save dialog" || fail "step 3 (the save dialog) ran out"
states=$(grep -c '^state ' "$LOG")
xdotool keydown ctrl; sleep 0.3; xdotool key s; sleep 0.3; xdotool keyup ctrl
wait_for '^load button new ' || fail "no save dialog"
sleep 0.8
shot save-dialog
inputs=$(grep -c '^dialog button ok ' "$LOG")
click_at $(centre "load button new")
wait_for '^dialog button ok ' "$inputs" || fail "no description box"
sleep 0.5
xdotool key End
xdotool type --delay 30 "by the road"
sleep 0.3
shot description
click_at $(centre "dialog button ok")
wait_for '^state ' "$states" || fail "no state line after the new slot's save"
sleep 1
shot saved-1001
saved_state="$(last_state)"
echo "saved: $saved_state"
mkdir -p "$OUT_DIR/first_save"
for f in main.txt my_pty.txt my_pty_adv.txt desc.txt; do
  [ -f "$SLOT/$f" ] || fail "slot 1001 has no $f"
  cp "$SLOT/$f" "$OUT_DIR/first_save/"
done

# 4. F5: a quick save into the automatic slot.
close_late_windows 90 "the quick save" || fail "step 4 (the quick save) ran out"
states=$(grep -c '^state ' "$LOG")
xdotool key F5
if wait_for '^state ' "$states"; then echo "quick save: $(last_state)"; else echo "quick save: no state line"; fi
sleep 1
shot quick-save

# 5. The system menu (Escape): save and quit, confirmed.
close_late_windows 90 "the system menu" || fail "step 5 (the system menu) ran out"
items=$(grep -c '^menu item 11 ' "$LOG")
xdotool key Escape
wait_for '^menu item 11 ' "$items" || fail "no system menu"
sleep 0.5
shot system-menu
oks=$(grep -c '^dialog button ok ' "$LOG")
# Under a parallel build a click on the item was seen to leave the menu open with the item lit:
# clicked again, three times at most.
asked=""
for try in 1 2 3; do
  click_at $(centre "menu item 11")
  if wait_for '^dialog button ok ' "$oks" 30; then asked=yes; break; fi
  echo "save and quit: no question after click $try"
done
[ -n "$asked" ] || fail "step 5 (save and quit): no question after three clicks on the item"
sleep 0.5
shot save-quit-question
click_at $(centre "dialog button ok")
t0=$(now_s)
while kill -0 "$GPID" 2>/dev/null; do
  past "$t0" 60 && fail "step 5 (save and quit): the program still ran after 60 s"
  sleep 0.1
done
GPID=""
echo "save and quit: the program ended"

# 6. A new start: the main menu's adventure, load (fixed world), the 1001 row, load.
start_game 2
wait_for '^menu button Adventure ' || fail "no main menu after the restart"
sleep 1
click_at $(centre "menu button Adventure")
wait_for '^menu item 21 ' || fail "no adventure popup"
sleep 0.5
move_to $(centre "menu item 0")
wait_for '^menu item 14 ' || fail "no fixed-world submenu"
sleep 0.3
click_at $(centre "menu item 14")
wait_for '^load row 1 1001 ' || fail "no 1001 row in the load dialog"
sleep 0.8
click_at $(centre "load row 1 1001")
sleep 0.5
shot load-dialog
click_at $(centre "dialog button ok")
wait_for '^state ' || fail "no state line after the load"
wait_for '^party cell .* scene 1$' || fail "no world scene after the load"
# The loaded story may open its windows again (a quest's next stage, a tutorial).
close_start_windows
shot loaded
loaded_state="$(last_state)"
echo "loaded: $loaded_state"

# 7. Ctrl+S: the 1001 row saved over.
close_late_windows 90 "saving over 1001" || fail "step 7 (saving over 1001) ran out"
states=$(grep -c '^state ' "$LOG")
rows=$(grep -c '^load row 1 1001 ' "$LOG")
xdotool keydown ctrl; sleep 0.3; xdotool key s; sleep 0.3; xdotool keyup ctrl
wait_for '^load row 1 1001 ' "$rows" || fail "no 1001 row in the save dialog"
sleep 0.8
click_at $(centre "load row 1 1001")
sleep 0.5
shot save-over-1001
click_at $(centre "dialog button ok")
wait_for '^state ' "$states" || fail "no state line after saving over 1001"
sleep 1
shot saved-over
echo "saved over: $(last_state)"
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""

status=0
if [ "$loaded_state" = "$saved_state" ]; then
  echo "load: the state is the saved one"
else
  echo "load: the state differs from the saved one"; status=1
fi
grep -v '^vp=' "$OUT_DIR/first_save/main.txt" >"$OUT_DIR/first_save/main-novp.txt"
grep -v '^vp=' "$SLOT/main.txt" >"$OUT_DIR/main-novp.txt"
for f in main-novp.txt:"$OUT_DIR/main-novp.txt" my_pty.txt:"$SLOT/my_pty.txt" my_pty_adv.txt:"$SLOT/my_pty_adv.txt" \
  desc.txt:"$SLOT/desc.txt"; do
  kept="$OUT_DIR/first_save/${f%%:*}"
  if cmp -s "$kept" "${f#*:}"; then echo "slot 1001: ${f%%:*} as first saved"; else echo "slot 1001: ${f%%:*} differs"; status=1; fi
done
exit $status
