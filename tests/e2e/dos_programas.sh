#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: two programs on one document that cannot reach each other on a
# session bus (there is none here, as between two sessions or two users). The
# second one says so, shows the timers read-only and never writes; the first
# keeps saving its own changes.
# Once the first is killed, the next program takes the document over and
# saves again: a lock left by a dead process does not hold.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
otro=
trap 'stop_pids "$otro"; stop_all; rm -rf "$work"' EXIT

start_wm
doc="$work/compartido.txt"
printf '1\r\n0:01:00 Uno\r\n' >"$doc"
original=$(cat "$doc")

start_app "$lapsor" "$doc"
primero=$app primera=$main

# The second program: a warning naming the other process, then the read-only
# caption on its main window.
"$lapsor" "$doc" >"$work/otro.log" 2>&1 & otro=$!
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
warning_shown() { [ "$(windows_of "$otro")" -ge 2 ]; }
wait_for "$arranque" "the second program's warning" warning_shown
read_only() { xdotool search --pid "$otro" --name '^Lapsor \(solo lectura\)$'; }
wait_for 5 "the second program's read-only caption" read_only
segunda=$(read_only | head -1)
aviso=$(xdotool search --onlyvisible --pid "$otro" | grep -v "^$segunda\$" | head -1)
focus "$aviso" || true
xdotool key --clearmodifiers Return
warning_gone() { [ "$(windows_of "$otro")" -eq 1 ]; }
wait_for 5 "the warning to close" warning_gone

# A timer added in the read-only window is never written, not even on close.
readonly_edit_and_close "$segunda" "$doc" "$original"

# The first program saves its own change, about a second after it.
focus "$primera"
xdotool key --clearmodifiers Insert
app_windows() { [ "$(windows_of "$primero")" -ge 2 ]; }
wait_for 5 "the first program's edit dialog" app_windows
xdotool type --delay 30 "Del primero"
xdotool key --clearmodifiers Return
saved_first() { grep -q 'Del primero' "$doc"; }
wait_for 10 "the first program's save" saved_first
grep -q 'Del otro' "$doc" && fail "the second program's timer reached the document"

# Killed, the first leaves its lock behind; the next program still takes the
# document: its own caption, no warning, and its changes are saved.
kill -KILL "$primero"
wait "$primero" 2>/dev/null || true
app=
start_app "$lapsor" "$doc"
[ "$(xdotool getwindowname "$main")" = "Lapsor" ] ||
  fail "after the first program died the document is still '$(xdotool getwindowname "$main")'"
[ "$(visible_windows)" -eq 1 ] || fail "the third program showed a warning"
xdotool key --clearmodifiers Insert
wait_for 5 "the third program's edit dialog" two_windows
xdotool type --delay 30 "Del tercero"
xdotool key --clearmodifiers Return
wait_for 5 "the edit dialog to close" one_window_only
xdotool key --clearmodifiers ctrl+w
wait_exit 10
[ "$status" -eq 0 ] || fail "the third program exited with $status"
grep -q 'Del primero' "$doc" || fail "the first program's timer was lost"
grep -q 'Del tercero' "$doc" || fail "the third program's timer was not saved"
echo "e2e two programs on one document: ok"
