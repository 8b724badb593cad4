#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: one window per document in a session, and commands from outside,
# on a private session bus. Scenarios:
#   segunda     a second launch on an open, minimised document ends with 0 and
#               the first window is restored and active, the launch's startup
#               notification completed; no read-only window.
#               From another session (another bus) the document opens
#               read-only as before.
#   dos         two documents side by side stay two windows; the same document
#               by another spelling of its path is the same document
#   ordenes     -orden:Nuevo opens the dialog in the running window,
#               -orden:IniciarParar:Trabajo starts and stops that timer, an
#               unknown word or name ends with 2, a Spanish line, and nothing
#               done; with no window open the command starts one
#   escritorio  the desktop's calls (gdbus): Activate starts the program by
#               D-Bus activation on the user's own document and brings it back
#               when minimised; ActivateAction runs a command word
#   accion      started by the bus for a desktop action («Nuevo lapsor»), the
#               new-timer dialog hangs from the window it opens
#   abrir       started by the bus only to open another document, the program
#               shows that one in a window of its own and none of the user's
set -euo pipefail
lapsor=$1 escenario=$2 conf=$3
. "$(dirname "$0")/comun_x.sh"
if [ -z "${LAPSOR_EN_BUS:-}" ]; then
  # A bus that starts the program under the application's name, as the
  # installed D-Bus service does, and nothing else; the run inside it removes
  # the folder as it ends.
  servicios=$(mktemp -d)
  printf '[D-BUS Service]\nName=org.lapsor.Lapsor\nExec=%s -personal\n' "$lapsor" \
    >"$servicios/org.lapsor.Lapsor.service"
  sed "s|</busconfig>|  <servicedir>$servicios</servicedir>\n</busconfig>|" "$conf" >"$servicios/bus.conf"
  export LAPSOR_SERVICIOS=$servicios
  on_private_bus "$servicios/bus.conf" "$@"
fi
work=$(mktemp -d)
export XDG_STATE_HOME="$work/estado" XDG_DATA_HOME="$work/datos" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# What the bus starts lives in the same folders.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.UpdateActivationEnvironment \
  "{'XDG_STATE_HOME': '$XDG_STATE_HOME', 'XDG_DATA_HOME': '$XDG_DATA_HOME', 'XDG_RUNTIME_DIR': '$XDG_RUNTIME_DIR'}" \
  >/dev/null || fail "the bus's activation environment"
trap 'stop_pids "${otra:-}" "${tercera:-}"; stop_all; rm -rf "$work" "$LAPSOR_SERVICIOS"' EXIT

activa() { xdotool getactivewindow 2>/dev/null; }
es_activa() { [ "$(activa)" = "$1" ]; }
normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
restaurada_y_activa() { normal "$1" && es_activa "$1"; }
solo_lectura() { xdotool search --name '^Lapsor \(solo lectura\)$' 2>/dev/null; }
ventanas_de() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
diario() { find "$XDG_STATE_HOME/lapsor" -maxdepth 1 -name '*.diario' 2>/dev/null; }
en_marcha() { # name: the document's journal says that timer runs
  local j
  j=$(diario)
  [ -n "$j" ] && grep -q "^lapsor.*	$1\$" "$j"
}
parado() { [ -z "$(diario)" ]; }
# Runs a second launch to its end, bounded; its status in $segunda, what it
# said on standard error in $work/segunda.err.
segunda_vez() {
  segunda=0
  timeout 60 "$lapsor" "$@" >"$work/segunda.out" 2>"$work/segunda.err" || segunda=$?
}

start_wm
doc="$work/lista.txt"
printf '2\r\n0:00:00 Trabajo\r\n0:01:00 Pausa\r\n' >"$doc"

case $escenario in
segunda)
  start_app "$lapsor" "$doc"
  xdotool windowminimize --sync "$main"
  wait_for 10 "the window to be minimised" bash -c "! xprop -id $main WM_STATE | grep -q 'window state: Normal'"
  # The launcher's startup notification is completed by the window that took
  # the launch over (its "remove" message, from that window, to the root).
  xev -root -event property >"$work/raiz.log" 2>&1 & otra=$!
  # Listening once a change of the root's own shows in its log.
  escucha() { xprop -root -f _LAPSOR_PRUEBA 8s -set _LAPSOR_PRUEBA si && grep -q _LAPSOR_PRUEBA "$work/raiz.log"; }
  wait_for 10 "the root window's listener" escucha
  DESKTOP_STARTUP_ID="lanzador-1_TIME$(date +%s)" segunda_vez "$doc"
  [ "$segunda" -eq 0 ] || fail "the second launch ended with $segunda: $(cat "$work/segunda.err")"
  wait_for 10 "the first window restored and active" restaurada_y_activa "$main"
  completada() { grep -q "window $(printf '0x%x' "$main"),\$" -A1 "$work/raiz.log" &&
    grep -A1 "window $(printf '0x%x' "$main")," "$work/raiz.log" | grep -q _NET_STARTUP_INFO_BEGIN; }
  wait_for 10 "the launch's startup notification completed" completada
  stop_pids "$otra"; otra=
  [ -z "$(solo_lectura)" ] || fail "a read-only window was opened"
  [ "$(visible_windows)" -eq 1 ] || fail "the first program shows $(visible_windows) windows"
  kill -0 "$app" || fail "the first program ended"

  # Another session (a bus of its own): the document's lock holds, as today.
  dbus-run-session --config-file="$conf" -- "$lapsor" "$doc" >"$work/tercera.log" 2>&1 & tercera=$!
  wait_for "$arranque" "the other session's read-only window" solo_lectura
  xdotool getwindowpid "$(solo_lectura | head -1)" >"$work/tercera.pid"
  kill "$(cat "$work/tercera.pid")"
  wait "$tercera" 2>/dev/null || true
  tercera=
  ;;
