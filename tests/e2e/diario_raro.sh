#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: journals in odd places.
#   ruta: a document whose path holds a TAB and a line break; a timer runs,
#     the program is killed with SIGKILL, started again, «Sí»: the timer runs
#     again, advanced by the time down.
#   fifo, cero: the journal's place holds a FIFO, or a link to /dev/zero: the
#     program starts at once, says the journal could not be read, sets it
#     aside unread and stays small.
set -euo pipefail
lapsor=$1
scenario=$2
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT

export XDG_STATE_HOME="$work/estado"
state="$XDG_STATE_HOME/lapsor"
ms() { echo $(($(date +%s%N) / 1000000)); }
journals() { find "$state" -maxdepth 1 -name '*.diario' ! -name '*apartado*' 2>/dev/null; }
running_in_journal() { # count
  local j
  j=$(journals)
  [ -n "$j" ] && [ "$(grep -c '^lapsor' "$j")" -eq "$1" ]
}
# A question or warning comes with the window: the main window cannot take
# the focus while it is open, so it is not given it first.
start_with_question() { # lapsor args...
  "$@" >"$work/out.log" 2>&1 & app=$!
  wait_for 10 "the window and its question" two_windows
  main=$(xdotool search --onlyvisible --pid "$app" | head -1)
}
answer_question() {
  local q
  q=$(xdotool search --onlyvisible --pid "$app" | grep -v "^$main\$" | head -1)
  focus "$q" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the question to close" one_window_only
}

start_wm
case $scenario in
ruta)
  dir="$work/con"$'\t'"tab"$'\n'"y salto"
  mkdir -p "$dir"
  doc="$dir/notas"$'\t'".txt"
  printf '1\r\n0:10:00 uno\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  wait_for 5 "the timer in the journal" running_in_journal 1
  started=$(ms) # by now it runs
  sleep 2
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
  app=
  start_with_question "$lapsor" "$doc"
  answer_question
  wait_for 5 "the timer running again" running_in_journal 1
  sleep 1
  focus "$main" || true
  closing=$(ms)
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ "$status" -eq 0 ] || fail "the program exited with $status"
  [ -z "$(journals)" ] || fail "a clean close left the journal"
  # Counted from the first start through the kill and the time down, less
  # the whole-second cut of the document and a tick.
  least=$((600 + (closing - started) / 1000 - 1))
  got=$(awk -F'[ :\r]' 'NR == 2 { print $1 * 3600 + $2 * 60 + $3 }' "$doc")
  [ "$got" -ge "$least" ] || { od -c "$doc" >&2; fail "uno at $got s, at least $least"; }
  ;;
fifo | cero)
  doc="$work/notas.txt"
  printf '1\r\n0:10:00 uno\r\n' >"$doc"
  mkdir -p "$state"
  key=$(printf '%s' "$(realpath "$doc")" | sha256sum | cut -c1-32)
  journal="$state/$key.diario"
  if [ "$scenario" = fifo ]; then mkfifo "$journal"; else ln -s /dev/zero "$journal"; fi
  # Bounded: a start that blocked or read without end would show no window.
  start_with_question "$lapsor" "$doc"
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$app/status")
  [ "$rss" -lt 300000 ] || fail "the program takes $rss kB"
  answer_question
  [ ! -e "$journal" ] && [ ! -L "$journal" ] || fail "the journal was not set aside"
  aside=$(find "$state" -maxdepth 1 -name '*apartado*')
  [ -n "$aside" ] || fail "nothing set aside"
  if [ "$scenario" = fifo ]; then [ -p "$aside" ]; else [ -L "$aside" ]; fi ||
    fail "what was set aside is not the journal found: $(ls -l "$aside")"
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ "$status" -eq 0 ] || fail "the program exited with $status"
  ;;
*) fail "unknown scenario $scenario" ;;
esac
echo "e2e odd journal $scenario: ok"
