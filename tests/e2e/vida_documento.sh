#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: where two events meet, nothing is lost.
#   cambio_bajo_pregunta  another program replaces the document again while
#                         the question about its first change is open; «Conservar
#                         los míos»: both of its versions are in backups.
#   senal_bajo_pregunta   SIGTERM while the restore question is open leaves the
#                         journal as it was: the next start asks again.
#   matar_bajo_pregunta   SIGKILL while the outside-change question is open: the
#                         next start has the timer running, with the time it
#                         was down, asks again, and the other version is kept.
#   cierre_fallido        the document's folder is gone at close: the box names
#                         the rescue copy, «Cerrar» ends with the timers in it.
#   carpeta_sincronizada  a helper replaces the document every second while
#                         timers run and every question is answered; at the end
#                         every version it wrote is in the document or a backup
#                         (SOAK=seconds to run longer by hand; 20 s by default).
set -euo pipefail
lapsor=$1
escenario=$2
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
helper=
trap 'stop_pids "$helper"; stop_all; rm -rf "$work"' EXIT

export XDG_STATE_HOME="$work/estado"
journals() { find "$XDG_STATE_HOME/lapsor" -maxdepth 1 -name '*.diario' ! -name '*.apartado-*' 2>/dev/null; }
has_journal() { [ -n "$(journals)" ]; }
other_window() { xdotool search --onlyvisible --pid "$app" | grep -v "^$main\$" | head -1; }
# A start that opens with a question: the main window cannot take the focus
# under it, so it is found once the question has closed.
start_asking() {
  "$@" >"$work/out.log" 2>&1 & app=$!
  main=
  wait_for 15 "the main window and its question" two_windows
}
found_main() { main=$(xdotool search --onlyvisible --pid "$app" | head -1); }
answer() { # keys: answers the open box
  local w
  w=$(other_window)
  [ -n "$w" ] && focus "$w" || true
  xdotool key --clearmodifiers "$@"
}
# Another program's way of saving: a new file renamed over the document.
replace() { # content
  printf '%s' "$1" >"$doc.tmp"
  mv -f "$doc.tmp" "$doc"
}
kept_file() { # file: its bytes are in the document or in a backup beside it
  local f
  for f in "$doc" "$doc".bak "$doc".*.bak; do
    [ -f "$f" ] && cmp -s "$f" "$1" && return 0
  done
  return 1
}
kept() { # content
  printf '%s' "$1" >"$work/buscada"
  kept_file "$work/buscada"
}

start_wm
mkdir -p "$work/docs"
doc="$work/docs/trabajo.txt"
printf '1\r\n0:00:00 Pasta\r\n' >"$doc"

case $escenario in
cambio_bajo_pregunta)
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space space # started and stopped: a change to save
  replace $'1\r\n0:01:00 Suya 1\r\n'
  wait_for 10 "the question" two_windows
  sleep 0.5
  replace $'1\r\n0:02:00 Suya 2\r\n'
  sleep 0.5
  first=$(other_window)
  answer Return # «Conservar los míos», the first button
  new_box() { w=$(other_window); [ -n "$w" ] && [ "$w" != "$first" ]; }
  wait_for 10 "the backups named" new_box
  answer Return
  wait_for 5 "the notice to close" one_window_only
  kept $'1\r\n0:01:00 Suya 1\r\n' || fail "the version shown in the question was lost"
  kept $'1\r\n0:02:00 Suya 2\r\n' || fail "the version written under the question was lost"
  grep -q 'Pasta' "$doc" || fail "the user's timers are not in the document"
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ -z "$(journals)" ] || fail "a clean close left the journal"
  echo "e2e change under the question: ok"
  ;;
senal_bajo_pregunta)
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  wait_for 5 "the journal" has_journal
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
  app=
  antes=$(cat "$(journals)")
  documento=$(cat "$doc")
  start_asking "$lapsor" "$doc"
  kill -TERM "$app"
  wait_exit 10
  [ "$status" -eq 0 ] || fail "SIGTERM under the question: exit status $status"
  has_journal || fail "the journal went with a question never answered"
  [ "$(cat "$(journals)")" = "$antes" ] || fail "the journal changed under the question"
  [ "$(cat "$doc")" = "$documento" ] || fail "the document changed under the question"
  start_asking "$lapsor" "$doc"
  # The question is the window with the focus.
  xdotool key --clearmodifiers Return # «Sí»
  wait_for 5 "the question to close" one_window_only
  found_main
  sleep 1.2
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  secs=$(awk -F'[ :\r]' '$4 == "Pasta" { print $1 * 3600 + $2 * 60 + $3 }' "$doc")
  [ "${secs:-0}" -ge 1 ] || { od -c "$doc" >&2; fail "Pasta did not go on counting"; }
  echo "e2e signal under the restore question: ok"
  ;;
