#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: SIGTERM, SIGINT and SIGHUP save the document as closing the
# window does, and the program exits 0.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

start_wm
for sig in TERM INT HUP; do
  doc="$work/$sig.txt"
  printf '1\r\n0:00:00 corre\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  # Running, the document is due for saving within a second.
  sleep 1.5
  kill -s "$sig" "$app"
  wait_exit 10
  [ "$status" -eq 0 ] || fail "SIG$sig: exit status $status"
  grep -q $'^0:00:0[1-9] corre\r$' "$doc" || { od -c "$doc" >&2; fail "SIG$sig: the running time was not saved"; }
done
echo "e2e signals: ok"
