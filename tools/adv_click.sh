#!/bin/sh
# Plays the road into an adventure with the mouse on a virtual 1280 x 800 screen, in a fresh program
# folder: the main menu's adventure button; a new adventure in the fixed world (the set-up dialog
# and the house rules confirmed, then the character manager: four characters checked, then
# cancelled); a quick start in the fixed world, which puts the party on the world map; a click on
# the marker of a town a few cells away, the journey there (a band met on the road is left, as
# tools/click_steps.sh answers meetings, and fought with automatic turns once the party fled twice:
# a band may catch it up again at once, all the way) and the town scene, then Escape back to the world; then,
# in the program started again, a quick start in the generated world (the world made on its screen,
# the party beside a village). A screenshot follows each step. The program prints what the script needs
# under OMBRATH_ADV_TRACE (button, item and site centres with the sites' cells, the party's cell,
# pixel position, day and seconds after each change).
# Exit 0 only when the fixed world's quick start shows the world scene with the party at cell 116,
# 28 on day 1 at 08:00, the journey made the clock grow, moved the party to another cell and opened
# the town scene, and the generated world's quick start shows the world scene on day 1 at 08:00.
# Usage: tools/adv_click.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed);
# ADV_GEN_ONLY=1 runs only the generated world's quick start.
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=adv_click CLICK_TOOLS="Xvfb xdotool import" CLICK_EXE=game/ombrath
. tools/click_start.sh
printf '[Main]\r\nfull_screen=0\r\n' >"$PROG/config.ini"

. tools/xvfb_session.sh

LOG="$OUT_DIR/run.log"
start_game() {
  (cd "$PROG" && OMBRATH_ADV_TRACE=1 exec ${GAME_WRAP:-} ./ombrath) >"$LOG" 2>"$OUT_DIR/run.err" &
  GPID=$!
}
start_game

. tools/click_steps.sh
MEET_FIGHT_AFTER=${MEET_FIGHT_AFTER:-2}
fail() { echo "$1"; cat "$OUT_DIR/run.err"; exit 1; }

# Opens the adventure popup and its fixed-world submenu (the last top-level item without a value),
# then clicks the submenu item of that value: 12 quick start, 13 new adventure.
fixed_world_item() {
  top=$(grep -c '^menu item 21 ' "$LOG")
  sub=$(grep -c "^menu item $1 " "$LOG")
  click_at $(centre "menu button Adventure")
  wait_for '^menu item 21 ' "$top" || fail "no adventure popup"
  sleep 0.5
  shot "popup-$1"
  move_to $(centre "menu item 0")
  wait_for "^menu item $1 " "$sub" || fail "no fixed-world submenu"
  sleep 0.3
  shot "submenu-$1"
  helps=$(grep -c '^dialog Help ' "$LOG")
  click_at $(centre "menu item $1")
}
# Confirms the dialog that shows next, after more than $1 OK buttons were printed ($2 names the
# screenshot). A dialog's help, shown over it the first time it opens, is closed first.
helps=0
confirm_dialog() {
  wait_for '^dialog \(Help \|button ok \)' "$(($1 + helps))" || fail "no dialog for $2"
  sleep 0.8
  if [ "$(grep -c '^dialog Help ' "$LOG")" -gt "$helps" ]; then
    shot "$2-help"
    click_at $(centre "dialog button close")
    wait_for '^dialog button ok ' "$1" || fail "no dialog for $2 after its help"
    sleep 0.8
  fi
  shot "$2"
  helps=$(grep -c '^dialog Help ' "$LOG")
  click_at $(centre "dialog button ok")
  sleep 0.5
}

