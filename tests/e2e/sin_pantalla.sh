#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: started where there is no graphical session, the real program
# says so in one Spanish line with the way out, and ends with status 1 instead
# of aborting.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$lapsor" "$work/doc.txt" \
  >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ ! -s "$work/out" ] || fail "wrote to standard output: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line: $(cat "$work/err")"
grep -q 'sesión gráfica' "$work/err" || fail "no word of a graphical session: $(cat "$work/err")"
grep -q 'xvfb-run' "$work/err" || fail "no xvfb-run hint: $(cat "$work/err")"
[ ! -e "$work/doc.txt" ] || fail "the document was created"

# A platform chosen by hand is Qt's business: no message of ours then.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$lapsor" --version >"$work/out" 2>&1
grep -q '^Lapsor ' "$work/out" || fail "--version did not answer"
echo "e2e no display: ok"
