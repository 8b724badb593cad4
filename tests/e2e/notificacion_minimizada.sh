#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: a countdown that finishes while the window is minimised also
# reaches the desktop's notification service (a stand-in of ours on a private
# session bus), once, with the finish message.
set -euo pipefail
lapsor=$1 servicio=$2 bus=$3
. "$(dirname "$0")/comun_x.sh"
on_private_bus "$bus" "$@"
work=$(mktemp -d)
trap 'stop_all; stop_pids "${svc:-}"; rm -rf "$work"' EXIT

start_fake_notifications "$servicio"

start_wm
doc="$work/horno.txt"
printf '1\r\n-0:00:02 Horno\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
xdotool windowminimize --sync "$main"

wait_for 10 "the desktop notification" test -s "$registro"
sleep 1 # a second call would come at once
[ "$(wc -l <"$registro")" -eq 1 ] || { cat "$registro" >&2; fail "expected one notification"; }
grep -qF "\"$(mensaje_final Horno)\"" "$registro" || { cat "$registro" >&2; fail "message"; }
grep -q '"app_name": *"Lapsor"' "$registro" || { cat "$registro" >&2; fail "app name"; }
echo "e2e desktop notification: ok"
