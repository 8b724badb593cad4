#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: started where there is no graphical session, or where the
# display set reaches no server, the real program says so in one Spanish line
# with the way out, and ends with status 1 instead of aborting.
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

# A display set that reaches no server: Qt would abort in English (status
# 134); the same line, naming what was tried. The platform Qt is told to use
# is the one tried, even with another display there.
mkdir -m 700 "$work/run"
python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$work/run/muerto"
n=90
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
while read -r variables nombra; do
  status=0
  # shellcheck disable=SC2046 # one word per variable
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$work/run" \
    $(echo "$variables" | tr , ' ') "$lapsor" "$work/doc.txt" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$variables: exit status $status, not 1: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$variables: not one line: $(cat "$work/err")"
  grep -q 'sesión gráfica' "$work/err" || fail "$variables: no word of a graphical session: $(cat "$work/err")"
  grep -q -F "$nombra" "$work/err" || fail "$variables: does not name $nombra: $(cat "$work/err")"
  [ ! -e "$work/doc.txt" ] || fail "$variables: the document was created"
done <<FIN
WAYLAND_DISPLAY=lapsor-ninguno WAYLAND_DISPLAY=lapsor-ninguno
WAYLAND_DISPLAY=muerto WAYLAND_DISPLAY=muerto
DISPLAY=:$n DISPLAY=:$n
WAYLAND_DISPLAY=muerto,DISPLAY=:$n DISPLAY=:$n
QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=muerto,DISPLAY=${DISPLAY:-:0} QT_QPA_PLATFORM=wayland
FIN

# A platform chosen by hand is Qt's business: no message of ours then.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$lapsor" --version >"$work/out" 2>&1
grep -q '^Lapsor ' "$work/out" || fail "--version did not answer"
echo "e2e no display: ok"
