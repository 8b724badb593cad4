#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: a countdown finishes wherever the user is. Scenarios:
#   edicion    under the edit dialog with a name half typed
#   borrar     under the delete confirmation
#   organizar  under the "Organizar" menu of the command bar
#   contexto   under the timer's context menu
#   dos        two countdowns two seconds apart: one notice names both
#   otro       the user in another program: the window demands attention
#              and the desktop is told
#   minimizada the window minimised: the notice does not take the keyboard,
#              stands in the work area's corner by its own frame, and answers
#              the keys once the user is back in the main window
#   reiniciar  a finished countdown started again from its context menu
#   reabrir    finished, closed and reopened: «Reiniciar» starts it again from
#              the time it was set to
#   clic       a click on the main window under the notice, then Enter: the
#              notice is answered
#   escribir   half a time typed in «Sumar tiempo», a notice answered, the rest
#              typed: both parts are kept
#   pasar_cero more time added than a running countdown has left: Lapsor asks,
#              Enter keeps the countdown, and it rings at its zero
#   hojas      a start-up warning, the edit dialog and the notice hang from the
#              main window's title bar, frame included, from their first showing
# The notice's text is read through the accessibility bus.
set -euo pipefail
lapsor=$1 escenario=$2 servicio=${3:-}
# A session bus of its own, with the standard services (the accessibility bus
# is started on demand) and our stand-in for the desktop's notifications.
. "$(dirname "$0")/comun_x.sh"
on_private_bus "" "$@"
work=$(mktemp -d)
trap 'stop_all; stop_pids "${otra:-}" "${svc:-}"; rm -rf "$work"' EXIT

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus is started before the program, which looks for it once.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "no accessibility bus"

aviso() { /usr/bin/python3 "$(dirname "$0")/leer_aviso.py" "$app" 2>/dev/null; }
aviso_dice() { [ "$(aviso)" = "$1" ]; }
sin_aviso() { [ -z "$(aviso)" ]; }
activa() { xdotool getactivewindow 2>/dev/null; }
es_activa() { [ "$(activa)" = "$1" ]; }
# The visible window of the program named so, other than the main window.
ventana() { for w in $(xdotool search --onlyvisible --pid "$app"); do
  [ "$w" != "$main" ] && [ "$(xdotool getwindowname "$w")" = "$1" ] && echo "$w"; done | head -1; }
hay_ventana() { [ -n "$(ventana "$1")" ]; }
# The notice's own window: the program's one that is neither the main window nor the given one.
nota() { xdotool search --onlyvisible --pid "$app" | grep -v -x -e "$main" -e "${1:-none}" | head -1; }
# xmessage, a program of another client, which sets no process id on its window.
otra_ventana() { xdotool search --onlyvisible --class Xmessage | head -1 | grep .; }
two_windows_only() { [ "$(visible_windows)" -eq 2 ]; }
documento_es() { [ "$(cat "$doc")" = "$(printf "$1")" ]; }
cerrar() {
  focus "$main" || true
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ "$status" -eq 0 ] || fail "the program exited with $status"
}

if [ "$escenario" = otro ]; then
  start_fake_notifications "$servicio"
fi

start_wm
doc="$work/cocina.txt"
case "$escenario" in
edicion)
  printf '2\r\n-0:00:05 T\xc3\xa9\r\n0:05:00 Pasta\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space Insert
  wait_for 5 "the edit dialog" hay_ventana "Nuevo lapsor"
  dlg=$(ventana "Nuevo lapsor")
  wait_for 5 "the edit dialog to take the keyboard" es_activa "$dlg"
  xdotool type --delay 50 "Pas"
  wait_for 10 "the notice over the dialog" aviso_dice "$(mensaje_final "Té")"
  wait_for 5 "the notice to take the keyboard" es_activa "$(nota "$dlg")"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" sin_aviso
  wait_for 5 "the dialog to take the keyboard again" es_activa "$dlg"
  xdotool key --clearmodifiers Return
  wait_for 5 "the dialog to close" one_window_only
  cerrar
  documento_es '3\r\n0:00:00 T\xc3\xa9\r\n0:05:00 Pasta\r\n0:00:00 Pas\r\n' ||
    { od -c "$doc" >&2; fail "the new timer is not in the document"; }
  ;;
borrar)
  printf '2\r\n-0:00:04 T\xc3\xa9\r\n0:05:00 Pasta\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space Delete
  wait_for 5 "the delete confirmation" hay_ventana "Eliminar lapsor"
  dlg=$(ventana "Eliminar lapsor")
  wait_for 10 "the notice over the confirmation" aviso_dice "$(mensaje_final "Té")"
  wait_for 5 "the notice to take the keyboard" es_activa "$(nota "$dlg")"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" sin_aviso
  wait_for 5 "the confirmation to take the keyboard again" es_activa "$dlg"
  xdotool key --clearmodifiers n
  wait_for 5 "the confirmation to close" one_window_only
  cerrar
  documento_es '2\r\n0:00:00 T\xc3\xa9\r\n0:05:00 Pasta\r\n' ||
    { od -c "$doc" >&2; fail "the timer did not stay"; }
  ;;
