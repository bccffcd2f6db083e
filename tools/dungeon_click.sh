#!/bin/sh
# Plays a dungeon with the mouse on a virtual 1280 x 800 screen, in a fresh program folder: a quick
# start in the fixed world; a click on the nearest dungeon site's marker (the journey, the entry and
# its confirmation; a band met on the road is left); a click on a shown room a few cells away (the
# token walks there); clicks on rooms toward the nearest room with monsters until it is fought
# (automatic turns until the result); the entry room and out; F5 (the quick save). A room that lies
# off the screen or under a bar is brought into view by dragging the map. A screenshot follows each
# step.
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
count() { if [ "$1" = -E ]; then grep -c -E "$2" "$LOG"; else grep -c "$1" "$LOG"; fi; }

# Windows that open by themselves on the way (tutorials, the story's quest windows and talks, the
# dungeon's confirmation, rewards and level-ups after a fight, the rush's question or member
# picker): each new one is answered once it is the window shown: OK when it has one, else its
# cancel (a quest window's Close); a talk takes its first answer. The skill-attempt dialog is left
# to settle.
dialogs=0
answer_dialogs() {
  nd=$(count -E '^dialog .* centre ')
  # On the world map away from the dungeon's cell a question is a meeting on the road, which the
  # party on its way leaves (tools/click_steps.sh); on that cell it is the entry's own question.
  if [ "$nd" -gt "$dialogs" ] && [ "$(grep '^scene change ' "$LOG" | tail -n 1)" = "scene change 1" ] &&
    [ "$(grep '^party cell ' "$LOG" | tail -n 1 | awk '{print $3, $4}')" != "${site_cell:-}" ] && answer_meeting; then
    # Counted before the click: the flight's outcome that the answer opens is a new window.
    dialogs=$nd
    return 0
  fi
  if [ "$nd" -gt "$dialogs" ]; then
    top_at=$(grep -n -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)
    case "$top_at" in *"modal none"*) dialogs=$nd; return 0 ;; esac
    at=${top_at%%:*}
    # The attempt dialog prints "skill dialog shown" in the same frame as its own dialog line.
    skl_at=$(grep -n '^skill dialog shown' "$LOG" | tail -n 1 | cut -d: -f1)
    # Its dialog line is the one nearest to that line; a dialog the attempt opened comes later.
    near=""
    [ -n "$skl_at" ] && near=$(grep -n -E '^dialog .* centre ' "$LOG" | cut -d: -f1 |
      awk -v s="$skl_at" '{d = $1 - s; if (d < 0) d = -d; if (b == "" || d < bd) {b = $1; bd = d}} END{print b}')
    if [ -n "$near" ] && [ "$near" = "$at" ] && [ $((at - skl_at)) -le 12 ] && [ $((skl_at - at)) -le 12 ]; then
      dialogs=$nd
      return 0
    fi
    sleep 0.5
    btns="$(sed -n "$at,\$p" "$LOG" | sed -n '2,12p' | sed '/^dialog button /!Q')"
    ok="$(echo "$btns" | awk '$3 == "ok" {print $4, $5; exit}')"
    [ -n "$ok" ] || ok="$(echo "$btns" | awk '$3 == "cancel" {print $4, $5; exit}')"
    dialogs=$nd
    [ -n "$ok" ] || return 0
    shot dialog
    click_at $ok
    sleep 0.5
  elif [ "$(count '^talk open')" -gt "$(count '^talk closed')" ]; then
    # The story's first talk leaves by its third answer; a key the talk did not take (an answer
    # already given stays grey) is followed by the next of 3, 4, 1, 2.
    sleep 1
    shot talk
    talk_keys="${talk_keys#? } ${talk_keys%% *}"
    xdotool key "${talk_keys%% *}"
    sleep 1
  fi
}
talk_keys="2 3 4 1"

