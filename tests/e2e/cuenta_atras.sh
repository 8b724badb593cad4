#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program on a document, a countdown started with Space,
# the notification on screen, the document written on close.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

start_wm
doc="$work/cocina.txt"
printf '2\r\n-0:00:02 T\xc3\xa9\r\n0:05:00 Pasta\r\n' >"$doc"
# The sound library is no part of the start: it is loaded once the window
# is up, before any alarm is due.
! readelf -d "$lapsor" | grep -q 'NEEDED.*libcanberra' || fail "the program links the sound library at start"
start_app "$lapsor" "$doc"
[ "$(xdotool getwindowname "$main")" = "Lapsor" ] || fail "main window title is '$(xdotool getwindowname "$main")'"
sound_loaded() { grep -q 'libcanberra\.so' "/proc/$app/maps"; }
wait_for 5 "the sound library to be loaded after the first frame" sound_loaded
xdotool key --clearmodifiers space

wait_for 10 "the finish notification" two_windows
# Enter answers the notification; the main window then takes keys again.
note=$(xdotool search --onlyvisible --pid "$app" | grep -v "^$main\$" | head -1)
focus "$note" || true
xdotool key --clearmodifiers Return
wait_for 5 "the notification to close" one_window_only

focus "$main" || true
xdotool key --clearmodifiers ctrl+w
wait_exit 10
[ "$status" -eq 0 ] || fail "the program exited with $status"

expected=$(printf '2\r\n0:00:00 T\xc3\xa9\r\n0:05:00 Pasta\r\n')
[ "$(cat "$doc")" = "$expected" ] || { od -c "$doc" >&2; fail "document not as expected"; }
echo "e2e countdown: ok"
