#!/bin/sh
# Plays the first moves of a battle with the mouse on a virtual 1280 x 800 screen: btl_try shows a
# seeded battle, the player's unit is moved one cell, then enemies are clicked (move and attack)
# until one loses hit points; Alt is held for the last picture. A screenshot follows each click.
# Exit 0 only when the unit moved and a clicked enemy's hit points fell.
# Usage: tools/btl_click.sh [SEED [LEVEL [SIZE]]]; BUILD_DIR (default build), OUT_DIR (default: a
# new folder, printed).
set -u
cd "$(dirname "$0")/.."
CLICK_NAME=btl_click CLICK_TOOLS="Xvfb xdotool import" CLICK_EXE=btl_try CLICK_NO_PROG=1
. tools/click_start.sh
SEED="${1:-7}"; LEVEL="${2:-5}"; SIZE="${3:-4}"
LOG="$OUT_DIR/btl_try.log"

. tools/xvfb_session.sh

(cd "$BUILD_DIR/game" && exec "$BUILD_DIR/btl_try" "$SEED" "$LEVEL" "$SIZE") >"$LOG" 2>&1 &
GPID=$!

# Waits until the log holds more than $1 "ready" lines (a player turn's lines are complete).
wait_ready() {
  i=0
  while [ "$(grep -c '^ready$' "$LOG")" -le "$1" ]; do
    if ! kill -0 "$GPID" 2>/dev/null || grep -q '^result ' "$LOG"; then return 1; fi
    i=$((i + 1)); [ "$i" -gt 600 ] && return 1
    sleep 0.1
  done
  return 0
}
# The lines of the last player turn.
last_turn() { awk '/^turn /{b=""} {b=b $0 "\n"} /^ready$/{last=b} END{printf "%s", last}' "$LOG"; }
shot() { import -window root "$OUT_DIR/$1.png"; echo "screenshot $OUT_DIR/$1.png"; }
click_at() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; }

wait_ready 0 || { echo "no player turn came"; cat "$LOG"; exit 1; }
turn="$(last_turn)"
who="$(echo "$turn" | awk '/^turn /{print $2; exit}')"
from="$(echo "$turn" | awk '/^turn /{print $4, $5; exit}')"
cell="$(echo "$turn" | awk '/^free cell /{print $3, $4, $6, $7; exit}')"
[ -n "$cell" ] || { echo "no free cell next to $who"; exit 1; }
set -- $cell
echo "move $who from $from to $1 $2 (screen $3 $4)"
click_at "$3" "$4"
sleep 1.5
shot 1-move
moved=no
grep -q "^order $who [0-9]* at $1 $2 done" "$LOG" && moved=yes
echo "moved: $moved"

# Clicks the enemy nearest the unit whose turn it is (a walk and a blow when in reach), over
# several turns while the foes close in, as blows may miss.
hit=no
seen=1
try=0
while [ "$hit" = no ] && [ "$try" -lt 40 ]; do
  try=$((try + 1))
  wait_ready "$seen" || break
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
  echo "$who attacks $name at $ex $ey (screen $sx $sy), hp $hp0"
  before=$(wc -l <"$LOG")
  click_at "$sx" "$sy"
  i=0
  while [ "$i" -lt 30 ] && ! tail -n +"$before" "$LOG" | grep -q "^order $who "; do sleep 0.1; i=$((i + 1)); done
  sleep 1
  shot "$((try + 1))-attack"
  if ! tail -n +"$before" "$LOG" | grep -q "^order $who "; then
    # Out of reach after the one walk of the turn: a click on the unit itself ends its turn.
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
[ "$moved" = yes ] && [ "$hit" = yes ]
