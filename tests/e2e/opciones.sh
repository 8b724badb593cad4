#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: what the command line asks of a start reaches the real window.
# -debug: the middle button over a bar button shows its command in a plain
# box and runs nothing; without it the same press does nothing. -noautosave:
# a running timer and the end by SIGTERM leave the document as it was.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

# The title of the program's visible window other than the main one.
other_window_name() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    if [ "$w" != "$main" ]; then
      xdotool getwindowname "$w"
      return 0
    fi
  done
  return 1
}
# The middle of "Sumar tiempo", the bar's second button from the left.
click_sumar() { xdotool mousemove --window "$main" 154 16 click "$1"; }
terminar() {
  kill -s TERM "$app"
  wait_exit 10
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

start_wm
doc=$work/lapsors.txt
printf '1\r\n0:00:00 a\r\n' >"$doc"
cp "$doc" "$work/original"

# 1. -debug: the command text in a box of the program's name; Enter closes it,
# and no edit dialog follows (the command did not run).
start_app "$lapsor" -debug "$doc"
click_sumar 2
wait_for 10 "the box with the command" two_windows
[ "$(other_window_name)" = Lapsor ] || fail "debug: a window '$(other_window_name)' opened"
xdotool key --clearmodifiers Return
wait_for 10 "the box to close" one_window_only
click_sumar 1
wait_for 10 "the edit dialog" two_windows
[ "$(other_window_name)" = "Sumar tiempo" ] || fail "debug: the left button opened '$(other_window_name)'"
xdotool key --clearmodifiers Escape
wait_for 10 "the edit dialog to close" one_window_only
terminar "debug"
echo "debug box: ok"

# 2. Without -debug the middle button does nothing: the left click that
# follows opens the edit dialog and no box came before it.
start_app "$lapsor" "$doc"
click_sumar 2
click_sumar 1
wait_for 10 "the edit dialog" two_windows
[ "$(other_window_name)" = "Sumar tiempo" ] || fail "no debug: '$(other_window_name)' opened"
[ "$(visible_windows)" -eq 2 ] || fail "no debug: more than the edit dialog opened"
xdotool key --clearmodifiers Escape
wait_for 10 "the edit dialog to close" one_window_only
terminar "no debug"
echo "no debug: ok"

# 3. -noautosave: a timer runs for two seconds and the program ends by a
# signal; the document is byte for byte what it was. Without the switch the
# same steps write the timer's new time.
corre() { # switches...
  printf '1\r\n0:00:00 a\r\n' >"$doc"
  start_app "$lapsor" "$@" "$doc"
  xdotool key --clearmodifiers space
  sleep 2 # the timer's shown time moves on
  terminar "run $*"
}
corre -noautosave
cmp -s "$doc" "$work/original" || { od -c "$doc" >&2; fail "noautosave: the document was written"; }
corre
grep -qE '^0:00:0[1-9] a' "$doc" || { od -c "$doc" >&2; fail "without noautosave nothing was written"; }
echo "noautosave: ok"
