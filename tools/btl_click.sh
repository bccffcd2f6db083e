#!/bin/sh
# Plays the first moves of a battle with the mouse on a virtual 1280 x 800 screen: btl_try shows a
# seeded battle, the player's unit is moved one cell, then enemies are clicked (move and attack)
# until one loses hit points; the party's evoker (btl_try's kit) casts Force Darts from its bar at
# the nearest foe and, on a later turn, drinks a healing draught from the bar's draught button; Alt
# is held for the last picture. A screenshot follows each click.
# Exit 0 only when the unit moved, a clicked enemy's hit points fell, the spell was cast and the
# draught drunk.
# Usage: tools/btl_click.sh [SEED [LEVEL [SIZE]]]; BUILD_DIR (default build), OUT_DIR (default: a
# new folder, printed).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=btl_click CLICK_TOOLS="Xvfb xdotool import" CLICK_EXE=btl_try
. tools/click_start.sh
SEED="${1:-7}"; LEVEL="${2:-5}"; SIZE="${3:-4}"
LOG="$OUT_DIR/btl_try.log"
# A fresh program folder of its own (the build's stays as built), tutorials and the question before
# a move that provokes attacks of opportunity off: their windows cover the battle and would take the
# clicks (a Return there declined the blow), and this script is not about them.
printf '[Main]\r\nfull_screen=0\r\ntuts_on=0\r\nao_prompt=0\r\n' >"$PROG/config.ini"

. tools/xvfb_session.sh

(cd "$PROG" && BTL_TRY_KIT=1 exec "$BUILD_DIR/btl_try" "$SEED" "$LEVEL" "$SIZE") >"$LOG" 2>&1 &
GPID=$!
. tools/click_steps.sh

# Waits until the log holds more than $1 "ready" lines (a player turn's lines are complete), at
# most WAIT_S seconds; false, with the reason printed, when none came, the battle ended or the
# program did.
wait_ready() {
  t0=$(now_s)
  while [ "$(grep -c '^ready$' "$LOG")" -le "$1" ]; do
    if grep -q '^result ' "$LOG"; then echo "wait for a player turn: the battle ended"; return 1; fi
    if ! kill -0 "$GPID" 2>/dev/null; then echo "wait for a player turn: the program ended"; return 1; fi
    if past "$t0" "$WAIT_S"; then echo "wait for a player turn: none in $WAIT_S s"; return 1; fi
    sleep 0.1
  done
  return 0
}
# True once a line matching $1 shows after line $2 of the log, at most $3 seconds.
wait_after() {
  t0=$(now_s)
  until tail -n +"$(($2 + 1))" "$LOG" | grep -q "$1"; do
    kill -0 "$GPID" 2>/dev/null || return 1
    past "$t0" "$3" && return 1
    sleep 0.1
  done
}
# The lines of the last player turn.
last_turn() { awk '/^turn /{b=""} {b=b $0 "\n"} /^ready$/{last=b} END{printf "%s", last}' "$LOG"; }

wait_ready 0 || { echo "step 1 (the first player turn) ran out"; tail -n 20 "$LOG"; exit 1; }
turn="$(last_turn)"
who="$(echo "$turn" | awk '/^turn /{print $2; exit}')"
from="$(echo "$turn" | awk '/^turn /{print $4, $5; exit}')"
cell="$(echo "$turn" | awk '/^free cell /{print $3, $4, $6, $7; exit}')"
[ -n "$cell" ] || { echo "no free cell next to $who"; exit 1; }
set -- $cell
echo "move $who from $from to $1 $2 (screen $3 $4)"
before=$(wc -l <"$LOG")
click_at "$3" "$4"
moved=no
wait_after "^order $who [0-9]* at $1 $2 done" "$before" 30 && moved=yes
sleep 0.5
shot move
echo "moved: $moved"
[ "$moved" = yes ] || echo "step 2 (the walk of $who) ran out: no order done in 30 s"