matar_bajo_pregunta)
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space space space # started, stopped (a change to save), running
  replace $'1\r\n0:01:00 Suya 1\r\n'
  wait_for 10 "the question" two_windows
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
  app=
  printf '1\r\n0:01:00 Suya 1\r\n' | cmp -s - "$doc" || fail "the document changed under the question"
  sleep 4 # down
  start_asking "$lapsor" "$doc"
  # The notice, «¿Seguir contando?» («Sí»), the question again at the first
  # save («Conservar los míos») and the backup named: each the default button
  # of the box that has the focus.
  for _ in $(seq 30); do
    grep -q 'Pasta' "$doc" && one_window_only && break
    two_windows && xdotool key --clearmodifiers Return
    sleep 0.5
  done
  grep -q 'Pasta' "$doc" || fail "the timers did not come back into the document"
  kept $'1\r\n0:01:00 Suya 1\r\n' || fail "the other program's version was lost"
  found_main
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  secs=$(awk -F'[ :\r]' '$4 == "Pasta" { print $1 * 3600 + $2 * 60 + $3 }' "$doc")
  [ "${secs:-0}" -ge 4 ] || { od -c "$doc" >&2; fail "Pasta came back without the time it was down"; }
  [ -z "$(journals)" ] || fail "a clean close left the journal"
  ! ls "$XDG_STATE_HOME"/lapsor/*.rescate.txt >/dev/null 2>&1 || fail "the rescue copy stayed once saved"
  echo "e2e kill under the outside-change question: ok (Pasta at $secs s)"
  ;;
cierre_fallido)
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  sleep 1.5 # saved once, running
  rm -rf "$work/docs"
  xdotool key --clearmodifiers ctrl+w
  # The file is gone with its folder: first the question about that;
  # «Conservar los míos» makes it again, which fails.
  wait_for 10 "the question about the removed file" two_windows
  first=$(other_window)
  answer Return
  new_box() { w=$(other_window); [ -n "$w" ] && [ "$w" != "$first" ]; }
  wait_for 10 "the failed save at close" new_box
  box=$(other_window)
  rescates=("$XDG_STATE_HOME"/lapsor/*.rescate.txt)
  [ -f "${rescates[0]}" ] || fail "no rescue copy while the box is open"
  grep -q 'Pasta' "${rescates[0]}" || fail "the rescue copy lacks the timers"
  answer Escape # «Cerrar», the box's cancel once the rescue copy is written
  wait_exit 10
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ -f "${rescates[0]}" ] || fail "the rescue copy went at close"
  [ -z "$(journals)" ] || fail "a clean close left the journal"
  # The next start of the document names the rescue copy.
  mkdir -p "$work/docs"
  start_asking "$lapsor" "$doc"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  found_main
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  echo "e2e failed close: ok (rescue copy ${rescates[0]##*/})"
  ;;
carpeta_sincronizada)
  soak=${SOAK:-20}
  mkdir -p "$work/versiones"
  # The helper: every second a new version renamed over the document. Before
  # each, it notes whether its last version was still there (then it
  # replaces its own; otherwise something else wrote over it).
  (
    n=0
    while :; do
      if [ "$n" -gt 0 ] && [ "$(cat "$doc" 2>/dev/null)" = "$(cat "$work/versiones/$n")" ]; then
        touch "$work/versiones/$n.propia"
      fi
      n=$((n + 1))
      printf '1\r\n0:00:%02d Suya %d\r\n' $((n % 60)) "$n" >"$work/versiones/$n"
      cp "$work/versiones/$n" "$doc.tmp"
      mv -f "$doc.tmp" "$doc"
      sleep 1
    done
  ) &
  helper=$!
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  end=$(($(date +%s) + soak))
  preguntas=0
  while [ "$(date +%s)" -lt "$end" ]; do
    if two_windows; then
      sleep "0.$((RANDOM % 9 + 2))"
      [ $((RANDOM % 4)) -eq 0 ] && sleep 1
      answer Return # «Conservar los míos», or Aceptar on a notice
      preguntas=$((preguntas + 1))
    else
      # A stop and a start: a change saved a second later.
      focus "$main" || true
      xdotool key --clearmodifiers space
      sleep 0.3
    fi
  done
  stop_pids "$helper"
  wait "$helper" 2>/dev/null || true
  helper=
  sleep 1.2
  for _ in $(seq 20); do
    two_windows || break
    answer Return
    sleep 0.5
  done
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  for _ in $(seq 20); do
    kill -0 "$app" 2>/dev/null || break
    two_windows && answer Return
    sleep 0.5
  done
  wait_exit 10
  escritas=0
  conservadas=0
  propias=0
  for v in "$work"/versiones/*; do
    case $v in *.propia) continue ;; esac
    escritas=$((escritas + 1))
    if [ -e "$v.propia" ]; then
      propias=$((propias + 1))
    elif kept_file "$v"; then
      conservadas=$((conservadas + 1))
    else
      fail "version ${v##*/} was written over and lost"
    fi
  done
  sobrescritas=$((escritas - propias))
  echo "e2e synced folder: ok (${soak} s, $escritas versions written, $sobrescritas written over by Lapsor, $conservadas of $sobrescritas kept, $preguntas boxes answered)"
  ;;
*) fail "unknown scenario $escenario" ;;
esac
