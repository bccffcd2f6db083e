# Steps shared by the click scripts, sourced after LOG (the trace being written) and GPID (the
# game) are named: waiting for trace lines, screenshots into OUT_DIR, the mouse, and the centres
# the trace printed.

# Bounds in seconds, not in loop rounds: on a loaded machine each round's greps take longer, and a
# bound in rounds stretched to many minutes. WAIT_S is the default bound of one wait.
WAIT_S="${WAIT_S:-90}"
now_s() { date +%s; }
# True once the time started at $1 plus $2 seconds has passed.
past() { [ "$(now_s)" -ge $(($1 + $2)) ]; }

# Waits until the log has more than $2 lines matching $1 (a pattern), at most $3 seconds (WAIT_S by
# default); false, with the reason printed, when the time ran out or the program ended.
wait_for() {
  _wait_t0=$(now_s)
  # A log the program has not yet opened counts as empty (an empty count ended the wait at once).
  while _got=$(grep -c "$1" "$LOG" 2>/dev/null); [ "${_got:-0}" -le "${2:-0}" ]; do
    if ! kill -0 "$GPID" 2>/dev/null; then echo "wait for '$1': the program ended"; return 1; fi
    if past "$_wait_t0" "${3:-$WAIT_S}"; then echo "wait for '$1': not seen in ${3:-$WAIT_S} s"; return 1; fi
    sleep 0.1
  done
  return 0
}