# Clicks the enemy nearest the unit whose turn it is (a walk and a blow when in reach), over
# several turns while the foes close in, as blows may miss.
hit=no
cast=no
drunk=no
seen=1
try=0
while { [ "$hit" = no ] || [ "$cast" = no ] || [ "$drunk" = no ]; } && [ "$try" -lt 40 ]; do
  try=$((try + 1))
  wait_ready "$seen" || { echo "step 3 (the attacks) stopped"; break; }
  seen=$(grep -c '^ready$' "$LOG")
  turn="$(last_turn)"
  who="$(echo "$turn" | awk '/^turn /{print $2; exit}')"
  tgt="$(echo "$turn" | awk '
    /^turn /{x=$4; y=$5}
    /^unit / && $4==1 {d=($6-x)*($6-x)+($7-y)*($7-y); if (best=="" || d<best) {best=d; t=$2" "$6" "$7" "$9" "$10" "$12}}
    END{print t}')"
  [ -n "$tgt" ] || break
  set -- $tgt
  name=$1; ex=$2; ey=$3; sx=$4; sy=$5; hp0=${6%/*}
  before=$(wc -l <"$LOG")
  # The evoker's bar: Force Darts (705) first, then the draught button (5).
  spell_btn="$(echo "$turn" | awk '/^bar / && $4==705 {print $6, $7; exit}')"
  item_btn="$(echo "$turn" | awk '/^bar / && $4==5 {print $6, $7; exit}')"
  if [ "$cast" = no ] && [ -n "$spell_btn" ]; then
    echo "$who casts Force Darts at $name at $ex $ey (screen $sx $sy)"
    click_at $spell_btn
    sleep 0.5
    shot spell_picked
    click_at "$sx" "$sy"
    wait_after "^order $who 705 .* done" "$before" 20 && cast=yes
    sleep 1
    shot spell_cast
    echo "  cast: $cast"
    [ "$cast" = yes ] && continue
  fi
  if [ "$cast" = yes ] && [ "$drunk" = no ] && [ -n "$item_btn" ]; then
    echo "$who drinks a draught"
    click_at $item_btn
    sleep 0.8
    shot draught_menu
    # The menu of the bag's draughts opens beside the button: its first row is clicked.
    if wait_after "^menu row 0 " "$before" 10; then
      click_at $(tail -n +"$((before + 1))" "$LOG" | awk '/^menu row 0 /{print $5, $6; exit}')
      wait_after "^order $who .* done" "$before" 20 && drunk=yes
    fi
    sleep 1
    shot draught_drunk
    echo "  drunk: $drunk"
    [ "$drunk" = yes ] && continue
  fi
  if [ "$hit" = yes ]; then
    self="$(echo "$turn" | awk '/^turn /{x=$4; y=$5} /^unit / && $6==x && $7==y {print $9, $10; exit}')"
    echo "$who ends the turn (screen $self)"
    click_at $self
    continue
  fi
  echo "$who attacks $name at $ex $ey (screen $sx $sy), hp $hp0"
  click_at "$sx" "$sy"
  # A walk and a blow with their animations: slow on a loaded machine.
  wait_after "^order $who " "$before" 20
  sleep 1
  shot attack
  if ! tail -n +"$before" "$LOG" | grep -q "^order $who "; then
    # Out of reach: a walk toward the foe, so that the rest of the party joins the fight (ending
    # each turn in place left one unit alone against a strong foe); with no such cell, a click on
    # the unit itself ends its turn.
    # A unit that walked this turn already has its reachable cells listed but may not walk again:
    # no order in 20 s, and its turn is ended.
    toward="$(echo "$turn" | awk '/^toward cell /{print $6, $7; exit}')"
    if [ -n "$toward" ]; then
      echo "  out of reach: $who walks toward it (screen $toward)"
      m=$(wc -l <"$LOG")
      click_at $toward
      wait_after "^order $who " "$m" 20 && continue
    fi
    self="$(echo "$turn" | awk '/^turn /{x=$4; y=$5} /^unit / && $6==x && $7==y {print $9, $10; exit}')"
    echo "  out of reach: $who ends the turn (screen $self)"
    click_at $self
    continue
  fi
  # The enemy's hit points in the last listing after the click.
  hp1="$(tail -n +"$before" "$LOG" | awk -v n="$name" -v x="$ex" -v y="$ey" '
    /^hp / && $2==n && $6==x && $7==y {split($12, a, "/"); h=a[1]} END{print h}')"
  echo "  hp after: ${hp1:-gone}"
  # A fallen enemy leaves the listing: its hit points fell too.
  if [ -z "$hp1" ] || [ "$hp1" -lt "$hp0" ]; then hit=yes; fi
done

xdotool keydown Alt_L; sleep 0.8
shot "alt"
xdotool keyup Alt_L
echo "enemy hit: $hit"
echo "force spell cast: $cast"
echo "draught drunk: $drunk"
[ "$moved" = yes ] && [ "$hit" = yes ] && [ "$cast" = yes ] && [ "$drunk" = yes ]
