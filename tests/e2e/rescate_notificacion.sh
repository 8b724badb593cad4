#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: SIGTERM when the document cannot be written ends the program,
# and the rescue copy is told to the desktop's notification service (a
# stand-in of ours on a private session bus) before it ends.
set -euo pipefail
lapsor=$1 servicio=$2 bus=$3
. "$(dirname "$0")/comun_x.sh"
on_private_bus "$bus" "$@"
work=$(mktemp -d)
trap 'stop_all; stop_pids "${svc:-}"; rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/estado

start_fake_notifications "$servicio"

start_wm
mkdir "$work/sub"
doc="$work/sub/notas.txt"
printf '1\r\n0:00:00 corre\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
rm -rf "$work/sub"
kill -s TERM "$app"
wait_exit 10
rescate=$(find "$XDG_STATE_HOME/lapsor" -name '*.rescate.txt')
[ -n "$rescate" ] && grep -q corre "$rescate" || fail "no rescue copy with the timer"
[ -s "$registro" ] || fail "no desktop notification before the program ended"
grep -qF "$rescate" "$registro" || { cat "$registro" >&2; fail "the notification does not name the rescue copy"; }
grep -qF "$rescate" "$work/out.log" || { cat "$work/out.log" >&2; fail "stderr does not name the rescue copy"; }
echo "e2e rescue notification: ok"
