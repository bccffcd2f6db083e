#!/bin/sh
# Plays a dungeon with the mouse on a virtual 1280 x 800 screen, in a fresh program folder: a quick
# start in the fixed world; a click on the nearest dungeon site's marker (the journey, the entry and
# its confirmation); a click on a shown room a few cells away (the token walks there); clicks on
# rooms toward the nearest room with monsters until it is fought (automatic turns until the result);
# the entry room and out; F5 (the quick save). A screenshot follows each step.
# The program prints what the script needs under OMBRATH_DGN_TRACE (the dungeon sites on the world
# map, each scene change, the shown rooms with index, kind, state and centre after each walk, the
# skill-attempt dialog's buttons, each room battle's result) and OMBRATH_ADV_TRACE (the menus'
# buttons and items, dialogs, the party's cell after each change, each unit's cell at a player turn).
# Exit 0 only when a room battle's result was 2 and the quick save's "locs/1_<site>.txt" holds under
# "dgn_exps" key 1 the fought room's state with 0x4 (explored) and 0x40 (monsters defeated).
# Usage: tools/dungeon_click.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=dungeon_click CLICK_TOOLS="Xvfb xdotool import" CLICK_EXE=game/ombrath
. tools/click_start.sh
printf '[Main]\r\nfull_screen=0\r\n' >"$PROG/config.ini"

. tools/xvfb_session.sh

LOG="$OUT_DIR/run.log"
ERR="$OUT_DIR/run.err"
(cd "$PROG" && OMBRATH_ADV_TRACE=1 OMBRATH_DGN_TRACE=1 exec ${GAME_WRAP:-} ./ombrath) >"$LOG" 2>"$ERR" &
GPID=$!

. tools/click_steps.sh
fail() { echo "$1"; shot failed; tail -n 5 "$ERR"; exit 1; }
count() { grep -c "$1" "$LOG"; }

# Tutorial windows open by themselves (the world, the first battle turn): each one printed so far
# is closed with its OK button.
tuts_closed=0
close_tuts() {
  while [ "$(count '^dialog Tutorial ')" -gt "$tuts_closed" ]; do
    tuts_closed=$((tuts_closed + 1))
    ok="$(grep -A3 '^dialog Tutorial ' "$LOG" | grep '^dialog button ok ' | sed -n "${tuts_closed}p" | awk '{print $4, $5}')"
    [ -n "$ok" ] || break
    sleep 0.5
    shot tutorial
    xdotool mousemove $ok; sleep 0.3; xdotool click 1; sleep 0.5
  done
}

# The last room list: "room I kind K state S cell X Y screen SX SY" lines.
last_rooms() {
  awk '/^dungeon party cell /{b=""; p=$0} /^room /{b=b $0 "\n"} /^rooms end$/{last=b; lp=p} END{printf "%s", last}' "$LOG"
}
last_party() { grep '^dungeon party cell ' "$LOG" | tail -n 1 | awk '{print $4, $5}'; }
# Bit b (a power of two) of a number, in awk; rooms whose centre lies on the visible map (the
# window's bars take the top 80 and the bottom 100 pixels of the screen).
BIT='function bit(v, b) { return int(v / b) % 2 } function seen(x, y) { return x > 80 && x < 1200 && y > 90 && y < 690 }'