# Halts the journey under way with Space (the clock's key) and says in HALT how it stood: "halted"
# on the way, or "arrived" when it reached its end first (on a loaded machine a frame may carry the
# party far), then back on the world map. A meeting or battle on the way is answered first (its
# window took the key), and Space is pressed again while the party still goes on. False, with the
# reason in HALT, after 90 s. (Not run in a subshell: the meeting and battle steps keep counts.)
halt_journey() {
  _ht0=$(now_s)
  _key_t=""; _key_at=""
  while ! past "$_ht0" 90; do
    if window_open || battle_step; then
      close_late_windows 90 "the halt" || { HALT="a window stayed open"; return 1; }
      _key_t=""
    fi
    case "$(grep '^journey ' "$LOG" | tail -n 1)" in
      "journey paused "*) HALT=halted; return 0 ;;
      "journey end "*)
        # A site reached is entered (its scene's line follows within a frame or two): left again
        # for the world map.
        sleep 1.5
        if ! grep '^party cell ' "$LOG" | tail -n 1 | grep -q ' scene 1$'; then
          _w=$(grep -c ' scene 1$' "$LOG")
          xdotool key Escape
          wait_for ' scene 1$' "$_w" 30 || { HALT="arrived, and Escape did not leave the site"; return 1; }
        fi
        HALT=arrived; return 0 ;;
    esac
    # Under way: the key, and again only while the party still moves two seconds after the last
    # one (a key the game took stops the clock; a second one would start it again).
    _now=$(grep '^party cell ' "$LOG" | tail -n 1)
    if [ -z "$_key_t" ] || { past "$_key_t" 3 && [ "$_now" != "$_key_at" ]; }; then
      xdotool key space
      _key_t=$(now_s)
      sleep 2
      _key_at=$(grep '^party cell ' "$LOG" | tail -n 1)
    fi
    sleep 0.2
  done
  HALT="the party still goes on after 90 s"
  return 1
}

status=0
if [ -n "${ADV_GEN_ONLY:-}" ]; then
  # Only step 5 (tools/idle_cpu.sh screens measures the generated world apart from the fixed one).
  kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
else
# 1. Main menu.
wait_for '^menu button Adventure ' || fail "no main menu"
sleep 1
shot main-menu
idle_probe "main menu"

# 2. A new adventure in the fixed world: the set-up dialog, the house rules, then the character
# manager with four characters checked; cancelled, the main menu stays.
fixed_world_item 13
confirm_dialog 0 setup-dialog
confirm_dialog 1 house-rules
wait_for '^pc row 3 ' || fail "no character manager"
sleep 0.8
for i in 0 1 2 3; do click_at $(centre "pc row $i"); sleep 0.2; done
sleep 0.5
shot character-manager
click_at $(centre "dialog button cancel")
sleep 1

# 3. Quick start in the fixed world: the party on the world map.
fixed_world_item 12
wait_for '^party cell .* scene 1$' || fail "no world scene"
sleep 1.5
# The story's first windows and the world's first tutorial open over it.
close_start_windows
shot world
# The quick start's own line: on a loaded machine the clock has run on by the time its windows are
# closed.
start_line="$(grep '^party cell .* scene 1$' "$LOG" | head -n 1)"
echo "$start_line"
if [ -n "${IDLE_PROBE:-}" ]; then
  # At rest: the clock stopped with the pause button (a talk's answer may have started it).
  click_at $(centre "scene 1 button 31248")
  sleep 1
  idle_probe "fixed world"
fi

# 4. A town's marker a few cells away ("site ID type 1..3 cell X Y SX SY"): the party travels there
# and the town scene opens ("scene 4" in the party's line); Escape leaves it. The first quest leads
# to that town: on arrival the quest takes the arrival over and shows its speech bubble over the
# party ("party tip shown"), which a click takes down; the town is entered with the next click.
set -- $start_line
sx=$3; sy=$4; sday=$9; ssecs=${11}
town=$(grep '^site ' "$LOG" | awk -v x="$sx" -v y="$sy" '
  $4 >= 1 && $4 <= 3 { d = ($6 - x) * ($6 - x) + ($7 - y) * ($7 - y); if (d >= 4 && d <= 100) print d, $0 }' |
  sort -n | head -n 1 | cut -d' ' -f2-)
[ -n "$town" ] || fail "no town marker a few cells away"
echo "travel to: $town"
towns=$(grep -c ' scene 4$' "$LOG")
# The quest's talk or a window that stopped the party on the way is closed, the quest's bubble on
# arrival shot and clicked away, and the town clicked again.
tips=$(grep -c '^party tip shown$' "$LOG")
# The town's marker where the view shows it now (the view follows the party), left of the quest's
# mark that its centre holds once the quest leads there.
town_at() { grep "^site $(echo "$town" | awk '{print $2}') " "$LOG" | tail -n 1 | awk '{print $(NF-1) - 40, $NF}'; }
arrived() { [ "$(grep -c ' scene 4$\|^party tip shown$' "$LOG")" -gt "$((towns + tips))" ]; }
top_speed || fail "step 4 (the journey to the town): a window stayed open"
# The story's talk on the road opens once the clock runs, often after the start's windows.
close_late_windows 90 "the click on the town" || fail "step 4 (the journey to the town): a window stayed open"
ends=$(grep -c '^journey end ' "$LOG")
what=$(click_world $(grep "^site $(echo "$town" | awk '{print $2}') " "$LOG" | tail -n 1 | awk '{print $(NF-1), $NF}')) ||
  fail "step 4 (the journey to the town): $what"
