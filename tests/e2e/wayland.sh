#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end under Wayland (weston): what the program asks the compositor.
#   otro       a countdown finishes while the user types in weston-terminal:
#              no window of the program maps and the keys reach the terminal;
#              the desktop is told at once; the notice shows, once, under the
#              main window, when the user comes back
#   minimizada minimised (Escape), the caption follows the running time; the
#              finish takes the minimised path; back, the notice hangs from the
#              window
#   boton      the same, minimised by the minimise button of the title bar Qt
#              draws itself there
#   dialogo    a dialog is a child of the main window, and nothing is asked
#              that the compositor ignores (no warning on standard error)
#   tamano     the size is restored; the screen saved by a session that could
#              place the window stays
#   despertar  a running row not selected: each of its seconds reaches the
#              compositor as a commit of its cell alone, and the big time of the
#              selected row with it when that runs too
set -euo pipefail
lapsor=$1 escenario=$2 servicio=$3 bus=$4
. "$(dirname "$0")/comun_x.sh"
on_private_bus "$bus" "$@"
work=$(mktemp -d)
. "$(dirname "$0")/comun_wayland.sh"
trap 'stop_all; stop_pids "${term:-}" "${svc:-}"; stop_weston; rm -rf "$work"' EXIT

cerrar() {
  xdotool key --clearmodifiers ctrl+w
  wait_exit 10
  [ "$status" -eq 0 ] || fail "the program exited with $status: $(avisos)"
}
# The notice: the one toplevel made after mark $1, a child of the main window.
un_aviso() { [ "$(toplevels "$1" | wc -l)" -ge 1 ]; }
aviso_bajo_la_ventana() { # mark
  local avisos_tl
  avisos_tl=$(toplevels "$1")
  [ "$(echo "$avisos_tl" | wc -l)" -eq 1 ] || fail "the notice was mapped more than once: $avisos_tl"
  pedido "$avisos_tl" "$1" set_parent | grep -q "($tl)" ||
    fail "the notice is not a child of the main window: $(pedido "$avisos_tl" "$1" set_parent)"
  nota_sf=$(surface_of_toplevel "$avisos_tl" "$1")
  wait_for 5 "the notice to take the keyboard" keyboard_entered "$1" "$nota_sf"
}
notificado() { grep -qF "\"$(mensaje_final Horno)\"" "$registro"; }

start_fake_notifications "$servicio"
start_weston
doc="$work/horno.txt"
case "$escenario" in
otro)
  printf '1\r\n-0:00:04 Horno\r\n' >"$doc"
  # The terminal first, so that going to it is one switch of weston's,
  # whatever the machine's load.
  WAYLAND_DEBUG=1 weston-terminal --shell=/bin/sh >"$work/term.log" 2>&1 & term=$!
  wait_for 15 "the terminal" grep -q 'wl_keyboard@[0-9]*\.enter' "$work/term.log"
  start_wayland_app "$lapsor" "$doc"
  xdotool key space
  m=$(marca)
  xdotool keydown super key Tab
  xdotool keyup super
  wait_for 5 "the terminal to take the keyboard" keyboard_left "$m" "$sf"
  wait_for 15 "the desktop notification" notificado
  grep -q '"urgency".*2' "$registro" || { cat "$registro" >&2; fail "not urgent"; }
  xdotool type --delay 20 "touch $work/escrito"
  xdotool key Return
  wait_for 10 "the terminal to run what was typed" test -e "$work/escrito"
  [ -z "$(toplevels "$m")" ] || fail "a window mapped while the user was in the terminal"
  ! keyboard_entered "$m" 'wl_surface@[0-9]*' || fail "the program took the keyboard"
  # Back in Lapsor: the terminal closes and weston gives the keyboard back.
  xdotool type --delay 20 "exit"
  xdotool key Return
  wait_for 10 "the notice on return" un_aviso "$m"
  aviso_bajo_la_ventana "$m"
  xdotool key Return
  wait_for 5 "the notice to close" keyboard_entered "$(marca)" "$sf"
  cerrar
  [ "$(cat "$doc")" = "$(printf '1\r\n0:00:00 Horno\r\n')" ] || { od -c "$doc" >&2; fail "document"; }
  sin_avisos
  ;;