# The last room list: "room I kind K state S cell X Y screen SX SY" lines.
last_rooms() {
  awk '/^dungeon party cell /{b=""} /^room /{b=b $0 "\n"} /^rooms end$/{last=b} END{printf "%s", last}' "$LOG"
}
last_party() { grep '^dungeon party cell ' "$LOG" | tail -n 1 | awk '{print $4, $5}'; }
# The map's part of the screen ("dungeon view LEFT TOP RIGHT BOTTOM"): a room centred outside it
# lies under a bar and is not clicked.
last_view() { grep '^dungeon view ' "$LOG" | tail -n 1 | awk '{print $3, $4, $5, $6}'; }
# Bit b (a power of two) of a number, in awk.
BIT='function bit(v, b) { return int(v / b) % 2 }'
# The view dragged since the last room list was printed, in screen pixels: until the next list the
# rooms' printed centres lie moved by it.
drag_dx=0; drag_dy=0; drag_list=-1
# The rooms of the last list with their centres where the screen shows them now.
shown_rooms() {
  if [ "$drag_list" = "$(count '^rooms end$')" ]; then
    last_rooms | awk -v dx="$drag_dx" -v dy="$drag_dy" '{ $11 += dx; $12 += dy; print }'
  else
    last_rooms
  fi
}
# Where to click next, as "TARGET INDEX SX SY": the target room of the last list ($1 monsters: the
# nearest shown room with monsters not defeated, else the nearest unexplored room, else the nearest
# unexplored corridor; $1 entry: the entry room), then the room clicked on the way there: the target
# itself when its centre lies on the map's part of the screen (a margin of 8 pixels; a room under a
# bar is not clicked), else the shown room there nearest to the target on the screen, not the
# party's own and not one of the indices in $2 (rooms whose click led nowhere). Empty when there is
# none. With $3 set to "target", only the target as "TARGET SX SY SEEN" (SEEN 1 when its centre lies
# on the map's part of the screen).
aim() {
  { last_view | sed 's/^/view /'; last_party | sed 's/^/party /'; shown_rooms; } |
    awk -v mode="$1" -v skip=" ${2:-} " -v only="${3:-}" "$BIT"'
    # The mini-map and the quest tracker float over the top right corner of the view (about 265 x 250
    # window pixels): a room under them is not clickable there.
    function seen(i) { return sx[i] > L + 8 && sx[i] < R - 8 && sy[i] > T + 8 && sy[i] < B - 8 &&
                              !(sx[i] > R - 265 && sy[i] < T + 250) }
    function d2(i, x, y) { return (cx[i] - x) ^ 2 + (cy[i] - y) ^ 2 }
    # On the screen: a glimpsed room shows away from its anchor cell.
    function s2(i, j) { return (sx[i] - sx[j]) ^ 2 + (sy[i] - sy[j]) ^ 2 }
    $1 == "view" { L = $2; T = $3; R = $4; B = $5; next }
    $1 == "party" { px = $2; py = $3; next }
    $1 == "room" { n++; id[n] = $2; k[n] = $4; s[n] = $6; cx[n] = $8; cy[n] = $9; sx[n] = $11; sy[n] = $12 }
    END {
      t = 0
      for (pass = 1; pass <= 3 && t == 0; pass++)
        for (i = 1; i <= n; i++) {
          # A room left out (its clicks left the party where it was) is no target either: aimed
          # at, the walk would only wander between the shown rooms nearest to it.
          if (cx[i] == px && cy[i] == py || index(skip, " " id[i] " ") > 0) continue
          if (mode == "entry") ok = pass == 1 && bit(k[i], 8)
          else if (pass == 1) ok = bit(k[i], 128) && !bit(s[i], 64)
          else if (pass == 2) ok = bit(k[i], 2) && !bit(s[i], 4)
          else ok = !bit(s[i], 4)
          if (ok && (t == 0 || d2(i, px, py) < d2(t, px, py))) t = i
        }
      if (t == 0) exit
      if (only == "target") { print id[t], sx[t], sy[t], seen(t) ? 1 : 0; exit }
      c = 0
      if (seen(t) && index(skip, " " id[t] " ") == 0) c = t
      else
        for (i = 1; i <= n; i++)
          if (seen(i) && !(cx[i] == px && cy[i] == py) && index(skip, " " id[i] " ") == 0 &&
              (c == 0 || s2(i, t) < s2(c, t))) c = i
      if (c > 0) print id[t], id[c], sx[c], sy[c]
    }'
}
# Drags the map by $1 $2 screen pixels with the middle button, as a player moves the view to a room
# under a bar or off the screen: pressed at the view's centre, moved 10 pixels to start the drag
# (the map follows the pointer from there), then by the amount; the pauses let a loaded game take
# each move in its own frame.
drag_view() {
  set -- "$1" "$2" $(last_view)
  _cx=$((($3 + $5) / 2)); _cy=$((($4 + $6) / 2))
  xdotool mousemove "$_cx" "$_cy"; sleep 0.5
  xdotool mousedown 2; sleep 0.5
  xdotool mousemove "$_cx" $((_cy + 10)); sleep 1.5
  xdotool mousemove $((_cx + $1)) $((_cy + 10 + $2)); sleep 1.5
  xdotool mouseup 2; sleep 0.5
  if [ "$drag_list" != "$(count '^rooms end$')" ]; then drag_dx=0; drag_dy=0; drag_list=$(count '^rooms end$'); fi
  drag_dx=$((drag_dx + $1)); drag_dy=$((drag_dy + $2))
}
# The target of aim $1 $2 brought onto the map's part of the screen when it lies off it: the map
# dragged toward centring it, at most 250 pixels each way a drag, four drags. Centring a room of the
# map stays within the view's scroll range, so the map moves by the whole drag.
bring_into_view() {
  _bmode=$1; _bskip=${2:-}
  for _d in 1 2 3 4; do
    set -- $(aim "$_bmode" "$_bskip" target)
    [ $# -eq 4 ] && [ "$4" = 0 ] || return 0
    set -- "$@" $(last_view)
    _dx=$(( ($5 + $7) / 2 - $2 )); _dy=$(( ($6 + $8) / 2 - $3 ))
    [ "$_dx" -gt 250 ] && _dx=250; [ "$_dx" -lt -250 ] && _dx=-250
    [ "$_dy" -gt 250 ] && _dy=250; [ "$_dy" -lt -250 ] && _dy=-250
    echo "room $1 lies off the map's view at $2 $3: the map dragged by $_dx $_dy"
    drag_view "$_dx" "$_dy"
    shot "dragged-to-$1"
  done
}

# Runs until more than $1 room lists were printed (a walk ended) or the scene is $2: a battle on
# the way gets automatic turns, dialogs their OK button, and a skill-attempt dialog its handling
# (a trap is searched once, then rushed past; a chest is tried once, then closed).
lists=0; skills=0; tried=0
# The last printed centre of a skill-attempt dialog's button ($1: try, rush, close).
skl_btn() {
  awk -v b="$1" '/^skill dialog /{c=""} $1=="skill" && $2=="button" && $3==b {c=$4 " " $5} END{print c}' "$LOG"
}
close_skl() {
  # The attempt may have closed the dialog itself: a click there would land on the map's toolbar.
  case "$(grep -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)" in "modal none") return 0 ;; esac
  c="$(skl_btn close)"
  if [ -n "$c" ]; then click_at $c; else xdotool key Escape; fi
}
# Bounded: false (1) after $3 seconds in all (default 300) or when the program ended; 2 when the log
# stayed still for 45 s (a click that started no walk prints nothing) or the journey toward scene
# $2 stopped on the way.
settle() {
  t0=$(now_s); quiet_t=$t0; quiet_n=$(wc -l <"$LOG")
  stops=$(count -E '^journey (end|paused) '); stop_t=""
  while :; do
    [ "$(count '^rooms end$')" -gt "$1" ] && return 0
    [ -n "${2:-}" ] && [ "$(grep '^scene change ' "$LOG" | tail -n 1)" = "scene change $2" ] && return 0
    kill -0 "$GPID" 2>/dev/null || return 1
    battle_step || true
    if [ "$(count '^skill dialog ')" -gt "$skills" ]; then
      skills=$(count '^skill dialog ')
      sleep 0.8
      last_skl="$(grep '^skill dialog ' "$LOG" | tail -n 1)"
      case "$last_skl" in *shown*) tried=0 ;; esac
      shot skill-attempt
      if [ -n "$(skl_btn rush)" ]; then
        echo "rush"
        click_at $(skl_btn rush)
      elif [ "$tried" = 0 ] && [ -n "$(skl_btn try)" ]; then
        tried=1
        echo "try"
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
    answer_dialogs
    # On the way to a scene: a journey that stopped on the way (a band left behind ends it) with
    # nothing open for 10 s is for the caller to take up again.
    if [ -n "${2:-}" ] && [ "$(count -E '^journey (end|paused) ')" -gt "$stops" ] && ! window_open &&
      grep '^journey ' "$LOG" | tail -n 1 | grep -q -E '^journey (end|paused) '; then
      if [ -z "$stop_t" ]; then stop_t=$(now_s); elif past "$stop_t" 10; then echo "settle: the journey stopped on the way"; return 2; fi
    else
      stop_t=""
    fi
    if past "$t0" "${3:-300}"; then echo "settle: no walk's end${2:+ and no scene $2} in ${3:-300} s"; return 1; fi
    if [ "$(wc -l <"$LOG")" -ne "$quiet_n" ]; then quiet_n=$(wc -l <"$LOG"); quiet_t=$(now_s)
    elif past "$quiet_t" 45; then echo "settle: nothing happened for 45 s"; return 2; fi
    sleep 0.2
  done
}
# Answers the windows shown until none was for three rounds in a row; at most $1 seconds, then
# false.
answer_windows() {
  _aw_t0=$(now_s); _aw_calm=0
  while [ "$_aw_calm" -lt 3 ]; do
    if window_open; then _aw_calm=0; answer_dialogs; else _aw_calm=$((_aw_calm + 1)); fi
    past "$_aw_t0" "$1" && { echo "a window still open after $1 s"; return 1; }
    sleep 1
  done
  return 0
}
# A click on a point, then the walk settled; $1 the screenshot's name, $2 $3 the point.
walk_to() {
  # A tutorial may take a click per page: the map's click waits until none is shown.
  close_late_windows 90 "the walk to $2 $3" || fail "the walk to $2 $3: a window stayed open"
  lists=$(count '^rooms end$')
  click_at "$2" "$3"
  settle "$lists"
  case $? in
    1) fail "the walk to $2 $3 did not end" ;;
    2) echo "the click at $2 $3 started no walk" ;;
  esac
  sleep 0.5
  shot "$1"
  echo "after $1: party at $(last_party)"
}

