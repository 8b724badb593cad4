#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program wakes only while a timer runs. Waiting, its
# user-interface thread stays asleep; shown with a timer running, the time
# changes on screen at about one wake a second; minimised with the selected timer
# running, the caption the taskbar shows follows the timer second by second at
# about one wake a second for the whole program;
# stopped again, the thread goes back to sleep; a timer running out of view
# costs no wake.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

# Times a thread of the program has been switched in since it started; the
# user-interface thread is the one whose id is the process's.
thread_switches() { awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' "/proc/$app/task/$1/status"; }
switches() { thread_switches "$app"; }
# Wake-ups over a span of real time: a few are allowed for what the desktop
# sends; the old periodic tick woke ten times a second.
quiet_for() { # seconds, description
  local before after
  before=$(switches)
  sleep "$1"
  after=$(switches)
  [ $((after - before)) -le $(($1 * 2)) ] ||
    fail "$2: the thread woke $((after - before)) times in $1 s"
}

start_wm
doc="$work/cocina.txt"
# More rows than the window shows: the last one runs out of view at the end.
{
  printf '30\r\n0:00:00 Pasta\r\n0:05:00 Arroz\r\n'
  for i in $(seq 3 30); do printf '0:00:00 Fila %d\r\n' "$i"; done
} >"$doc"
start_app "$lapsor" "$doc"
sleep 1 # the start-up's own events
quiet_for 3 "waiting with every timer stopped"

xdotool key --clearmodifiers space
# On screen, the running time reaches the display every second, and costs
# about one wake a second: the user-interface thread is not woken again for
# each drawing, and the thread that reads the display's events sleeps.
xcb_thread() { # the thread that reads the display's events
  local t
  for t in /proc/"$app"/task/*; do
    [ "$(cat "$t/comm")" = QXcbEventQueue ] && { echo "${t##*/}"; return; }
  done
}
shot() { import -window "$main" "$1" 2>/dev/null; }
sleep 1 # the start's own events
reader=$(xcb_thread)
[ -n "$reader" ] || fail "no thread reads the display's events"
ui0=$(switches) rd0=$(thread_switches "$reader")
shot "$work/a.png"
sleep 4
shot "$work/b.png"
ui1=$(switches) rd1=$(thread_switches "$reader")
changed=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 0 ] 2>/dev/null || fail "the running time did not change on screen ($changed)"
[ $((ui1 - ui0)) -le 12 ] || fail "shown and running, the thread woke $((ui1 - ui0)) times in 4 s"
[ $((rd1 - rd0)) -le 3 ] || fail "the display's event reader woke $((rd1 - rd0)) times in 4 s"
xdotool windowminimize --sync "$main"
caption_running() { xdotool getwindowname "$main" | grep -qE '^0:00:0[0-9] - Pasta$'; }
wait_for 10 "the caption to show the running time" caption_running
first=$(xdotool getwindowname "$main")
caption_moved() { caption_running && [ "$(xdotool getwindowname "$main")" != "$first" ]; }
wait_for 3 "the caption to follow the next second" caption_moved
# Minimised, the caption's second costs one wake: its property changes are
# not echoed back to the program (they woke both threads some nine times a
# second together). A little room for what the desktop sends.
before=$(xdotool getwindowname "$main")
ui0=$(switches) rd0=$(thread_switches "$reader")
sleep 4
ui1=$(switches) rd1=$(thread_switches "$reader")
after=$(xdotool getwindowname "$main")
[[ "$after" =~ ^0:00:[0-9][0-9]\ -\ Pasta$ && "$after" != "$before" ]] ||
  fail "minimised, the caption stopped following the time ($before, then $after)"
[ $((ui1 - ui0 + rd1 - rd0)) -le 14 ] ||
  fail "minimised, the threads woke $((ui1 - ui0)) + $((rd1 - rd0)) times in 4 s"

focus "$main" || true
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
caption_plain() { [ "$(xdotool getwindowname "$main")" = "Lapsor" ]; }
wait_for 10 "the caption to come back" caption_plain
xdotool key --clearmodifiers space
# The stop is a change: its save comes a moment later. Then all is still.
sleep 3
quiet_for 3 "waiting after the timer stopped"

# Started at the bottom of the list and left there, out of view and not
# selected, a running timer costs no wake at all: the thread sleeps as when
# nothing runs (the old wake woke it every second for it).
xdotool key --clearmodifiers End space Home
sleep 1
ui0=$(switches)
sleep 4
ui1=$(switches)
[ $((ui1 - ui0)) -le 3 ] || fail "a timer out of view woke the thread $((ui1 - ui0)) times in 4 s"

xdotool key --clearmodifiers ctrl+w
wait_exit 10
[ "$status" -eq 0 ] || fail "the program exited with $status"
grep -qE '^0:00:(0[1-9]|[1-5][0-9]) Pasta' "$doc" || { od -c "$doc" >&2; fail "the timer did not run"; }
# Saved with the time it had run, though it was never drawn while it ran.
grep -qE '^0:00:0[4-9] Fila 30' "$doc" || { od -c "$doc" >&2; fail "the timer out of view was not saved"; }
echo "e2e wake: ok"
