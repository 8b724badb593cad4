#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the document's lock.
#   vacio, ilegible, muerto: a lock file left empty (a power cut just after it
#     was made), unreadable, or naming a process that is gone holds nothing:
#     the program opens the document as its own and saves it.
#   enlace, montaje: the same file reached through a second hard link, or
#     through a bind mount (needs root and unshare; skipped otherwise), is
#     open in the first program: the second one says so, shows it read-only
#     and never writes it.
set -euo pipefail
lapsor=$1
scenario=$2
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
otro=
lock=
trap 'stop_pids "$otro"; stop_all; [ -z "$lock" ] || rm -f "$lock"; rm -rf "$work"' EXIT

# Where every program of this user keeps the locks: the home of its entry in
# the system, not $HOME.
home=$(getent passwd "$(id -u)" | cut -d: -f6)
locks="$home/.local/state/lapsor/bloqueos"
key_of() { printf '%s' "$(realpath -m "$1")" | sha256sum | cut -c1-32; }
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

start_wm
mkdir -p "$work/docs"
doc="$work/docs/notas.txt"
printf '1\r\n0:01:00 Uno\r\n' >"$doc"

case $scenario in
vacio | ilegible | muerto)
  mkdir -p "$locks"
  lock="$locks/$(key_of "$doc").lock"
  case $scenario in
  vacio) : >"$lock" ;;
  ilegible) printf '\377\376 basura' >"$lock"; chmod 000 "$lock" ;;
  muerto) printf '2147483646\nlapsor\n%s\n' "$(hostname)" >"$lock" ;;
  esac
  start_app "$lapsor" "$doc"
  [ "$(xdotool getwindowname "$main")" = "Lapsor" ] ||
    fail "the document opened as '$(xdotool getwindowname "$main")'"
  [ "$(visible_windows)" -eq 1 ] || fail "a warning was shown"
  xdotool key --clearmodifiers Insert
  wait_for 5 "the edit dialog" two_windows
  xdotool type --delay 30 "Nuevo"
  xdotool key --clearmodifiers Return
  saved() { grep -q 'Nuevo' "$doc"; }
  wait_for 10 "the save" saved
  head -1 "$lock" | grep -qx "$app" || fail "the lock does not name the program: $(od -c "$lock" | head -3)"
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ "$status" -eq 0 ] || fail "the program exited with $status"
  [ ! -e "$lock" ] || fail "a clean close left the lock"
  lock=
  ;;
enlace | montaje)
  mkdir -p "$work/otra"
  if [ "$scenario" = enlace ]; then
    ln "$doc" "$work/otra/notas.txt"
    second=("$lapsor" "$work/otra/notas.txt")
  else
    [ "$(id -u)" -eq 0 ] &&
      unshare -m sh -c 'mount --bind "$1" "$2"' sh "$work/docs" "$work/otra" 2>/dev/null ||
      { echo "e2e lock montaje: skipped (needs root, unshare -m and mount --bind)"; exit 0; }
    second=(unshare -m sh -c 'mount --bind "$1" "$2" && exec "$3" "$2/notas.txt"' sh
      "$work/docs" "$work/otra" "$lapsor")
  fi
  start_app "$lapsor" "$doc"
  primero=$app
  # A save replaces the file by a new one: the lock follows it.
  xdotool key --clearmodifiers Insert
  wait_for 5 "the edit dialog" two_windows
  xdotool type --delay 30 "Del primero"
  xdotool key --clearmodifiers Return
  saved_first() { grep -q 'Del primero' "$doc"; }
  wait_for 10 "the first program's save" saved_first
  original=$(cat "$doc")

  "${second[@]}" >"$work/otro.log" 2>&1 & otro=$!
  # Under unshare the program is a child of the shell started; its windows
  # are found by their pid all the same once it has exec'd.
  warning_shown() { [ "$(windows_of "$otro")" -ge 2 ]; }
  wait_for 15 "the second program's warning" warning_shown
  read_only() { xdotool search --pid "$otro" --name '^Lapsor \(solo lectura\)$'; }
  wait_for 5 "the second program's read-only caption" read_only
  segunda=$(read_only | head -1)
  aviso=$(xdotool search --onlyvisible --pid "$otro" | grep -v "^$segunda\$" | head -1)
  xdotool getwindowname "$aviso" >/dev/null
  focus "$aviso" || true
  xdotool key --clearmodifiers Return
  warning_gone() { [ "$(windows_of "$otro")" -eq 1 ]; }
  wait_for 5 "the warning to close" warning_gone
  readonly_edit_and_close "$segunda" "$doc" "$original"
  focus "$main"
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ "$status" -eq 0 ] || fail "the first program exited with $status"
  grep -q 'Del otro' "$doc" && fail "the second program's timer reached the document"
  ;;
*) fail "unknown scenario $scenario" ;;
esac
echo "e2e lock $scenario: ok"