# 1. Quick start in the fixed world: the main menu's adventure popup, its fixed-world submenu; the
# story's first windows closed.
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
# A window shown since the last modal ended (a tutorial on the heels of the story's windows) is
# still to be answered.
last_none=$(grep -n '^modal none' "$LOG" | tail -n 1 | cut -d: -f1)
dialogs=$(head -n "${last_none:-0}" "$LOG" | grep -c -E '^dialog .* centre ')
set -- $(grep '^party cell ' "$LOG" | tail -n 1)
px=$3; py=$4
echo "party at cell $px $py"

# 2. The nearest dungeon site on the screen ("dungeon site ID level L cell X Y screen SX SY"): the
# journey there, the entry and its confirmation, until the dungeon scene shows.
top_speed || fail "step 2 (into the dungeon): a window stayed open"
site="$(grep '^dungeon site ' "$LOG" | awk -v x="$px" -v y="$py" '
  { d = ($7 - x) ^ 2 + ($8 - y) ^ 2; print d, $0 }' | sort -n | head -n 1 | cut -d' ' -f2-)"
[ -n "$site" ] || fail "step 2 (into the dungeon): no dungeon site traced on the world map"
echo "$site"
set -- $site
site_id=$3
site_cell="$7 $8"
# The map says what it made of each click ("world click"); a journey stopped on the way (a window,
# a monster seen) has its marker clicked again.
for try in 1 2 3 4 5; do
  kill -0 "$GPID" 2>/dev/null || fail "the game ended"
  [ "$(grep '^scene change ' "$LOG" | tail -n 1)" = "scene change 3" ] && break
  # The view follows the party: the marker's last printed centre.
  close_late_windows 90 "the click on the dungeon's marker" || fail "step 2 (into the dungeon): a window stayed open"
  set -- $(grep "^dungeon site $site_id " "$LOG" | tail -n 1)
  # A window that opened as the click came (a band met on the road) took it: the next try.
  if ! what=$(click_world ${10} ${11}); then echo "click $try on the dungeon's marker: $what"; continue; fi
  echo "click $try on the dungeon's marker: $what"
  sleep 1
  shot site-marker
  # At a few frames a second under a parallel build the journey takes minutes: bounded by 600 s,
  # by 45 s with nothing printed, and by 10 s after the journey stopped on the way.
  settle 0 3 600 && break