organizar | contexto)
  printf '1\r\n-0:00:04 T\xc3\xa9\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  if [ "$escenario" = organizar ]; then
    xdotool mousemove --window "$main" 50 15 click 1
  else
    xdotool key --clearmodifiers shift+F10
  fi
  wait_for 5 "the menu" two_windows
  wait_for 10 "the notice" aviso_dice "$(mensaje_final "Té")"
  # The menu has closed: the notice is the only other window.
  wait_for 5 "the menu to close" two_windows_only
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  focus "$main" || true
  xdotool key --clearmodifiers Insert
  wait_for 5 "the edit dialog after the notice" hay_ventana "Nuevo lapsor"
  xdotool key --clearmodifiers Escape
  wait_for 5 "the edit dialog to close" one_window_only
  cerrar
  ;;
dos)
  printf '2\r\n-0:00:01 T\xc3\xa9 verde\r\n-0:00:03 Horno\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space Down space
  wait_for 10 "the first finish" aviso_dice "$(mensaje_final "Té verde")"
  wait_for 10 "the second finish" aviso_dice "$(mensaje_final "Té verde" "Horno")"
  [ "$(visible_windows)" -eq 2 ] || fail "expected one notice, $(visible_windows) windows"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  cerrar
  documento_es '2\r\n0:00:00 T\xc3\xa9 verde\r\n0:00:00 Horno\r\n' ||
    { od -c "$doc" >&2; fail "document"; }
  ;;
otro)
  printf '1\r\n-0:00:05 Horno\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  xmessage -geometry +0+0 "otro programa" & otra=$!
  wait_for 5 "the other program" otra_ventana
  otra_w=$(otra_ventana)
  focus "$otra_w"
  wait_for 10 "the notice" aviso_dice "$(mensaje_final "Horno")"
  wait_for 5 "the main window to demand attention" \
    bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION"
  es_activa "$otra_w" || fail "the notice took the keyboard from the other program"
  # The caption's three flashes take three seconds; the attention outlasts them.
  sleep 4
  xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION ||
    fail "the attention ended with the flashes"
  wait_for 10 "the desktop notification" test -s "$registro"
  grep -qF "\"$(mensaje_final Horno)\"" "$registro" || { cat "$registro" >&2; fail "message"; }
  focus "$(nota)" || true
  wait_for 5 "the notice to take the keyboard" es_activa "$(nota)"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  wait_for 5 "the attention to end" \
    bash -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION"
  cerrar
  ;;
minimizada)
  printf '1\r\n-0:00:05 Horno\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  xmessage -geometry +0+0 "otro programa" & otra=$!
  wait_for 5 "the other program" otra_ventana
  otra_w=$(otra_ventana)
  xdotool windowminimize --sync "$main"
  focus "$otra_w"
  wait_for 10 "the notice" aviso_dice "$(mensaje_final "Horno")"
  n=$(xdotool search --onlyvisible --pid "$app" | head -1)
  xprop -id "$n" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the notice is not on top"
  # By its own frame, its bottom right corner on the work area's.
  en_la_esquina() {
    local a s
    read -r -a a <<<"$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')"
    read -r -a s <<<"$(marco "$n")"
    [ $((s[0] + s[2])) -eq $((a[0] + a[2])) ] && [ $((s[1] + s[3])) -eq $((a[1] + a[3])) ]
  }
  wait_for 5 "the notice's frame on the work area's corner" en_la_esquina
  # Typing goes on in the other program; the notice stays.
  es_activa "$otra_w" || fail "the notice took the keyboard"
  xdotool type --delay 50 "ab"
  es_activa "$otra_w" || fail "the notice took the keyboard"
  aviso_dice "$(mensaje_final "Horno")" || fail "the notice went away unanswered"
  # Back in Lapsor's window, the keys answer the notice.
  xdotool windowactivate "$main" >/dev/null 2>&1 || true
  wait_for 5 "the notice to take the keyboard" es_activa "$n"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" sin_aviso
  ;;
reiniciar)
  printf '1\r\n-0:00:02 T\xc3\xa9\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  wait_for 10 "the finish" aviso_dice "$(mensaje_final "Té")"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  focus "$main"
  xdotool key --clearmodifiers shift+F10
  wait_for 5 "the context menu" two_windows
  xdotool key --clearmodifiers i
  # Restarted from -0:00:02, it finishes again.
  wait_for 5 "the menu to close" one_window_only
  wait_for 10 "the second finish" aviso_dice "$(mensaje_final "Té")"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  cerrar
  documento_es '1\r\n0:00:00 T\xc3\xa9\r\n' || { od -c "$doc" >&2; fail "document"; }
  ;;