# With IDLE_PROBE set (seconds), the game's idle cost on the screen now shown: the mouse left still,
# 3 s to settle, then the process's CPU time over IDLE_PROBE seconds, printed as "idle NAME: C
# cores". Nothing without IDLE_PROBE.
idle_probe() {
  [ -n "${IDLE_PROBE:-}" ] || return 0
  sleep 3
  a=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$GPID/stat")
  sleep "$IDLE_PROBE"
  b=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$GPID/stat")
  awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" -v s="$IDLE_PROBE" -v n="$1" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "idle %s: %.3f cores over %d s (load %s)\n", n, (b - a) / hz / s, s, l }'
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
# The click waits until the game said the window went ("modal none") or another showed, at most
# 30 s: a second click while a loaded game had not yet taken the first fell through to the map
# behind the closed window and sent the party on a journey.
close_story_window() {
  _gone=$(grep -c -E '^(modal none|dialog .* centre )' "$LOG")
  if grep -E "$STORY_WINDOW" "$LOG" | tail -n 1 | grep -q -E '^dialog (Tutorial|Items received) '; then
    click_at $(grep '^dialog button ok ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
  else
    click_at $(grep '^dialog button cancel ' "$LOG" | tail -n 1 | awk '{print $4, $5}')
  fi
  wait_for '^\(modal none\|dialog .* centre \)' "$_gone" 30 >/dev/null || echo "a story window: still shown 30 s after its click"
}

# The fixed world's start: the story's first quest opens its window, then its talk, then the
# quest's next stage, and tutorials may follow. Each window printed is closed once while it is
# the one shown; a talk takes its third answer, then the way out. Done once a window was handled
# (or 30 s passed) and nothing new showed for eight rounds (a loaded machine opens the next one
# late); at most $1 seconds (default 120).
close_start_windows() {
  handled=0
  answer=3
  calm=0
  round=0
  _start_t0=$(now_s)
  while :; do
    round=$((round + 1))
    qwins=$(story_windows)
    # The last window shown, or "modal none" once it closed.
    top=$(grep -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)
    if [ "$qwins" -gt "$handled" ] && echo "$top" | grep -q -E "$STORY_WINDOW"; then
      handled=$qwins
      calm=0
      shot "window-$round"
      close_story_window
    elif [ "$(grep -c '^talk open' "$LOG")" -gt "$(grep -c '^talk closed' "$LOG")" ]; then
      calm=0
      shot "talk-$round"
      xdotool key $answer
      answer=1
    else
      calm=$((calm + 1))
      if [ "$calm" -ge 8 ] && { [ "$handled" -gt 0 ] || past "$_start_t0" 30; }; then return 0; fi
    fi
    if past "$_start_t0" "${1:-120}"; then echo "the start's windows: still opening after ${1:-120} s"; return 0; fi
    sleep 1.5
  done
}

# A meeting on the world map, answered as a party on an errand does: a band of monsters or animals
# ("Please confirm": Attack, or Flee / Leave) is left by its second answer; townsfolk or fellow
# adventurers ("Message"), the flight's outcome ("Flee") and a battle's ("Victory", "Defeat") are
# closed. With MEET_FIGHT_AFTER set, a band met after that many flights is fought instead: a band
# that catches the party up again at once would otherwise be met all the way (the battle is played
# by battle_step). True when the window shown was one of these and was clicked; the click waits
# until the window went or another showed, at most 30 s. A meeting may come whenever the clock
# runs, so each step's window handling asks here.
flights=0
answer_meeting() {
  _top=$(grep -n -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)
  case "${_top#*:}" in
    "dialog Please confirm centre "* | "dialog Message centre "* | "dialog Flee centre "*) ;;
    "dialog Victory centre "* | "dialog Defeat centre "*) ;;
    *) return 1 ;;
  esac
  _btns="$(sed -n "$((${_top%%:*} + 1)),\$p" "$LOG" | sed '/^dialog button /!Q')"
  _b=""
  case "${_top#*:}" in
    "dialog Please confirm centre "*)
      if [ -n "${MEET_FIGHT_AFTER:-}" ] && [ "$flights" -ge "$MEET_FIGHT_AFTER" ]; then
        _b="$(echo "$_btns" | awk '$3 == "ok" {print $3, $4, $5; exit}')"
      else
        flights=$((flights + 1))
      fi ;;
  esac
  [ -n "$_b" ] || _b="$(echo "$_btns" | awk '$3 == "cancel" {print $3, $4, $5; exit}')"
  [ -n "$_b" ] || _b="$(echo "$_btns" | awk '$3 == "ok" {print $3, $4, $5; exit}')"
  [ -n "$_b" ] || _b="$(echo "$_btns" | awk '$3 == "close" {print $3, $4, $5; exit}')"
  [ -n "$_b" ] || return 1
  sleep 0.5
  shot meeting
  echo "a meeting on the way: '$(echo "${_top#*:dialog }" | sed 's/ centre .*//')' answered by its ${_b%% *} button"
  _gone=$(grep -c -E '^(modal none|dialog .* centre )' "$LOG")
  click_at ${_b#* }
  wait_for '^\(modal none\|dialog .* centre \)' "$_gone" 30 >/dev/null || echo "a meeting's window: still shown 30 s after its click"
  return 0
}

# A battle the scripts leave to automatic turns: one runs while a player turn was shown ("turn")
# after the party last stood on a map ("party cell", printed only outside battles). At each player
# turn shown (a "ready" line not yet answered) the tool bar's button is clicked, and clicked again
# when 8 s passed with no order since (a tutorial that opened late may take the click). True while
# a battle runs; the waits that call it leave a battle's time out of their bounds, and battle_long
# says when one battle ran over 900 s.
battle_readies=0; battle_line=0; battle_t=0; battle_key=""; battle_t0=0
battle_step() {
  _turn_at=$(grep -n '^turn ' "$LOG" | tail -n 1 | cut -d: -f1)
  _cell_at=$(grep -n '^party cell ' "$LOG" | tail -n 1 | cut -d: -f1)
  [ -n "$_turn_at" ] && [ "$_turn_at" -gt "${_cell_at:-0}" ] || return 1
  [ "$battle_key" = "${_cell_at:-0}" ] || { battle_key=${_cell_at:-0}; battle_t0=$(now_s); }
  _auto="$(centre "tool button auto")"
  [ -n "$_auto" ] || return 0
  if [ "$(grep -c '^ready$' "$LOG")" -gt "$battle_readies" ]; then
    battle_readies=$(grep -c '^ready$' "$LOG")
    sleep 0.5
    shot battle
    echo "a battle: automatic turns"
  elif [ "$battle_t" -gt 0 ] && past "$battle_t" 8 && ! sed -n "$((battle_line + 1)),\$p" "$LOG" | grep -q '^order '; then
    echo "a battle: automatic turns again"
  else
    return 0
  fi
  click_at $_auto
  battle_line=$(wc -l <"$LOG"); battle_t=$(now_s)
  return 0
}
battle_long() { past "$battle_t0" 900 && { echo "a battle: no end in 900 s"; return 0; }; return 1; }

# A story window, talk or meeting that opened late (a journey's talk, a quest's next stage on a
# loaded machine, a band met on the road) is closed before a step that needs the map or a key: done
# once none of them was seen for three rounds in a row; at most $1 seconds (default 45), then false
# with the step named by $2.
close_late_windows() {
  calm=0
  late_keys="3 4 1 2"
  _late_t0=$(now_s)
  while [ "$calm" -lt 3 ]; do
    top=$(grep -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1)
    if echo "$top" | grep -q -E "$STORY_WINDOW"; then
      calm=0
      shot late-window
      close_story_window
    elif [ "$(grep -c '^talk open' "$LOG")" -gt "$(grep -c '^talk closed' "$LOG")" ]; then
      calm=0
      shot late-talk
      # An answer that leaves: the last ones of the story's talks; a grey answer takes no key, so
      # the next round tries the next of 3, 4, 1, 2.
      xdotool key "${late_keys%% *}"
      late_keys="${late_keys#* } ${late_keys%% *}"
    elif answer_meeting; then
      calm=0
    elif battle_step; then
      calm=0
      battle_long && return 1
      _late_t0=$(now_s)
    else
      calm=$((calm + 1))
    fi
    if past "$_late_t0" "${1:-45}"; then echo "before ${2:-the next step}: a window still open after ${1:-45} s"; return 1; fi
    sleep 1
  done
  return 0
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

# The journey on the world map, from the adventure trace's lines: "world click WHAT cell X Y" for
# each left click the world map took (journey, refused, enter, rest, meet, nowhere, off-map),
# "journey on to X Y", "journey paused cell X Y" and "journey end cell X Y".

# A left click at $1 $2 on the world map; prints what the map did with it (the word of its "world
# click" line). False, with the reason printed, when a window or talk opened after the click
# without a line (it took the click: no map had it), or when no line came in $3 seconds (default
# 60): the click was lost. The map prints its line before what the click opens.
click_world() {
  _clicks=$(grep -c '^world click ' "$LOG")
  _wins=$(grep -c -E '^dialog .* centre |^talk open' "$LOG")
  _cw_t0=$(now_s)
  click_at "$1" "$2"
  while [ "$(grep -c '^world click ' "$LOG")" -le "$_clicks" ]; do
    if [ "$(grep -c -E '^dialog .* centre |^talk open' "$LOG")" -gt "$_wins" ]; then
      sleep 0.5
      [ "$(grep -c '^world click ' "$LOG")" -gt "$_clicks" ] && break
      echo "the click at $1 $2 was taken by a window that opened"
      return 1
    fi
    kill -0 "$GPID" 2>/dev/null || { echo "the click at $1 $2: the program ended"; return 1; }
    if past "$_cw_t0" "${3:-60}"; then echo "the click at $1 $2 reached no map in ${3:-60} s"; return 1; fi
    sleep 0.1
  done
  grep '^world click ' "$LOG" | tail -n 1 | awk '{print $3}'
}

# True while the last modal line is a dialog (a window is open) or a talk is open.
window_open() {
  grep -E '^(dialog .* centre |modal none)' "$LOG" | tail -n 1 | grep -q '^dialog ' && return 0
  [ "$(grep -c '^talk open' "$LOG")" -gt "$(grep -c '^talk closed' "$LOG")" ]
}

# Waits until more than $1 journeys ended ("journey end" lines). A story window or talk that opens
# on the way is closed, a battle on the way played (battle_step); a journey paused for 3 s with
# nothing open (a monster seen, a window that stopped the clock) goes on with the clock's key. At
# most $2 seconds besides a battle's time (default 600): at a few frames a second under a parallel
# build a journey of four cells took two minutes. False with the reason.
wait_journey() {
  _jt0=$(now_s)
  _paused_t=""
  while [ "$(grep -c '^journey end ' "$LOG")" -le "$1" ]; do
    kill -0 "$GPID" 2>/dev/null || { echo "the journey: the program ended"; return 1; }
    if past "$_jt0" "${2:-600}"; then
      echo "the journey: no end in ${2:-600} s (last: $(grep '^journey ' "$LOG" | tail -n 1))"
      return 1
    fi
    if window_open; then
      _paused_t=""
      close_late_windows 90 "the journey's end" || return 1
    elif battle_step; then
      # The clock's key would switch a battle's automatic turns off.
      _paused_t=""
      battle_long && return 1
      _jt0=$(now_s)
    elif grep '^journey ' "$LOG" | tail -n 1 | grep -q '^journey paused '; then
      if [ -z "$_paused_t" ]; then
        _paused_t=$(now_s)
      elif past "$_paused_t" 3; then
        echo "the journey paused: the clock goes on"
        xdotool key space
        _paused_t=""
        sleep 1
      fi
    else
      _paused_t=""
    fi
    sleep 0.5
  done
  return 0
}

# The screen centre of world cell $1 $2 from the last batch of site markers the trace printed (the
# view's scale from two of them); empty when the batch has too few.
cell_screen() {
  awk -v tx="$1" -v ty="$2" '
    /^site / { if (!in_batch) n = 0; in_batch = 1; n++; cx[n] = $6; cy[n] = $7; sx[n] = $8; sy[n] = $9; next }
    { in_batch = 0 }
    END {
      for (i = 2; i <= n && !ts; i++) if (cx[i] != cx[1]) ts = (sx[i] - sx[1]) / (cx[i] - cx[1]);
      if (ts) printf "%d %d\n", sx[1] + (tx - cx[1]) * ts, sy[1] + (ty - cy[1]) * ts
    }' "$LOG"
}

# The fixed world's top speed (key 4), once no window is open: a loaded machine gives the game a few
# frames a second, and each frame moves the party by the clock's speed; at the first speed a
# journey of six cells outlasted ten minutes under a parallel build.
top_speed() {
  close_late_windows 90 "the top speed" || return 1
  xdotool key 4
  sleep 0.5
}
