#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the user's window size is kept between two runs of the real
# program (in the user's settings, not beside the document), and a second
# program on a document already open says in its caption that it will not save.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
export XDG_CONFIG_HOME="$work/config"
trap 'stop_all; stop_pids "${otro:-}"; rm -rf "$work"' EXIT

size_of() { xdotool getwindowgeometry "$1" | awk '/Geometry:/ {print $2}'; }
size_is() { [ "$(size_of "$1")" = "$2" ]; }

start_wm
mkdir "$work/docs"
doc="$work/docs/lista.txt"
printf '1\r\n0:00:00 uno\r\n' >"$doc"

start_app "$lapsor" "$doc"
first=$(size_of "$main")
[ "${first%x*}" = 321 ] || fail "the first window is $first, not 321 wide"
xdotool windowsize "$main" 520 430
wait_for 5 "the window to take the new size" size_is "$main" 520x430
focus "$main"
xdotool key --clearmodifiers ctrl+w
wait_exit 10
[ "$status" -eq 0 ] || fail "the program exited with $status"
grep -q 'tamano' "$XDG_CONFIG_HOME/lapsor/lapsor.conf" || fail "no size in the user's settings"
[ "$(ls -A "$work/docs")" = lista.txt ] || fail "something was written beside the document: $(ls -A "$work/docs")"

start_app "$lapsor" "$doc"
wait_for 5 "the remembered size" size_is "$main" 520x430
[ "$(xdotool getwindowname "$main")" = "Lapsor" ] || fail "the first program's caption is '$(xdotool getwindowname "$main")'"

# A second program on the same document: its warning first, then its caption.
"$lapsor" "$doc" >"$work/otro.log" 2>&1 & otro=$!
read_only() { xdotool search --pid "$otro" --name '^Lapsor \(solo lectura\)$'; }
wait_for "$arranque" "the second program's read-only caption" read_only
kill "$otro"; wait "$otro" 2>/dev/null || true; otro=
echo "e2e window size and read-only caption: ok"
