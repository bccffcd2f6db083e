#!/bin/sh
# Plays the arena with the mouse on a virtual 1280 x 800 screen, in a fresh program folder: the
# main menu's arena button (a new run), the first and easiest encounter, fight; a walk, a walk and a
# blow at a foe, an action-bar button on one of its targets, automatic turns switched on and given
# back with Space, the tooltips of two bar buttons and of a unit; automatic turns until the rewards
# dialog shows; its close button. A battle step that cannot run fails the script. Then the program
# is closed, started again and taken back into the arena. Closed again, the run gets 12 glory
# points and a purse; started once more: the first upgrade's level 1, the map settings at their
# price, the statistics, the market, a rename (a save point), the skills and spells dialogs, the
# reserve's first question declined, and the system menu back to the main menu.
# A screenshot follows each step. The program prints what the script needs under
# OMBRATH_ARENA_TRACE (button centres, encounter rows, unit cells, foes in reach and the bar's
# buttons at a player turn, the targets of a chosen action, tooltips, orders, results).
# Exit 0 only when "saves/arena/10000001/arn.txt" holds total_wins=1 and the won bit, and at the end
# glory_pts=8, the upgrade at level 1 and a map size, and a member's file counts btls=1 and wins=1.
# Usage: tools/arena_click.sh; BUILD_DIR (default build), OUT_DIR (default: a new folder, printed),
# BTL_TS (the battle cell size in pixels, default 48).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=arena_click CLICK_TOOLS="Xvfb xdotool import" CLICK_EXE=game/ombrath
. tools/click_start.sh
# At the default 96-pixel cells the view shows about ten columns and the arena's sides start
# further apart: a smaller battle cell (BTL_TS, default 48) puts a foe in view for the blow.
# The question before a move that provokes attacks of opportunity off: it opened between a walk and
# its blow and took the script's wait for the blow (this script is not about it).
printf '[Main]\r\nbtl_ts=%s\r\nao_prompt=0\r\n' "${BTL_TS:-48}" >"$PROG/config.ini"

. tools/xvfb_session.sh

LOG=""
start_game() {
  LOG="$OUT_DIR/run$1.log"
  # Each start has its own log: the tutorial windows closed are counted in it afresh.
  tuts_closed=0
  (cd "$PROG" && OMBRATH_ARENA_TRACE=1 exec ${GAME_WRAP:-} ./ombrath) >"$LOG" 2>"$OUT_DIR/run$1.err" &
  GPID=$!
}
. tools/click_steps.sh
# Tutorial windows open by themselves (the arena, the first battle turn, a new level): each one
# printed so far is closed with its OK button before the next click.
tuts_closed=0
close_tuts() {
  while [ "$(grep -c '^dialog Tutorial ' "$LOG")" -gt "$tuts_closed" ]; do
    tuts_closed=$((tuts_closed + 1))
    ok="$(grep -A3 '^dialog Tutorial ' "$LOG" | grep '^dialog button ok ' | sed -n "${tuts_closed}p" | awk '{print $4, $5}')"
    [ -n "$ok" ] || break
    echo "tutorial closed"
    xdotool mousemove $ok; sleep 0.3; xdotool click 1; sleep 0.5
  done
}
# Settle tutorials: one topic may follow another at the next check (the arena, then a new level).
settle_tuts() { for i in 1 2 3; do sleep 0.7; close_tuts; done; }
click_at() { close_tuts; xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; }
last_turn() { awk '/^turn /{b=""} {b=b $0 "\n"} /^ready$/{last=b} END{printf "%s", last}' "$LOG"; }

# 1. Main menu, arena button: a new run.
start_game 1
wait_for '^menu button Arena ' || { echo "no main menu"; exit 1; }
sleep 1
shot main-menu
click_at $(centre "menu button Arena")
wait_for '^arena encounter 0 ' || { echo "no arena"; cat "$OUT_DIR/run1.err"; exit 1; }
sleep 1
shot arena-tutorial
settle_tuts
shot arena