# Runs until more than $1 room lists were printed (a walk ended) or the scene is $2: a battle on
# the way gets automatic turns, dialogs that follow it (rewards, level-ups) their OK button, and a
# skill-attempt dialog its close button (the trap or chest is left for another time).
lists=0; answered=0; dialogs=0; skills=0; tried=0
# The last printed centre of a skill-attempt dialog's button ($1: try, rush, close).
skl_btn() {
  awk -v b="$1" '/^skill dialog /{c=""} $1=="skill" && $2=="button" && $3==b {c=$4 " " $5} END{print c}' "$LOG"
}
close_skl() {
  c="$(skl_btn close)"
  if [ -n "$c" ]; then click_at $c; else xdotool key Escape; fi
}
settle() {
  i=0
  while :; do
    close_tuts
    [ "$(count '^rooms end$')" -gt "$1" ] && return 0
    [ -n "${2:-}" ] && [ "$(grep '^scene change ' "$LOG" | tail -n 1)" = "scene change $2" ] && return 0
    kill -0 "$GPID" 2>/dev/null || return 1
    if [ "$(count '^ready$')" -gt "$answered" ]; then
      answered=$(count '^ready$')
      auto="$(centre "tool button auto")"
      if [ -n "$auto" ] && [ "$(count '^battle result ')" -ge "${autos:-0}" ]; then
        autos=$(($(count '^battle result ') + 1))
        sleep 0.5
        shot battle
        echo "automatic turns"
        click_at $auto
      fi
    fi
    if [ "$(count '^skill dialog ')" -gt "$skills" ]; then
      skills=$(count '^skill dialog ')
      sleep 0.8
      last_skl="$(grep '^skill dialog ' "$LOG" | tail -n 1)"
      case "$last_skl" in *shown*) tried=0 ;; esac
      shot skill-attempt
      # A trap: searched once, then rushed past (all members, or the member picker's choice);
      # a chest needs tools and a lockpick the party lacks: tried once, then closed.
      if [ -n "$(skl_btn rush)" ]; then
        click_at $(skl_btn rush)
      elif [ "$tried" = 0 ] && [ -n "$(skl_btn try)" ]; then
        tried=1
        click_at $(skl_btn try)
        sleep 1.5
        # Unchanged after the try: nothing more to do here.
        if [ "$(count '^skill dialog ')" -eq "$skills" ]; then
          shot skill-tried
          close_skl
        fi
      else
        close_skl
      fi
      sleep 0.5
    fi
    if [ "$(count '^dialog button ok ')" -gt "$dialogs" ]; then
      dialogs=$(count '^dialog button ok ')
      if ! tail -n 12 "$LOG" | grep -q '^dialog Tutorial '; then
        sleep 0.8
        shot dialog
        click_at $(centre "dialog button ok")
        sleep 0.5
      fi
    fi
    i=$((i + 1)); [ "$i" -gt 600 ] && return 1
    sleep 0.2
  done
}
# A click on a room's centre, then the walk settled; $1 the screenshot's name, $2 $3 the point.
walk_to() {
  lists=$(count '^rooms end$')
  click_at "$2" "$3"
  settle "$lists" || fail "the walk to $2 $3 did not end"
  sleep 0.5
  shot "$1"
  echo "after $1: party at $(last_party)"
}

# 1. Quick start in the fixed world: the main menu's adventure popup, its fixed-world submenu.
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
close_tuts
shot world
dialogs=$(count '^dialog button ok ')
set -- $(grep '^party cell ' "$LOG" | tail -n 1)
px=$3; py=$4
echo "party at cell $px $py"

# 2. The nearest dungeon site on the screen ("dungeon site ID level L cell X Y screen SX SY"): the
# journey there, the entry and its confirmation, until the dungeon scene shows.
site="$(grep '^dungeon site ' "$LOG" | awk -v x="$px" -v y="$py" '
  { d = ($7 - x) ^ 2 + ($8 - y) ^ 2; print d, $0 }' | sort -n | head -n 1 | cut -d' ' -f2-)"
[ -n "$site" ] || fail "no dungeon site on the world map"
echo "$site"
set -- $site
site_id=$3
# A tutorial may open a moment after the world shows: closed before the click.
sleep 2
close_tuts
move_to ${10} ${11}
sleep 0.5
shot site-marker
xdotool click 1
sleep 2
# A click that a late tutorial took is given again.
if [ "$(grep '^party cell ' "$LOG" | tail -n 1 | awk '{print $3, $4}')" = "$px $py" ]; then
  close_tuts
  click_at ${10} ${11}
fi
settle 0 3 || fail "no dungeon scene"
wait_for '^rooms end$' || fail "no rooms shown"
sleep 1
shot dungeon
echo "in the dungeon at $(last_party)"

# 3. A shown room a few cells away without monsters, not yet explored: the token walks there.
set -- $(last_party)
qx=$1; qy=$2
near="$(last_rooms | awk -v x="$qx" -v y="$qy" "$BIT"'
  bit($4, 2) && !bit($4, 128) && !bit($6, 4) && seen($11, $12) { d = ($8 - x) ^ 2 + ($9 - y) ^ 2; print d, $11, $12 }' |
  sort -n | head -n 1 | cut -d' ' -f2-)"
