#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: a long list sorted by name. A signal that comes while the order
# is being worked out ends the program at once, the document saved whole; left
# alone, the rows come back in Spanish order and are saved so.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

n=200000
doc="$work/larga.txt"
# Names that sort the other way from the document's order: "n199999" first.
write_doc() {
  awk -v n="$n" 'BEGIN { printf "%d\r\n", n; for (i = 0; i < n; i++) printf "0:00:00 n%06d\r\n", n - 1 - i }' >"$doc"
}
first_name() { sed -n '2p' "$doc" | tr -d '\r' | sed 's/^0:00:00 //'; }

start_wm
write_doc
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers ctrl+2
kill -TERM "$app"
wait_exit 5
[ "$status" -eq 0 ] || fail "the program exited with $status"
[ "$(grep -c '^0:00:00 n' "$doc")" -eq "$n" ] || fail "the document was not saved whole"

write_doc
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers ctrl+2
sorted() { [ "$(first_name)" = n000000 ]; }
wait_for 30 "the sorted document" sorted
[ "$(sed -n "$((n + 1))p" "$doc" | tr -d '\r')" = "0:00:00 n199999" ] || fail "the last row is not the last name"
[ "$(grep -c '^0:00:00 n' "$doc")" -eq "$n" ] || fail "rows were lost in the sort"
xdotool key --clearmodifiers ctrl+w
wait_exit 10
[ "$status" -eq 0 ] || fail "the program exited with $status"
echo "e2e long sort: ok"