dos)
  start_app "$lapsor" "$doc"
  primera=$app
  otro="$work/otra.txt"
  printf '1\r\n0:02:00 Otra\r\n' >"$otro"
  "$lapsor" "$otro" >"$work/otra.log" 2>&1 & otra=$!
  otra_visible() { [ "$(ventanas_de "$otra")" -ge 1 ]; }
  wait_for "$arranque" "the second document's window" otra_visible
  [ "$(ventanas_de "$primera")" -eq 1 ] || fail "the first program shows $(ventanas_de "$primera") windows"
  kill -0 "$otra" || fail "the second document's program ended"
  [ -z "$(solo_lectura)" ] || fail "a read-only window was opened"
  # The first document again, by a relative path through a link to its folder.
  ln -s "$work" "$work/enlace"
  cd "$work/enlace"
  segunda_vez ./lista.txt
  cd "$work"
  [ "$segunda" -eq 0 ] || fail "the launch by another path ended with $segunda: $(cat "$work/segunda.err")"
  wait_for 10 "the first window active" es_activa "$main"
  [ "$(ventanas_de "$primera")" -eq 1 ] && [ "$(ventanas_de "$otra")" -eq 1 ] ||
    fail "windows: $(ventanas_de "$primera") and $(ventanas_de "$otra")"
  ;;
ordenes)
  start_app "$lapsor" "$doc"
  segunda_vez -orden:Nuevo "$doc"
  [ "$segunda" -eq 0 ] || fail "-orden:Nuevo ended with $segunda: $(cat "$work/segunda.err")"
  wait_for 10 "the new-timer dialog in the running window" two_windows
  xdotool key --clearmodifiers Escape
  wait_for 10 "the dialog to close" one_window_only

  segunda_vez -orden:IniciarParar:Trabajo "$doc"
  [ "$segunda" -eq 0 ] || fail "-orden:IniciarParar:Trabajo ended with $segunda: $(cat "$work/segunda.err")"
  wait_for 10 "Trabajo running" en_marcha Trabajo
  en_marcha Pausa && fail "Pausa runs too"
  segunda_vez -ORDEN:iniciarparar:Trabajo "$doc"
  [ "$segunda" -eq 0 ] || fail "the second IniciarParar ended with $segunda"
  wait_for 10 "Trabajo stopped" parado

  for mala in "-orden:Bailar" "-orden:IniciarParar:Nadie" "-orden:Nuevo:Trabajo" "-orden:IniciarParar:trabajo"; do
    segunda_vez "$mala" "$doc"
    [ "$segunda" -eq 2 ] || fail "$mala ended with $segunda"
    [ "$(wc -l <"$work/segunda.err")" -eq 1 ] && grep -q '^lapsor: .*\(orden\|lapsor\)' "$work/segunda.err" ||
      fail "$mala said: $(cat "$work/segunda.err")"
  done
  grep -q 'no es una orden' <(segunda_vez -orden:Bailar "$doc"; cat "$work/segunda.err") ||
    fail "an unknown word is not told as such"
  [ "$(visible_windows)" -eq 1 ] && parado || fail "a refused command did something"

  # No window open on that document: the command starts one, and runs there.
  kill "$app"; wait "$app" 2>/dev/null || true; app=
  segunda_vez -orden:IniciarParar:Nadie "$doc"
  [ "$segunda" -eq 2 ] || fail "an unknown name with no window open ended with $segunda"
  start_app "$lapsor" -orden:IniciarParar:Pausa "$doc"
  wait_for 10 "Pausa running in the window the command started" en_marcha Pausa
  # A dialog the command opens in a window it started hangs from that window.
  kill "$app"; wait "$app" 2>/dev/null || true; app=
  # (Not start_app: the main window cannot become the active one under its dialog.)
  "$lapsor" -orden:Nuevo "$doc" >"$work/out.log" 2>&1 & app=$!
  wait_for "$arranque" "the started window and its new-timer dialog" two_windows
  # The main window is the one that belongs to no other.
  transitoria() { xprop -id "$1" WM_TRANSIENT_FOR | grep -q 'window id'; }
  for w in $(xdotool search --onlyvisible --pid "$app"); do
    if transitoria "$w"; then dialogo=$w; else main=$w; fi
  done
  colgada "$dialogo" "the new-timer dialog"
  ;;