reabrir)
  printf '1\r\n-0:00:04 T\xc3\xa9\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  wait_for 10 "the finish" aviso_dice "$(mensaje_final "Té")"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  cerrar
  documento_es '1\r\n0:00:00 T\xc3\xa9\r\n' || { od -c "$doc" >&2; fail "document"; }
  # The document holds the time of the moment; the set time is kept beside it.
  start_app "$lapsor" "$doc"
  focus "$main"
  xdotool key --clearmodifiers shift+F10
  wait_for 5 "the context menu" two_windows
  xdotool key --clearmodifiers i
  wait_for 5 "the menu to close" one_window_only
  # Saved a second after the restart, on its way down from -0:00:04.
  en_cuenta_atras() { grep -aq -- $'^-0:00:0[1-4] T\xc3\xa9\r$' "$doc"; }
  wait_for 5 "the document to read the countdown again" en_cuenta_atras
  wait_for 10 "the second finish" aviso_dice "$(mensaje_final "Té")"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  cerrar
  documento_es '1\r\n0:00:00 T\xc3\xa9\r\n' || { od -c "$doc" >&2; fail "document"; }
  ;;
clic)
  printf '2\r\n-0:00:02 T\xc3\xa9\r\n0:05:00 Pasta\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space
  wait_for 10 "the notice" aviso_dice "$(mensaje_final "Té")"
  n=$(nota)
  wait_for 5 "the notice to take the keyboard" es_activa "$n"
  # A click on the list under the notice: the window manager activates the
  # main window, and the keyboard must come back to the notice.
  read -r -a m <<<"$(marco "$main")"
  xdotool mousemove --sync $((m[0] + m[2] / 2)) $((m[1] + m[3] / 2)) click 1
  wait_for 5 "the notice to take the keyboard back" es_activa "$n"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  cerrar
  documento_es '2\r\n0:00:00 T\xc3\xa9\r\n0:05:00 Pasta\r\n' ||
    { od -c "$doc" >&2; fail "document"; }
  ;;
escribir)
  printf '2\r\n0:05:00 Pasta\r\n-0:00:03 T\xc3\xa9\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers Down space Up plus
  wait_for 5 "the add dialog" hay_ventana "Sumar tiempo"
  dlg=$(ventana "Sumar tiempo")
  wait_for 5 "the add dialog to take the keyboard" es_activa "$dlg"
  xdotool type --delay 50 "1:2"
  wait_for 10 "the notice over the dialog" aviso_dice "$(mensaje_final "Té")"
  wait_for 5 "the notice to take the keyboard" es_activa "$(nota "$dlg")"
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" sin_aviso
  wait_for 5 "the dialog to take the keyboard again" es_activa "$dlg"
  xdotool type --delay 50 "5"
  xdotool key --clearmodifiers Return
  wait_for 5 "the dialog to close" one_window_only
  cerrar
  # 0:05:00 and 1:25 typed in two parts.
  documento_es '2\r\n0:06:25 Pasta\r\n0:00:00 T\xc3\xa9\r\n' ||
    { od -c "$doc" >&2; fail "what was typed before the notice was lost"; }
  ;;
pasar_cero)
  printf '1\r\n-0:00:04 T\xc3\xa9\r\n' >"$doc"
  start_app "$lapsor" "$doc"
  xdotool key --clearmodifiers space plus
  wait_for 5 "the add dialog" hay_ventana "Sumar tiempo"
  dlg=$(ventana "Sumar tiempo")
  wait_for 5 "the add dialog to take the keyboard" es_activa "$dlg"
  xdotool type --delay 20 "1:00"
  xdotool key --clearmodifiers Return
  # The dialog gone, the question in its place, under the same caption.
  pregunta() { local w; w=$(ventana "Sumar tiempo"); [ -n "$w" ] && [ "$w" != "$dlg" ] && es_activa "$w"; }
  wait_for 5 "the question" pregunta
  xdotool key --clearmodifiers Return
  wait_for 5 "the question to close" one_window_only
  wait_for 10 "the countdown kept to ring" aviso_dice "$(mensaje_final "Té")"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the notice to close" one_window_only
  cerrar
  documento_es '1\r\n0:00:00 T\xc3\xa9\r\n' || { od -c "$doc" >&2; fail "document"; }
  ;;
hojas)
  # A document with a line missing: its warning comes at start-up.
  printf '3\r\n-0:00:06 T\xc3\xa9\r\n' >"$doc"
  "$lapsor" "$doc" >"$work/out.log" 2>&1 & app=$!
  wait_for "$arranque" "the main window and its warning" two_windows
  # The main window is the one that belongs to no other.
  main=$(xdotool search --onlyvisible --pid "$app" | while read -r w; do
    if ! xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id'; then echo "$w"; fi; done | head -1)
  [ -n "$main" ] || fail "no main window"
  colgada "$(nota)" "the start-up warning"
  focus "$(nota)" || true
  xdotool key --clearmodifiers Return
  wait_for 5 "the warning to close" one_window_only
  focus "$main"
  xdotool key --clearmodifiers space Insert
  wait_for 5 "the edit dialog" hay_ventana "Nuevo lapsor"
  colgada "$(ventana "Nuevo lapsor")" "the edit dialog"
  xdotool key --clearmodifiers Escape
  wait_for 5 "the edit dialog to close" one_window_only
  wait_for 10 "the notice" aviso_dice "$(mensaje_final "Té")"
  colgada "$(nota)" "the notice"
  ;;
*) fail "unknown scenario $escenario" ;;
esac
echo "e2e finish ($escenario): ok"
