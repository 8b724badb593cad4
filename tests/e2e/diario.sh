#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program with two timers running is killed with
# SIGKILL; started again it asks, Enter («Sí», the default) sets both running
# again, and the document written by Ctrl+W shows both advanced by at least
# the time the program was down.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

export XDG_STATE_HOME="$work/estado"
ms() { echo $(($(date +%s%N) / 1000000)); }
journals() { find "$XDG_STATE_HOME/lapsor" -maxdepth 1 -name '*.diario' 2>/dev/null; }
running_in_journal() { # count
  local j
  j=$(journals)
  [ -n "$j" ] && [ "$(grep -c '^lapsor' "$j")" -eq "$1" ]
}
seconds_of() { # name: the whole seconds of that timer's line in the document
  awk -v n="$1" -F'[ \r]' '$2 == n { split($1, t, ":"); print t[1] * 3600 + t[2] * 60 + t[3] }' "$doc"
}

start_wm
doc="$work/trabajo.txt"
printf '2\r\n0:00:00 uno\r\n0:10:00 dos\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
wait_for 5 "the first timer in the journal" running_in_journal 1
started=$(ms) # by now the first one runs
xdotool key --clearmodifiers Down space
wait_for 5 "both timers in the journal" running_in_journal 2
sleep 2

kill -KILL "$app"
wait "$app" 2>/dev/null || true
app=
killed=$(ms)
[ -n "$(journals)" ] || fail "no journal after the kill"
sleep 4

relaunched=$(ms)
start_app "$lapsor" "$doc"
wait_for 10 "the question" two_windows
question=$(xdotool search --onlyvisible --pid "$app" | grep -v "^$main\$" | head -1)
focus "$question" || true
xdotool key --clearmodifiers Return
wait_for 5 "the question to close" one_window_only
wait_for 5 "both timers running again" running_in_journal 2
sleep 1

focus "$main" || true
closing=$(ms)
xdotool key --clearmodifiers ctrl+w
wait_exit 10
[ "$status" -eq 0 ] || fail "the program exited with $status"
[ -z "$(journals)" ] || fail "a clean close left the journal: $(journals)"

down=$(((relaunched - killed) / 1000))
uno=$(seconds_of uno)
dos=$(seconds_of dos)
[ -n "$uno" ] && [ -n "$dos" ] || { od -c "$doc" >&2; fail "document not as expected"; }
[ "$uno" -ge "$down" ] && [ $((dos - 600)) -ge "$down" ] ||
  { cat "$doc" >&2; fail "not advanced by the $down s down"; }
# Counted from the first start through the kill: nothing of it lost but the
# last tick's tenth of a second and the whole-second cut of the document.
least=$(((closing - started - 1000) / 1000))
[ "$uno" -ge "$least" ] || { cat "$doc" >&2; fail "uno lost time: $uno s, at least $least"; }
echo "e2e journal: ok (down ${down} s, uno ${uno} s, dos ${dos} s)"
