# Steps shared by the click scripts, sourced after LOG (the trace being written) and GPID (the
# game) are named: waiting for trace lines, screenshots into OUT_DIR, the mouse, and the centres
# the trace printed.

# Waits until the log has more than $2 lines matching $1 (a pattern); false when the program ended.
wait_for() {
  i=0
  while [ "$(grep -c "$1" "$LOG")" -le "${2:-0}" ]; do
    kill -0 "$GPID" 2>/dev/null || return 1
    i=$((i + 1)); [ "$i" -gt 600 ] && return 1
    sleep 0.1
  done
  return 0
}
# A numbered screenshot of the whole screen named by $1.
n=0
shot() { n=$((n + 1)); f="$(printf '%02d' "$n")-$1.png"; import -window root "$OUT_DIR/$f"; echo "screenshot $OUT_DIR/$f"; }
move_to() { xdotool mousemove "$1" "$2"; sleep 0.3; }
click_at() { move_to "$1" "$2"; xdotool click 1; }
# The last printed centre of a named line: "$1" is the line's head, e.g. "menu button Adventure".
centre() { grep "^$1 " "$LOG" | tail -n 1 | awk '{print $(NF-1), $NF}'; }

# The story's windows (quest windows and tutorials): how many were shown so far, and a click on
# the way out of the last one (a tutorial's OK, a quest window's Close).
STORY_WINDOW='^dialog (New quest|Quest updated|Quest completed|Items received|Tutorial) '
story_windows() { grep -c -E "$STORY_WINDOW" "$LOG"; }
close_story_window() {
  if grep -E "$STORY_WINDOW" "$LOG" | tail -n 1 | grep -q -E '^dialog (Tutorial|Items received) '; then
    click_at $(grep '^dialog button ok ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
  else
    click_at $(grep '^dialog button cancel ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
  fi
}

# The fixed world's start: the story's first quest opens its window, then its talk, then the
# quest's next stage, and tutorials may follow. Each window printed is closed once while it is
# the one shown; a talk takes its third answer, then the way out.
close_start_windows() {
  handled=0
  answer=3
  for round in 1 2 3 4 5 6 7 8; do
    qwins=$(story_windows)
    # The last window shown, or "modal none" once it closed.
    top=$(grep -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)
    if [ "$qwins" -gt "$handled" ] && echo "$top" | grep -q -E "$STORY_WINDOW"; then
      handled=$qwins
      shot "window-$round"
      close_story_window
    elif [ "$(grep -c '^talk open' "$LOG")" -gt "$(grep -c '^talk closed' "$LOG")" ]; then
      shot "talk-$round"
      xdotool key $answer
      answer=1
    fi
    sleep 1.5
  done
}

# Closes the last story window when more than $1 were shown (a journey may open one, which stops
# the party); true then.
close_new_window() {
  [ "$(story_windows)" -gt "$1" ] || return 1
  sleep 0.5
  close_story_window
  sleep 1
  return 0
}
