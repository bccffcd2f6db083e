#!/bin/sh
# Enters a resource site's level with the mouse on a virtual 1280 x 800 screen, in a fresh program
# folder with the "debug" setting on: a quick start in the fixed world; the foot bar's debug button
# and its menu give the party 10,000 gold and 100 reputation (a permit costs more than the quick
# start's purse); a click on the nearest resource site's marker, the journey there, its guards
# fought with automatic turns when monsters hold it, the permit bought with the question's OK, then
# the marker clicked again: the site's level (the local map) opens. A screenshot follows each step. The program prints what the script needs under
# OMBRATH_ADV_TRACE (button, item and site centres, dialogs, the party's cell and scene after each
# change, the party's cell and level on the local map, a battle's player turns) and OMBRATH_DGN_TRACE
# (each scene change).
# Exit 0 only when the local map scene shows with the party on a site level ("local party ... level
# L field 0" with L not 0) and a quick save (F5) made there printed its state line.
# Usage: tools/site_click.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed);
# SITE_LO and SITE_HI the range of site types taken (default 22 to 37), SKIP_LO and SKIP_HI a range
# left out (default the mines, 30 to 33; 0 and -1 leave nothing out).
set -u
SITE_LO=${SITE_LO:-22} SITE_HI=${SITE_HI:-37} SKIP_LO=${SKIP_LO:-30} SKIP_HI=${SKIP_HI:-33}
cd "$(dirname "$0")/.."
CLICK_NAME=site_click CLICK_TOOLS="Xvfb xdotool import" CLICK_EXE=game/ombrath
. tools/click_start.sh
# Tutorials off: this script is about the site, and their pages would take its clicks.
printf '[Main]\r\nfull_screen=0\r\ntuts_on=0\r\ndebug=1\r\n' >"$PROG/config.ini"

. tools/xvfb_session.sh

LOG="$OUT_DIR/run.log"
ERR="$OUT_DIR/run.err"
(cd "$PROG" && OMBRATH_ADV_TRACE=1 OMBRATH_DGN_TRACE=1 exec ${GAME_WRAP:-} ./ombrath) >"$LOG" 2>"$ERR" &
GPID=$!

. tools/click_steps.sh
fail() { echo "$1"; shot failed; tail -n 5 "$ERR"; exit 1; }
count() { grep -c "$1" "$LOG"; }

# Foot bar button of the debug menu, and the menu's values: 10,000 gold, 100 reputation.
DBG_BUTTON=31243
DBG_GOLD_10K=7
DBG_REP_100=27

# 1. Quick start in the fixed world; the story's first windows closed.
wait_for '^menu button Adventure ' || fail "step 1 (the main menu): not shown"
sleep 1
shot main-menu
click_at $(centre "menu button Adventure")
wait_for '^menu item 21 ' || fail "step 1 (the adventure popup): not shown"
sleep 0.5
move_to $(centre "menu item 0")
wait_for '^menu item 12 ' || fail "step 1 (the fixed-world submenu): not shown"
sleep 0.3
click_at $(centre "menu item 12")
wait_for '^party cell .* scene 1$' || fail "step 1 (the quick start): no world scene"
sleep 1.5
close_start_windows
shot world
set -- $(grep '^party cell ' "$LOG" | tail -n 1)
px=$3; py=$4
echo "party at cell $px $py"

# 2. The debug menu, twice: the gold, then the reputation. Each pick is waited for by the menu's
# closing ("modal none" is not printed for a popup: the item's line of the next opening counts).
for value in $DBG_GOLD_10K $DBG_REP_100; do
  close_late_windows 90 "the debug menu" || fail "step 2 (the debug menu): a window stayed open"
  button="$(grep "^scene 1 button $DBG_BUTTON " "$LOG" | tail -n 1 | awk '{print $5, $6}')"
  [ -n "$button" ] || fail "step 2 (the debug menu): no debug button on the foot bar"
  items=$(count "^menu item $value ")
  click_at $button
  wait_for "^menu item $value " "$items" 30 || fail "step 2 (the debug menu): no item $value after the button's click"
  sleep 0.5
  shot "debug-menu-$value"
  click_at $(centre "menu item $value")
  sleep 1
done

# 3. The nearest resource site of the types asked for (by default 22 to 37 but the mines 30 to 33,
# whose levels were the only ones with templates once) on the screen: the journey there; on arrival the
# permit's question is answered with OK; the marker clicked again enters the site, its level
# choice (if any) taking the first line. Each round looks at what is shown: a battle's first player
# turn switches automatic turns on, a talk or story window is closed, another dialog answered with
# OK (the guards attacked, the permit bought, the rewards taken), a paused journey goes on; the map
# standing still with nothing open for 3 s gets a click on the marker. A click the map did not take
# ("off-map": a quest notice lies over the marker) is tried next at another point of the marker. Bounded by 600 s: at a few frames a second
# under a parallel build a journey of six cells takes minutes.
nearest_site() {
  grep '^site ' "$LOG" | awk -v x="$px" -v y="$py" -v lo="$SITE_LO" -v hi="$SITE_HI" -v skip_lo="$SKIP_LO" -v skip_hi="$SKIP_HI" '
  $4 >= lo && $4 <= hi && !($4 >= skip_lo && $4 <= skip_hi) { d = ($6 - x) ^ 2 + ($7 - y) ^ 2; print d, $2, $4, $6, $7 }' | sort -n | head -n 1 | cut -d' ' -f2-
}
site="$(nearest_site)"
# None of those types on the screen: the view is scrolled by the arrow keys, held a moment each, in
# a widening walk round the party until one is traced.
for key in Down Down Down Right Right Right Up Up Up Up Up Up Left Left Left Left Left Left Down Down Down Down Down Down Down Down Down; do
  [ -n "$site" ] && break
  xdotool keydown "$key"; sleep 0.4; xdotool keyup "$key"; sleep 0.6
  site="$(nearest_site)"