# 2. The first, easiest encounter, then fight.
click_at $(grep '^arena encounter 0 ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
sleep 0.5
shot encounter-selected
click_at $(centre "arena button fight")
# A tutorial may open on the fight click itself: it is closed while the battle is awaited.
t0=$(now_s)
until grep -q '^ready$' "$LOG"; do
  kill -0 "$GPID" 2>/dev/null || { echo "step 2 (the fight): the program ended before a player turn"; exit 1; }
  past "$t0" "$WAIT_S" && { echo "step 2 (the fight): no player turn in $WAIT_S s"; shot failed; exit 1; }
  close_tuts
  sleep 0.1
done
sleep 1.5
settle_tuts
shot battle

# 3. A walk, a walk-and-strike on a foe, an action-bar button used, automatic turns switched on and
# off again, the tooltips of two bar buttons and of a unit. A step that cannot run fails the script.
fail() { echo "step skipped: $1"; exit 1; }
# Lines of the log so far, and a wait for a line matching $1 after line $2 (at most $3 seconds).
mark() { wc -l <"$LOG"; }
wait_after() {
  t0=$(now_s)
  until tail -n +"$(($2 + 1))" "$LOG" | grep -q "$1"; do
    kill -0 "$GPID" 2>/dev/null || return 1
    past "$t0" "$3" && return 1
    close_tuts
    sleep 0.1
  done
}
# The first line matching $1 after line $2.
line_after() { tail -n +"$(($2 + 1))" "$LOG" | grep -m1 "$1"; }
# The current turn's unit, and the desktop point of its own cell.
turn_who() { last_turn | awk '/^turn /{print $2; exit}'; }
self_at() { last_turn | awk '/^self screen /{print $3, $4; exit}'; }
# The next player turn not yet answered: false when none comes (the battle ended).
answered=0
next_turn() {
  # Up to 300 s: with eight games and a parallel build on the machine (load average above 50) the
  # foes' turns and their animations took longer than the default bound.
  wait_for '^ready$' "$answered" 300 || return 1
  sleep 0.3
  answered=$(grep -c '^ready$' "$LOG")
}
# A turn passed on: a walk toward the nearest foe, else a click on the unit's own cell.
pass_turn() {
  c="$(last_turn | awk '/^toward cell / && $6>=0 && $6<975 && $7>=0 && $7<740 {print $6, $7; exit}')"
  [ -n "$c" ] || c="$(self_at)"
  m=$(mark)
  click_at $c
  if ! wait_after "^order $1 " "$m" 20; then
    # A tutorial that opened late took the click: closed by the wait, the cell is clicked again.
    tail -n +"$((m + 1))" "$LOG" | grep -q '^dialog Tutorial ' || fail "no order of $1 after a click on its turn"
    m=$(mark)
    click_at $c
    wait_after "^order $1 " "$m" 20 || fail "no order of $1 after a second click on its turn"
  fi
}

# 3a. The first turn: a walk toward the nearest foe when that cell is on the visible map (the panels
# take x from 975 and y from 740), else to a free cell beside the unit.
next_turn || fail "no first player turn"
who="$(turn_who)"
cell="$(last_turn | awk '/^toward cell / && $6>=0 && $6<975 && $7>=0 && $7<740 {print $6, $7; exit}')"
[ -n "$cell" ] || cell="$(last_turn | awk '/^free cell /{print $6, $7; exit}')"
[ -n "$cell" ] || fail "no cell for $who to walk to"
echo "$who moves (screen $cell)"
m=$(mark)
click_at $cell
if ! wait_after "^order $who 1 .* done$" "$m" 20; then
  # The first turn's tutorial can open late, over the map, and take the click: closed (by the
  # wait), the cell is clicked again.
  tail -n +"$((m + 1))" "$LOG" | grep -q '^dialog Tutorial ' || fail "the walk of $who did not run"
  echo "a tutorial took the click: $who's cell clicked again"
  m=$(mark)
  click_at $cell
  wait_after "^order $who 1 .* done$" "$m" 30 || fail "the walk of $who did not run"
fi
sleep 0.5
shot move

# 3b. A walk-and-strike: a foe a walk and a melee blow away ("walk"); a foe in reach where the unit
# stands ("here") is taken only after six turns without one. Up to 24 turns: foes that shoot from
# afar may keep out of reach while the party closes in.
hit=""
for t in $(seq 1 24); do
  next_turn || fail "no player turn came before a blow (the battle ended or the wait ran out)"
  who="$(turn_who)"
  # Only a foe on the visible map: the panels take x from 975 and y from 740, and the turn order's
  # portraits cover the top 50 rows.
  tgt="$(last_turn | awk '/^strike / && $6=="walk" && $8<975 && $9>=50 && $9<740 {print $4, $5, $8, $9; exit}')"
  [ -n "$tgt" ] || [ "$t" -lt 6 ] || tgt="$(last_turn | awk '/^strike / && $8<975 && $9>=50 && $9<740 {print $4, $5, $8, $9; exit}')"
  if [ -z "$tgt" ]; then
    pass_turn "$who"
    continue
  fi
  set -- $tgt
  echo "$who strikes at cell $1 $2 (screen $3 $4)"
  m=$(mark)
  click_at $3 $4
  wait_after "^order $who [0-9]* at $1 $2 done$" "$m" 30 || fail "the blow of $who at cell $1 $2 did not run"
  line_after "^order $who " "$m"
  hit=yes
  sleep 1
  shot attack
  break
done
[ -n "$hit" ] || fail "no foe to strike in 24 turns"

# 3c. An action-bar button that is no basic order (walk, blows, weapons, items, turn end, groups),
# then a foe among its targets (else any unit it may target); a button that acts at once counts too.
# The waits for the choice and its targets are long: on a loaded machine a 3 s wait let every
# button pass as unusable and the step was skipped.
used=""
for t in 1 2 3 4 5 6; do
  next_turn || fail "no player turn came before an action-bar button (the battle ended or the wait ran out)"
  who="$(turn_who)"
  for b in $(last_turn | awk '/^bar button / && $8=="on" && $5>10 && $5!=423 && $5!=424 {print $5 ":" $10 ":" $11}'); do
    id="${b%%:*}"; xy="${b#*:}"; bx="${xy%%:*}"; by="${xy#*:}"
    m=$(mark)
    click_at $bx $by
    if ! wait_after "^selected \|^order $who " "$m" 20; then echo "  button $id: nothing chosen in 20 s"; continue; fi
    if line_after "^order $who " "$m" | grep -q " done$"; then
      echo "action bar button $id acts at once"; used=yes; break
    fi
    wait_after '^targets end$' "$m" 20 || echo "  button $id: no target list in 20 s"
    tgt="$(tail -n +"$((m + 1))" "$LOG" | awk '/^target / && $4!=0 {print $6, $7; exit}')"
    [ -n "$tgt" ] || tgt="$(tail -n +"$((m + 1))" "$LOG" | awk '/^target /{print $6, $7; exit}')"
    if [ -z "$tgt" ]; then
      # Nothing in reach: a right click on the map cancels the choice.
      xdotool mousemove $(self_at); sleep 0.3; xdotool click 3; sleep 0.5
      continue
    fi
    echo "action bar button $id at $bx $by on $tgt"
    shot action-bar-chosen
    m2=$(mark)
    click_at $tgt
    if ! wait_after "^order $who .* done$" "$m2" 30; then
      # Seen with a song whose target list named allies: the choice is cancelled with a right
      # click and the next button tried.
      echo "  button $id: no order 30 s after the click on its target at $tgt"
      xdotool mousemove $(self_at); sleep 0.3; xdotool click 3; sleep 0.5
      continue
    fi
    used=yes
    sleep 1
    shot action-bar-used
    break
  done
  [ -n "$used" ] && break
  pass_turn "$who"
done
[ -n "$used" ] || fail "no action-bar button could be used in six turns"

# 3d. Automatic turns on: a party unit acts without a click; then Space gives the turn back.
next_turn || fail "the battle ended before automatic turns"
auto="$(centre "tool button auto")"
[ -n "$auto" ] || fail "no automatic-turns button"
party="$(last_turn | awk '/^unit / && $4==0 {printf "%s%s", (n++ ? "\\|" : ""), $2}')"
m=$(mark)
click_at $auto
wait_after "^order \($party\) " "$m" 60 || fail "automatic turns: no party unit acted by itself"
echo "automatic turns: $(line_after "^order \($party\) " "$m")"
shot automatic
m=$(mark)
xdotool key space
wait_after '^ready$' "$m" 60 || fail "automatic turns go on after Space"
answered=$(grep -c '^ready$' "$LOG")
echo "automatic turns off: $(tail -n +"$((m + 1))" "$LOG" | grep -m1 '^turn ')"
sleep 0.5
settle_tuts

# 3e. Tooltips: the mouse goes straight from one bar button to the next, and each shows its own
# tooltip; a unit's box shows over the unit and goes once the mouse leaves it.
tip_text() { line_after '^tip shown ' "$1" | cut -d' ' -f7-; }
# The tooltip's part of the last screenshot must not be one flat colour.
tip_drawn() {
  r="$(line_after '^tip shown ' "$1" | awk '{print $5 "x" $6 "+" $3 "+" $4}')"
  sd="$(convert "$OUT_DIR/$f" -crop "$r" +repage -format '%[fx:standard_deviation]' info: 2>/dev/null)"
  awk -v s="${sd:-0}" 'BEGIN{exit !(s > 0.02)}' || fail "the tooltip at $r is not on the screenshot $f"
}
set -- $(last_turn | awk '/^bar button /{print $10, $11; n++} n==2 {exit}')
[ $# -eq 4 ] || fail "fewer than two bar buttons for the tooltips"
# The mouse straight onto a point; the tooltip that shows there is checked on a screenshot and its
# first line kept in $tip.
hover_tip() {
  m=$(mark)
  xdotool mousemove $1 $2
  wait_after '^tip shown ' "$m" 20 || fail "no tooltip over $4 in 20 s"
  sleep 0.3
  shot "$3"
  tip="$(tip_text "$m")"
  tip_drawn "$m"
}
hover_tip $1 $2 tip-bar-first "the first bar button"
first="$tip"
hover_tip $3 $4 tip-bar-next "the next bar button"
next="$tip"
[ "$first" != "$next" ] || fail "the next bar button shows the tooltip of the one before ($first)"
echo "bar tooltips: \"$first\", then \"$next\""
foe="$(last_turn | awk '/^unit / && $4!=0 && $9>=0 && $9<975 && $10>=0 && $10<740 {print $9, $10; exit}')"
[ -n "$foe" ] || foe="$(self_at)"
hover_tip $foe tip-unit "the unit at $foe"
unit_tip="$tip"
# Off the unit: an empty cell beside the current unit, away from the screen's edges (the map
# scrolls under a mouse at an edge), else the map's top left corner.
away="$(last_turn | awk '/^free cell / && $6>=64 && $6<=900 && $7>=64 && $7<=680 {print $6, $7; exit}')"
[ -n "$away" ] || away="4 4"
m=$(mark)
xdotool mousemove $away
sleep 1.5
shot tip-unit-left
# The last tooltip line since: "tip gone", or another text than the unit's.
last_tip="$(tail -n +"$((m + 1))" "$LOG" | grep '^tip ' | tail -n 1)"
if [ -z "$last_tip" ] || { [ "$last_tip" != "tip gone" ] && [ "$(echo "$last_tip" | cut -d' ' -f7-)" = "$unit_tip" ]; }; then
  fail "the unit's box (\"$unit_tip\") stays after the mouse left the unit"
fi
echo "unit box \"$unit_tip\" gone off the unit"

# 4. Automatic turns until the rewards dialog shows, then its close button.
seen=$(grep -c '^ready$' "$LOG")
auto="$(grep '^tool button auto ' "$LOG" | tail -n 1 | awk '{print $4, $5}')"
[ -n "$auto" ] && click_at $auto
i=0
t0=$(now_s)
# The rewards dialog is the first one with a close button that is no tutorial window.
rewards_up() { [ "$(grep -c '^dialog button close ' "$LOG")" -gt "$(grep -c '^dialog Tutorial ' "$LOG")" ]; }
while ! grep -q '^result ' "$LOG" && ! rewards_up; do
  kill -0 "$GPID" 2>/dev/null || { echo "step 4 (automatic turns to the rewards): the program ended"; break; }
  i=$((i + 1))
  past "$t0" 300 && { echo "step 4 (automatic turns to the rewards): no rewards in 300 s"; break; }
  # A new player turn, or five quiet seconds (the switch may not have taken): automatic again.
  if [ -n "$auto" ] && { [ "$(grep -c '^ready$' "$LOG")" -gt "$seen" ] || [ $((i % 20)) -eq 0 ]; }; then
    seen=$(grep -c '^ready$' "$LOG")
    click_at $auto
  fi
  sleep 0.25
done
sleep 1
shot rewards
close="$(centre "dialog button std0")"
[ -n "$close" ] || close="$(centre "dialog button close")"
[ -n "$close" ] && click_at $close
wait_for '^result ' || true
grep '^result ' "$LOG" | tail -n 1
sleep 1.5
shot arena-won

# 5. Close the program, start it again, main menu to arena: the same wave with its mark.
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
sleep 0.5
start_game 2
wait_for '^menu button Arena ' || { echo "no main menu after the restart"; exit 1; }
sleep 1
click_at $(centre "menu button Arena")
wait_for '^arena encounter 0 ' || { echo "no arena after the restart"; exit 1; }
sleep 1.5
# The counters are the list title's tooltip: the mouse rests on the title for the last picture.
xdotool mousemove $(centre "arena title")
sleep 2
shot arena-again
grep '^arena encounter' "$LOG"

ARN="$PROG/saves/arena/10000001/arn.txt"
RUN="$PROG/saves/arena/10000001"
[ -f "$ARN" ] || { echo "no $ARN"; exit 1; }
# The program writes its text files with CR LF line ends.
grep -E '^(total_wins|won_encs)=' "$ARN" | tr -d '\r'
wins="$(tr -d '\r' <"$ARN" | sed -n 's/^total_wins=//p')"
won="$(tr -d '\r' <"$ARN" | sed -n 's/^won_encs=//p')"
if [ "$wins" = 1 ] && [ -n "$won" ] && [ $((won & 1)) -eq 1 ] && grep -q '^arena encounter 0 .* won=1$' "$LOG"; then
  echo "the run holds the win: total_wins=1, encounter 0 won"
else
  echo "the run does not hold the win"
  exit 1
fi

# 6. Closed, the run gets 12 glory points and a purse (a fixture); started again: the first upgrade's
# level 1, the map settings at their price, the statistics, the market (a row bought, the sell tab),
# a rename (a save point).
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""
sleep 0.5
tmp="$ARN.tmp"
tr -d '\r' <"$ARN" | sed 's/^glory_pts=.*/glory_pts=12/' | sed 's/$/\r/' >"$tmp" && mv "$tmp" "$ARN"
PTY="$RUN/my_pty.txt"
[ -f "$PTY" ] && { tr -d '\r' <"$PTY" | sed 's/^gold=.*/gold=5000.000000/' | sed 's/$/\r/' >"$tmp" && mv "$tmp" "$PTY"; }
start_game 3
wait_for '^menu button Arena ' || { echo "no main menu after the second restart"; exit 1; }
sleep 1
click_at $(centre "menu button Arena")
wait_for '^arena encounter 0 ' || { echo "no arena after the second restart"; exit 1; }
sleep 1
settle_tuts
click_at $(centre "arena button glory")
wait_for '^glory level ' || { echo "no upgrades dialog"; exit 1; }
sleep 1
first="$(grep '^glory level ' "$LOG" | head -n 1 | awk '{print $3}')"
shot upgrades
echo "level 1 of upgrade $first"
click_at $(grep "^glory level $first 1 " "$LOG" | tail -n 1 | awk '{print $5, $6}')
sleep 0.8
shot upgrade-bought
click_at $(centre "dialog button close")
sleep 1
dialogs=$(grep -c '^dialog ' "$LOG")
click_at $(centre "arena button arena_cfg")
wait_for '^menu item 1 ' || { echo "no settings popup"; exit 1; }
sleep 0.5
shot settings-popup
click_at $(grep '^menu item 1 ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
wait_for '^dialog button ok ' || { echo "no map dialog"; exit 1; }
sleep 0.8
shot map-dialog
oks=$(grep -c '^dialog button ok ' "$LOG")
click_at $(centre "dialog button ok")
wait_for '^dialog button ok ' "$oks" || { echo "no price question"; exit 1; }
sleep 0.8
shot map-price
click_at $(centre "dialog button ok")
sleep 1
click_at $(centre "arena button stats")
wait_for '^dialog button close ' 1 || { echo "no statistics"; exit 1; }
sleep 1
shot statistics
click_at $(centre "dialog button close")
sleep 1
# The market: the first row of the limited stock, bought when the purse covers it; the sell tab.
click_at $(centre "arena button shop")
wait_for '^shop button act ' || { echo "no market"; exit 1; }
sleep 1
shot shop
click_at $(grep '^shop row 0 ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
sleep 0.5
click_at $(grep '^shop button act ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
sleep 0.8
shot shop-bought
click_at $(grep '^shop tab 2 ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
sleep 0.8
shot shop-sell
click_at $(centre "dialog button close")
sleep 1
items=$(grep -c '^menu item ' "$LOG")
click_at $(centre "arena button party")
wait_for '^menu item ' "$items" || { echo "no party popup"; exit 1; }
sleep 0.5
shot party-popup
oks=$(grep -c '^dialog button ok ' "$LOG")
click_at $(grep '^menu item 4 ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
wait_for '^dialog button ok ' "$oks" || { echo "no rename box"; exit 1; }
sleep 0.8
shot rename
click_at $(centre "dialog button ok")
sleep 1.5
# The skills dialog on the party entry, then its first member; the spell preparation (its dialog,
# or the notice of a party without prepared casters); the reserve's question for its first slot,
# declined, so the purse and the glory stay as they are.
skls=$(grep -c '^dialog Skills ' "$LOG")
click_at $(centre "arena button skills")
wait_for '^dialog Skills ' "$skls" || { echo "no skills dialog"; exit 1; }
sleep 1
shot skills
click_at $(centre "dialog button cancel")
sleep 1
# The first time, the help is shown before the dialog prints its own line.
spls=$(grep -c '^dialog \(Spells\|Help\) ' "$LOG")
click_at $(centre "arena button spells")
wait_for '^dialog \(Spells\|Help\) ' "$spls" || { echo "step 6 (the spells dialog) ran out"; shot failed; exit 1; }
sleep 1.5
shot spells
# The first time, its help opens over the dialog (printed before or after it): Escape until no
# window is left, at most five times; a count of the windows taken at once missed a late one.
for i in 1 2 3 4 5; do
  [ "$(grep -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)" = "modal none" ] && break
  xdotool key Escape
  sleep 1.5
done
cancels=$(grep -c '^dialog button cancel ' "$LOG")
click_at $(centre "arena button reserve")
wait_for '^dialog button cancel ' "$cancels" || { echo "no reserve question"; exit 1; }
sleep 0.8
shot reserve-question
click_at $(centre "dialog button cancel")
sleep 1
# The system menu's first item leads back to the main menu (the arena's leave saves the run).
items=$(grep -c '^menu item ' "$LOG")
click_at $(centre "arena button system")
wait_for '^menu item ' "$items" || { echo "no system menu"; exit 1; }
sleep 0.5
shot system-menu
mbs=$(grep -c '^menu button ' "$LOG")
click_at $(grep '^menu item 1 ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
wait_for '^menu button ' "$mbs" || { echo "the system menu did not lead to the main menu"; exit 1; }
sleep 1
shot main-menu-again
kill "$GPID"; wait "$GPID" 2>/dev/null; GPID=""

tr -d '\r' <"$ARN" | grep -E '^(glory_pts|arn_upds|map_min_sz|map_max_sz)='
glory="$(tr -d '\r' <"$ARN" | sed -n 's/^glory_pts=//p')"
upds="$(tr -d '\r' <"$ARN" | sed -n 's/^arn_upds=//p')"
minsz="$(tr -d '\r' <"$ARN" | sed -n 's/^map_min_sz=//p')"
stats=no
for f in "$RUN"/units/*.txt; do
  [ -f "$f" ] || continue
  if tr -d '\r' <"$f" | grep -q '^btls=1$' && tr -d '\r' <"$f" | grep -q '^wins=1$'; then stats=yes; fi
done
if [ "$glory" = 8 ] && [ "$upds" = "$first,1" ] && [ -n "$minsz" ] && [ "$minsz" != 0 ] && [ "$stats" = yes ]; then
  echo "the run holds the purchases: glory_pts=8, upgrade $first at level 1, map_min_sz=$minsz; a member counts btls=1 wins=1"
  exit 0
fi
echo "the run does not hold the purchases (glory_pts=$glory arn_upds=$upds map_min_sz=$minsz statistics=$stats)"
exit 1