minimizada | boton)
  printf '1\r\n-0:00:04 Horno\r\n' >"$doc"
  start_wayland_app "$lapsor" "$doc"
  if [ "$escenario" = boton ]; then
    # Third from the right on the title bar: minimise, maximise, close.
    ancho=$(desde 0 | sed -n 's/.*set_window_geometry(0, 0, \([0-9]*\), [0-9]*).*/\1/p' | tail -1)
    point_at $((ancho - 61)) 15
  fi
  m=$(marca)
  xdotool key space
  if [ "$escenario" = boton ]; then xdotool click 1; else xdotool key Escape; fi
  wait_for 5 "the request to minimise" pedido "$tl" "$m" set_minimized
  wait_for 15 "the desktop notification" notificado
  # From the request to the finish, the caption is the running time.
  titulos=$(desde "$m" | sed -n '/set_minimized/,$p' | grep -o "$tl\.set_title(\"[^\"]*\")" |
    sed 's/.*set_title("\(.*\)")/\1/')
  primeros=$(echo "$titulos" | sed '/^Lapsor$/,$d')
  [ "$(echo "$primeros" | grep -c ' - Horno$')" -ge 2 ] ||
    fail "the caption did not follow the time: $(echo "$titulos" | tr '\n' '|')"
  ! echo "$primeros" | grep -v -q -e '^-0:00:0[0-4] - Horno$' -e '^0:00:00 - Horno$' ||
    fail "another caption while minimised: $(echo "$titulos" | tr '\n' '|')"
  [ -z "$(toplevels "$m")" ] || fail "a window mapped while the window was minimised"
  # weston's switcher brings the window back.
  m2=$(marca)
  xdotool keydown super key Tab
  xdotool keyup super
  wait_for 10 "the notice on return" un_aviso "$m2"
  aviso_bajo_la_ventana "$m2"
  xdotool key Return
  wait_for 5 "the notice to close" keyboard_entered "$(marca)" "$sf"
  cerrar
  sin_avisos
  ;;
dialogo)
  printf '1\r\n0:05:00 Pasta\r\n' >"$doc"
  start_wayland_app "$lapsor" "$doc"
  m=$(marca)
  xdotool key Insert
  wait_for 5 "the edit dialog" un_aviso "$m"
  dlg=$(toplevels "$m" | head -1)
  pedido "$dlg" "$m" set_title | grep -q '"Nuevo lapsor"' || fail "the dialog's title: $(pedido "$dlg" "$m" set_title)"
  pedido "$dlg" "$m" set_parent | grep -q "($tl)" || fail "the dialog is not a child of the main window"
  wait_for 5 "the dialog to take the keyboard" keyboard_entered "$m" "$(surface_of_toplevel "$dlg" "$m")"
  xdotool key Escape
  wait_for 5 "the dialog to close" keyboard_entered "$(marca)" "$sf"
  cerrar
  sin_avisos
  ;;
despertar)
  printf '2\r\n0:00:00 Té\r\n0:00:00 Pasta\r\n' >"$doc"
  # The commits of the main surface after mark $1, each with the areas
  # damaged before it: "w h;" per area, the areas of one commit on one line.
  danos() {
    desde "$1" | grep -o -e "$sf\.damage_buffer([^)]*)" -e "$sf\.commit()" |
      awk '/commit/ { if (line != "") print line; line = ""; next }
           { gsub(/.*\(|\)/, ""); split($0, v, ", "); line = line v[3] " " v[4] ";" }'
  }
  # A commit of one area no larger than a time cell (the window is some
  # 320 pixels wide, a row 16 high).
  celdas_solas() { ! danos "$1" | grep -v -q -E '^[0-9]+ [0-9]+;$' &&
    danos "$1" | awk -F'[ ;]' '$1 > 120 || $2 > 30 { bad = 1 } END { exit bad }'; }
  commits() { [ "$(danos "$1" | grep -c .)" -ge "$2" ]; }
  una_celda() { danos "$1" | grep -q -E '^([0-9]|[1-9][0-9]|1[01][0-9]) ([0-9]|[12][0-9]);$'; }
  start_wayland_app "$lapsor" "$doc"
  m=$(marca)
  xdotool key space Down
  # The first wakes bring the big time and the button to the stopped row.
  wait_for 10 "a commit of a cell alone" una_celda "$m"
  m=$(marca)
  wait_for 6 "three more wakes" commits "$m" 3
  celdas_solas "$m" || fail "a wake committed more than the row's time cell: $(danos "$m" | tr '\n' '|')"
  cerrar
  sin_avisos
  ;;
tamano)
  export XDG_CONFIG_HOME="$work/config"
  conf="$XDG_CONFIG_HOME/lapsor/lapsor.conf"
  mkdir -p "$(dirname "$conf")"
  printf '[VentanaPrincipal]\npantalla=OTRA\n' >"$conf"
  printf '1\r\n0:05:00 Pasta\r\n' >"$doc"
  geometria() { desde 0 | sed -n 's/.*set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 \2/p' | tail -1; }
  start_wayland_app "$lapsor" "$doc"
  read -r w0 h0 <<<"$(geometria)"
  cerrar
  grep -q '^tamano=@Size(321 246)$' "$conf" || fail "the size was not saved: $(cat "$conf")"
  grep -q '^pantalla=OTRA$' "$conf" || fail "the saved screen was overwritten: $(cat "$conf")"
  sed -i 's/^tamano=.*/tamano=@Size(520 430)/' "$conf"
  start_wayland_app "$lapsor" "$doc"
  wait_for 5 "the remembered size" bash -c "[ \"\$(sed -n 's/.*set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 \2/p' '$wl' | tail -1)\" = '$((w0 + 199)) $((h0 + 184))' ]"
  cerrar
  grep -q '^tamano=@Size(520 430)$' "$conf" || fail "the size was not kept: $(cat "$conf")"
  sin_avisos
  ;;
*) fail "unknown scenario $escenario" ;;
esac
echo "e2e Wayland ($escenario): ok"