done
[ "$(grep '^scene change ' "$LOG" | tail -n 1)" = "scene change 3" ] || fail "step 2 (into the dungeon): no dungeon scene after five clicks on its marker"
wait_for '^rooms end$' || fail "no rooms shown"
sleep 1
shot dungeon
idle_probe "dungeon"
echo "in the dungeon at $(last_party)"

# 3. A shown room a few cells away: the token walks there.
set -- $(last_party)
qx=$1; qy=$2
# A battle that the walk did not start (a band from the world map that caught up at the entry)
# can take the first click: its windows are answered and the room clicked again, three tries.
for try in 1 2 3; do
  bring_into_view monsters
  set -- $(aim monsters)
  [ $# -eq 4 ] || fail "no shown room to walk to"
  echo "first walk: room $2"
  walk_to walked $3 $4
  [ "$(last_party)" != "$qx $qy" ] && break
  echo "the token did not move (try $try)"
  answer_windows 60 || fail "step 3 (the first walk): a window stayed open"
done
[ "$(last_party)" != "$qx $qy" ] || fail "the token did not move after three clicks"

# 4. Rooms toward the nearest room with monsters until a battle's result is printed; a room whose
# click left the party where it was is not clicked again (a trap left alone, a walk stopped before
# a room with monsters clicks that room again, which then fights).
# A corridor shows one cell ahead at a time, so a long one takes a walk per cell: 50 walks.
skip=""; stuck=""; visits=""
for step in $(seq 1 50); do
  grep -q '^battle result ' "$LOG" && break
  before="$(last_party)"
  bring_into_view monsters "$skip"
  set -- $(aim monsters "$skip")
  [ $# -eq 4 ] || fail "no room left to walk to"
  echo "walk $step: toward room $1 by room $2"
  clicked=$2
  walk_to "toward-monsters-$step" $3 $4
  if [ "$(last_party)" = "$before" ] && ! grep -q '^battle result ' "$LOG"; then
    # The second click on the same room fights or moves; a third is not tried.
    case " $stuck " in *" $clicked "*) skip="$skip $clicked" ;; *) stuck="$stuck $clicked" ;; esac
  fi
  # A walk back and forth between two rooms: the room that led a third time to the same cell
  # is not clicked again.
  after="$(last_party | tr ' ' ',')"
  case " $visits " in *" $after "*" $after "*) skip="$skip $clicked" ;; esac
  visits="$visits $after"