done
[ -n "$site" ] || fail "step 3 (the resource site): no resource site's marker traced on the world map"
set -- $site
site_id=$1; site_x=$3; site_y=$4
echo "resource site $site_id, type $2, at cell $site_x $site_y"
top_speed || fail "step 3 (the resource site): a window stayed open"
# The marker's last printed centre moved by offset $1 of: the centre, 10 pixels up, down, left, right.
marker() {
  grep "^site $site_id " "$LOG" | tail -n 1 | awk -v o="$1" '{
    dx = o == 3 ? -10 : o == 4 ? 10 : 0; dy = o == 1 ? -10 : o == 2 ? 10 : 0; print $(NF-1) + dx, $NF + dy }'
}
offset=0
locals=$(count ' scene 2$')
answered=$(grep -c -E '^dialog .* centre ' "$LOG")
idle_t=""; paused_t=""; clicks=0; oks=0
t0=$(now_s)
while [ "$(count ' scene 2$')" -le "$locals" ]; do
  kill -0 "$GPID" 2>/dev/null || fail "step 3 (the resource site): the program ended"
  past "$t0" 600 && fail "step 3 (the resource site): no local map in 600 s after $clicks clicks on the marker and $oks answers"
  top_at=$(grep -n -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)
  if battle_step; then
    # The guards fought with automatic turns.
    idle_t=""
  elif [ "$(count '^talk open')" -gt "$(count '^talk closed')" ] || echo "$top_at" | grep -q -E ":$STORY_WINDOW"; then
    idle_t=""
    close_late_windows 90 "the resource site" || fail "step 3 (the resource site): a window stayed open"
  elif echo "$top_at" | grep -q ':dialog ' && [ "$(grep -c -E '^dialog .* centre ' "$LOG")" -gt "$answered" ]; then
    # A question (the permit's price, the level): its OK, else its first choice.
    idle_t=""
    sleep 0.8
    at=${top_at%%:*}
    btns="$(sed -n "$((at + 1)),\$p" "$LOG" | sed '/^dialog button /!Q')"
    ok="$(echo "$btns" | awk '$3 == "ok" || $3 == "std0" {print $4, $5; exit}')"
    shot "question-$((oks + 1))"
    answered=$(grep -c -E '^dialog .* centre ' "$LOG")
    if [ -n "$ok" ]; then click_at $ok; else xdotool key Return; fi
    oks=$((oks + 1))
    echo "a question answered: $(echo "$top_at" | cut -d: -f2- | cut -c1-60)"
    sleep 1
  elif grep '^journey ' "$LOG" | tail -n 1 | grep -q '^journey on '; then
    idle_t=""; paused_t=""
  elif grep '^journey ' "$LOG" | tail -n 1 | grep -q '^journey paused '; then
    idle_t=""
    if [ -z "$paused_t" ]; then paused_t=$(now_s); elif past "$paused_t" 3; then
      echo "the journey paused: the clock goes on"; xdotool key space; paused_t=""
    fi
  elif [ "$(grep '^scene change ' "$LOG" | tail -n 1)" != "scene change 1" ]; then
    # Not on the world map (the guards' battle loads or ends): no click on the marker.
    idle_t=""
  elif [ -z "$idle_t" ]; then
    idle_t=$(now_s)
  elif past "$idle_t" 3; then
    idle_t=""
    clicks=$((clicks + 1))
    # A click that reached no map (a battle opened at that moment) is no failure: the next round
    # looks again, within the step's bound.
    what=$(click_world $(marker "$offset") 30) || what="lost ($what)"
    echo "click $clicks on the site's marker: $what"
    [ "$what" = off-map ] && offset=$(((offset + 1) % 5))
    sleep 1
    shot "site-marker-$clicks"
  fi
  sleep 0.5
done
wait_for '^local party ' 0 60 || fail "step 3 (the resource site): the local map printed no party line in 60 s"
sleep 1.5
shot site-level
line="$(grep '^local party ' "$LOG" | tail -n 1)"
echo "$line"

# 4. F5 on the site's level: the quick save.
close_late_windows 90 "the quick save" || fail "step 4 (the quick save): a window stayed open"
states=$(count '^state ')
xdotool key F5
wait_for '^state ' "$states" || fail "step 4 (the quick save): no state line"
sleep 1
shot quick-save
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""

status=0
set -- $line
# "local party X Y level L field F ...": L is the sixth word, F the eighth.
if [ "$6" != 0 ] && [ "$8" = 0 ]; then
  echo "site level: the party on level $6 of site $site_id"
else
  echo "site level: unexpected local party line"; status=1
fi
echo "screenshots in $OUT_DIR"
exit $status