[ -n "$near" ] || near="$(last_rooms | awk -v x="$qx" -v y="$qy" "$BIT"'
  !bit($6, 4) && seen($11, $12) { d = ($8 - x) ^ 2 + ($9 - y) ^ 2; print d, $11, $12 }' | sort -n | head -n 1 | cut -d' ' -f2-)"
[ -n "$near" ] || fail "no shown room to walk to"
walk_to walked $near
[ "$(last_party)" != "$qx $qy" ] || fail "the token did not move"

# 4. Rooms toward the nearest room with monsters (a shown one, else the nearest unexplored room)
# until a battle's result is printed; the room with monsters is clicked again when the walk stopped
# before it (its monsters found).
for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
  grep -q '^battle result ' "$LOG" && break
  set -- $(last_party)
  qx=$1; qy=$2
  tgt="$(last_rooms | awk -v x="$qx" -v y="$qy" "$BIT"'
    bit($4, 128) && !bit($6, 64) && seen($11, $12) { d = ($8 - x) ^ 2 + ($9 - y) ^ 2; print d, $2, $11, $12 }' |
    sort -n | head -n 1 | cut -d' ' -f2-)"
  [ -n "$tgt" ] || tgt="$(last_rooms | awk -v x="$qx" -v y="$qy" "$BIT"'
    !bit($6, 4) && seen($11, $12) { d = ($8 - x) ^ 2 + ($9 - y) ^ 2; print d, $2, $11, $12 }' | sort -n | head -n 1 | cut -d' ' -f2-)"
  [ -n "$tgt" ] || fail "no room left to walk to"
  set -- $tgt
  echo "walk $step: room $1"
  walk_to "toward-monsters-$step" $2 $3
done
res="$(grep '^battle result ' "$LOG" | head -n 1 | awk '{print $3}')"
[ -n "$res" ] || fail "no room was fought"
echo "battle result $res"
fought="$(last_rooms | awk "$BIT"' bit($4, 128) && bit($6, 64) {print $2}')"
echo "rooms with monsters defeated: $fought"

# 5. The entry room, then a click on it again: out to the world map.
entry="$(last_rooms | awk "$BIT"' bit($4, 8) && seen($11, $12) {print $11, $12; exit}')"
[ -n "$entry" ] || fail "no entry room shown"
set -- $(last_party)
if [ "$(last_rooms | awk -v x="$1" -v y="$2" "$BIT"' bit($4, 8) && $8 == x && $9 == y {print "here"}')" != here ]; then
  walk_to entry $entry
fi
lists=$(count '^rooms end$')
click_at $entry
settle 1000000 1 || fail "the entry did not lead out"
sleep 1.5
shot left-dungeon

# 6. F5: the quick save.
states=$(count '^state ')
xdotool key F5
wait_for '^state ' "$states" || fail "no state line after the quick save"
sleep 1
shot quick-save
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""

file="$(find "$PROG/saves" -path "*/locs/1_$site_id.txt" | head -n 1)"
[ -n "$file" ] || { echo "no locs/1_$site_id.txt in the saves"; exit 1; }
echo "$file:"
cat "$file"
exps="$(tr -d '\r' <"$file" | awk '/^\[dgn_exps\]$/{s=1; next} /^\[/{s=0} s && /^1=/{print substr($0, 3)}')"
status=0
[ "$res" = 2 ] || { echo "the battle's result was $res, not 2"; status=1; }
[ -n "$fought" ] || { echo "no room shows its monsters defeated"; status=1; }
for r in $fought; do
  st="$(echo "$exps" | awk -v i="$r" -F';' '{split($(i + 1), e, ","); print e[1]}')"
  if echo "$st" | awk "$BIT"' { exit !(bit($1, 4) && bit($1, 64)) }'; then
    echo "room $r: state $st in dgn_exps 1 (explored, monsters defeated)"
  else
    echo "room $r: state '$st' in dgn_exps 1 lacks 0x4 or 0x40"; status=1
  fi
done
echo "screenshots in $OUT_DIR"
exit $status