done
res="$(grep '^battle result ' "$LOG" | head -n 1 | awk '{print $3}')"
[ -n "$res" ] || fail "no room was fought"
echo "battle result $res"
fought="$(last_rooms | awk "$BIT"' bit($4, 128) && bit($6, 64) {print $2}')"
echo "rooms with monsters defeated: $fought"

# 5. The entry room, then a click on it again: out to the world map.
for step in $(seq 1 20); do
  set -- $(last_party)
  [ -n "$(last_rooms | awk -v x="$1" -v y="$2" "$BIT"' bit($4, 8) && $8 == x && $9 == y')" ] && break
  bring_into_view entry
  set -- $(aim entry)
  [ $# -eq 4 ] || fail "no entry room shown"
  echo "back $step: toward the entry room $1 by room $2"
  walk_to "entry-$step" $3 $4
done
entry="$(shown_rooms | awk "$BIT"' bit($4, 8) {print $11, $12; exit}')"
[ -n "$entry" ] || fail "no entry room shown"
lists=$(count '^rooms end$')
click_at $entry
settle 1000000 1 || fail "step 5 (out of the dungeon): the entry did not lead to the world map"
sleep 1.5
shot left-dungeon

# 6. F5: the quick save. A story window that opened on the way out takes the key first.
close_late_windows 90 "the quick save" || fail "step 6 (the quick save) ran out"
states=$(count '^state ')
xdotool key F5
wait_for '^state ' "$states" || fail "step 6 (the quick save): no state line"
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