escritorio)
  mkdir -p "$XDG_DATA_HOME/lapsor"
  cp "$doc" "$XDG_DATA_HOME/lapsor/lapsors.txt"
  llamar() { gdbus call --session --dest org.lapsor.Lapsor --object-path /org/lapsor/Lapsor \
    --method "org.freedesktop.Application.$1" "${@:2}"; }
  llamar Activate '{}' >/dev/null || fail "Activate failed"
  propia() { xdotool search --onlyvisible --name '^Lapsor$' 2>/dev/null | head -1; }
  wait_for "$arranque" "the window D-Bus activation started" propia
  main=$(propia)
  app=$(xdotool getwindowpid "$main")
  focus "$main"
  xdotool windowminimize --sync "$main"
  llamar Activate "{'desktop-startup-id': <'prueba_TIME0'>}" >/dev/null || fail "the second Activate failed"
  wait_for 10 "the window restored and active" restaurada_y_activa "$main"

  llamar ActivateAction Nuevo '[]' '{}' >/dev/null || fail "ActivateAction Nuevo failed"
  wait_for 10 "the new-timer dialog" two_windows
  xdotool key --clearmodifiers Escape
  wait_for 10 "the dialog to close" one_window_only
  llamar ActivateAction IniciarParar "[<'Trabajo'>]" '{}' >/dev/null || fail "ActivateAction IniciarParar failed"
  wait_for 10 "Trabajo running" en_marcha Trabajo
  if llamar ActivateAction Bailar '[]' '{}' >"$work/mal.out" 2>&1; then fail "an unknown action was taken"; fi
  grep -q 'org.lapsor.Lapsor.Error.Rechazada' "$work/mal.out" && grep -q 'no es una orden' "$work/mal.out" ||
    fail "an unknown action answered: $(cat "$work/mal.out")"
  [ "$(visible_windows)" -eq 1 ] || fail "the program shows $(visible_windows) windows"
  ;;
accion)
  mkdir -p "$XDG_DATA_HOME/lapsor"
  cp "$doc" "$XDG_DATA_HOME/lapsor/lapsors.txt"
  gdbus call --session --dest org.lapsor.Lapsor --object-path /org/lapsor/Lapsor \
    --method org.freedesktop.Application.ActivateAction Nuevo '[]' '{}' >/dev/null ||
    fail "ActivateAction Nuevo failed"
  dialogo() { xdotool search --onlyvisible --name '^Nuevo lapsor$' 2>/dev/null | head -1; }
  wait_for "$arranque" "the new-timer dialog" dialogo
  app=$(xdotool getwindowpid "$(dialogo)")
  main=$(xdotool search --onlyvisible --name '^Lapsor$' | head -1)
  colgada "$(dialogo)" "the new-timer dialog"
  ;;
abrir)
  mkdir -p "$XDG_DATA_HOME/lapsor"
  cp "$doc" "$XDG_DATA_HOME/lapsor/lapsors.txt"
  otro="$work/otra lista.txt"
  printf '1\r\n0:02:00 Otra\r\n' >"$otro"
  gdbus call --session --dest org.lapsor.Lapsor --object-path /org/lapsor/Lapsor \
    --method org.freedesktop.Application.Open "['file://$work/otra%20lista.txt']" '{}' >/dev/null ||
    fail "Open failed"
  bus_pid() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null | sed -n 's/.*uint32 \([0-9]*\).*/\1/p'; }
  # The document's own window, in a program of its own.
  clave=$(printf '%s' "$(realpath "$otro")" | sha256sum | cut -c1-32)
  abierta() { [ -n "$(bus_pid "org.lapsor.Lapsor.Documento.d$clave")" ]; }
  wait_for "$arranque" "the other document's program" abierta
  app=$(bus_pid "org.lapsor.Lapsor.Documento.d$clave")
  wait_for "$arranque" "the other document's window" one_window
  # The program the bus started ends with nothing shown.
  sin_propia() { [ -z "$(bus_pid org.lapsor.Lapsor)" ]; }
  wait_for 10 "the program the bus started to end" sin_propia
  [ -z "$(xdotool search --onlyvisible --name '^Lapsor' 2>/dev/null | grep -v "$(xdotool search --onlyvisible --pid "$app" | head -1)")" ] ||
    fail "another window than the document's was shown"
  ;;
*)
  fail "unknown scenario $escenario"
  ;;
esac
echo "e2e one window per document, $escenario: ok"