echo "the town's marker: $what"
sleep 1.5
shot travel
# Each try waits for the journey's end (windows on the way closed), then up to 30 s for the town
# or the quest's bubble; a journey that ended elsewhere is taken up with a click on the marker.
for try in 1 2 3 4 5 6 7 8; do
  if [ "$what" = journey ]; then
    wait_journey "$ends" || fail "step 4 (the journey to the town), try $try ran out"
  fi
  t0=$(now_s)
  until arrived || past "$t0" 30; do
    window_open && { close_late_windows 60 "the town" || fail "step 4 (the town): a window stayed open"; }
    sleep 0.5
  done
  [ "$(grep -c ' scene 4$' "$LOG")" -gt "$towns" ] && break
  if [ "$(grep -c '^party tip shown$' "$LOG")" -gt "$tips" ]; then
    tips=$(grep -c '^party tip shown$' "$LOG")
    sleep 1
    shot quest-bubble
    # Counted before the click: a game that took it at once hid the bubble before a count after it.
    hidden=$(grep -c '^party tip hidden$' "$LOG")
    # The click that hides the bubble goes on to the map: made on the town's marker, not wherever
    # the pointer was left (after a battle's window, once on a dungeon that the party then entered).
    click_at $(town_at)
    wait_for '^party tip hidden$' "$hidden" 30 || echo "the quest's bubble: still shown after 30 s"
    sleep 2
    [ "$(grep -c ' scene 4$' "$LOG")" -gt "$towns" ] && break
  fi
  close_late_windows 60 "the town's marker" || fail "step 4 (the town): a window stayed open"
  ends=$(grep -c '^journey end ' "$LOG")
  # A window that opened after the check takes the click: closed on the next try.
  what=$(click_world $(town_at)) || what="lost ($what)"
  echo "the town's marker, try $try: $what"
done
town_ok=0
first_click=""
if [ "$(grep -c ' scene 4$' "$LOG")" -gt "$towns" ]; then
  town_ok=1
  sleep 1
  shot town
  idle_probe "town"
  arrive_line="$(grep ' scene 4$' "$LOG" | tail -n 1)"
  # Counted before the key: a game that left at once printed its line before a count after it.
  worlds=$(grep -c ' scene 1$' "$LOG")
  xdotool key Escape
  wait_for ' scene 1$' "$worlds" 60 || fail "Escape did not leave the town"
  sleep 1.5
  shot left-town
  # The slowest speed: a near site must not be reached before the step halts the journey.
  xdotool key 1
  sleep 0.5
  # One click on a site right after leaving the town, and one after the system menu was opened and
  # closed: each starts the journey (the party's pixel position changes).
  first_click=ok
  left=$(echo "$arrive_line" | awk '{print $3, $4}')
  for after in "leaving the town" "closing the system menu"; do
    if [ "$after" = "closing the system menu" ]; then
      # A band met on the way may have started a battle or asked its question since the halt: the
      # Escape would go to that window, so each is answered first, and the key pressed again when
      # one opened in between.
      items=$(grep -c '^menu item 11 ' "$LOG")
      for again in 1 2 3; do
        close_late_windows 90 "the system menu" || fail "a window before the system menu stayed open"
        xdotool key Escape
        wait_for '^menu item 11 ' "$items" 20 >/dev/null && break
        [ "$again" = 3 ] && fail "no system menu"
        echo "the system menu: no menu after Escape, a window is answered and the key pressed again"
      done
      sleep 0.8
      shot system-menu
      xdotool key Escape
      sleep 1.5
    fi
    # The nearest other site marker on the screen, at its last printed centre. A site's picture
    # covers the cells above its anchor, and a click on a site that covers the party's cell enters
    # it: a site whose anchor lies up to four rows below the party and two columns beside it is
    # not taken.
    # The journey that Space halts goes to a site at least five cells away where the screen shows
    # one, so that it is still under way when the key comes.
    far=4
    [ "$after" = "leaving the town" ] && far=25
    set -- $(grep '^site ' "$LOG" | awk -v c="$left" -v far="$far" '
      { split(c, p, " "); dx = $6 - p[1]; dy = $7 - p[2]
        if (!(dx >= -2 && dx <= 2 && dy >= 0 && dy <= 4)) { d[$2] = dx ^ 2 + dy ^ 2; at[$2] = $8 " " $9 } }
      END { for (i in d) if (d[i] >= 4 && (b == "" || (d[b] < far && d[i] > d[b]) || (d[i] >= far && d[i] < d[b]))) b = i
            if (b != "") print b, at[b] }')
    [ $# -eq 3 ] || fail "no other site marker on the screen after $after"
    echo "one click on site $1 after $after"
    ons=$(grep -c '^journey on ' "$LOG")
    # A window that opened just before the click (a band met while the clock runs) takes it: no
    # lost click of the map, so the window is answered and the one click made again, at most
    # twice.
    for again in 0 1 2; do
      if window_open; then
        close_late_windows 90 "the click after $after" || fail "a window after $after stayed open"
        set -- $1 $(grep "^site $1 " "$LOG" | tail -n 1 | awk '{print $(NF-1), $NF}')
      fi
      wins=$(grep -c -E '^dialog .* centre |^talk open' "$LOG")
      what=$(click_world $2 $3 30) && break
      { window_open || [ "$(grep -c -E '^dialog .* centre |^talk open' "$LOG")" -gt "$wins" ]; } || break
      echo "a window took the click after $after: it is answered and the click made again"
    done
    # The journey to be halted is shot after the halt: on a loaded machine a screenshot takes
    # seconds, and the party arrived meanwhile.
    if [ "$after" != "leaving the town" ] || [ "$what" != journey ]; then
      sleep 1
      shot "first-click-$(echo "$after" | tr ' ' '-')"
    fi
    # The map took the click as a journey, and the party set out.
    if [ "$what" = journey ] && wait_for '^journey on ' "$ons" 60 >/dev/null; then
      echo "the journey started after $after"
      # Halted at once (Space stops the clock), or, where it arrived before the key, taken back to
      # the world map: a site reached is entered, and the next case needs the map.
      if [ "$after" = "leaving the town" ]; then
        halt_journey || fail "Space did not halt the journey ($HALT)"
        echo "the journey: $HALT"
        shot first-click-leaving-the-town
        # The next site is the one nearest to where the party stopped.
        left=$(grep '^journey \(paused\|end\) ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
        sleep 1
      fi
    else
      echo "one click after $after: $what"; first_click=lost
    fi
  done
else
  shot no-town
  arrive_line="$(grep '^party cell ' "$LOG" | tail -n 1)"
fi
echo "$arrive_line"

kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
case "$start_line" in
  "party cell 116 28 px 3728 912 day 1 secs 28800 scene 1") echo "quick start: the party at cell 116, 28 on day 1, 08:00" ;;
  *) echo "quick start: unexpected party line"; exit 1 ;;
esac
set -- $arrive_line
if [ "$9" -gt "$sday" ] || { [ "$9" -eq "$sday" ] && [ "${11}" -gt "$ssecs" ]; }; then
  echo "journey: the clock grew to day $9, ${11} s"
else
  echo "journey: the clock did not grow"; status=1
fi
if [ "$3 $4" != "$sx $sy" ]; then echo "journey: the party moved to cell $3, $4"; else echo "journey: the party did not move"; status=1; fi
if [ "$town_ok" = 1 ]; then echo "journey: the town scene opened"; else echo "journey: no town scene"; status=1; fi
[ "$first_click" = ok ] || { echo "a first click was lost"; status=1; }
fi

# 5. The program again: a quick start in the generated world (the adventure popup's own item 22),
# shot while the world is made and once the party stands on it.
mv "$LOG" "$OUT_DIR/run-fixed.log"
start_game
wait_for '^menu button Adventure ' || fail "no main menu"
sleep 1
top=$(grep -c '^menu item 21 ' "$LOG")
click_at $(centre "menu button Adventure")
wait_for '^menu item 22 ' "$top" || fail "no adventure popup"
sleep 0.5
click_at $(centre "menu item 22")
sleep 1.5
shot making-the-world
# Making the world takes a while on a loaded machine.
wait_for '^party cell .* scene 1$' 0 300 || fail "step 5 (the generated world): no world scene in 300 s"
sleep 1.5
if grep -q '^dialog Tutorial ' "$LOG"; then
  shot gen-world-tutorial
  click_at $(grep -A3 '^dialog Tutorial ' "$LOG" | grep '^dialog button ok ' | tail -n 1 | awk '{print $4, $5}')
  sleep 1
fi
shot gen-world
gen_line="$(grep '^party cell ' "$LOG" | tail -n 1)"
echo "$gen_line"
idle_probe "generated world"
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
case "$gen_line" in
  "party cell "*" day 1 secs 28800 scene 1") echo "generated quick start: the party on the new world on day 1, 08:00" ;;
  *) echo "generated quick start: unexpected party line"; status=1 ;;
esac
exit $status
