#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program as a screen reader reads it through AT-SPI on
# a private session bus and accessibility bus: every timer with its time in
# the list's table, the selected one selected, the command bar's buttons;
# then the command bar used from the keyboard alone (F10, arrows, Enter).
set -euo pipefail
lapsor=$1
. "$(dirname "$0")/comun_x.sh"
on_private_bus "" "$@"
work=$(mktemp -d)
trap 'stop_all; stop_pids "${bus:-}"; rm -rf "$work"' EXIT

arbol="$(dirname "$0")/arbol_accesible.py"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 & bus=$!
wait_for 10 "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus \
  /org/a11y/bus org.a11y.Bus.GetAddress

dump() { /usr/bin/python3 "$arbol" "$app" >"$work/arbol.txt" 2>"$work/arbol.err"; }
tree_has() { dump && grep -qE -- "$1" "$work/arbol.txt"; }
show_tree() { echo "--- accessibility tree ($1)"; cat "$work/arbol.txt"; }

start_wm
doc="$work/cocina.txt"
printf '3\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n0:00:30 T\xc3\xa9\r\n' >"$doc"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app "$lapsor" "$doc"

# Row 0 is selected at start; Space starts it, Down selects the next row.
xdotool key --clearmodifiers space Down
wait_for 10 "the running timer in the tree" tree_has '^ +fila 0: en marcha \| Pasta \| 0:05:0[0-9]$'
show_tree "a timer running, the second one selected"
checks=(
  '^  frame «Lapsor»$'
  '^ +table «Lapsors» \[focused\]$'
  '^ +columnas: Estado \| Lapsor \| Tiempo$'
  '^ +fila 1:  \| Horno \| -0:20:00 \[selected\]$'
  '^ +fila 2:  \| Té \| 0:00:30$'
  '^ +tool bar «Barra de órdenes»$'
  '^ +push button «Organizar» \{ShowMenu, Press\}$'
  '^ +push button «Sumar tiempo» \{Press\}$'
  '^ +push button «Acerca de» \{Press\}$'
  '^ +label «-0:20:00»$'
  '^ +push button «Inicio» \{Press.*\}$'
)
for c in "${checks[@]}"; do
  grep -qE -- "$c" "$work/arbol.txt" || fail "the tree lacks: $c"
done
[ "$(grep -c '^ *fila ' "$work/arbol.txt")" -eq 3 ] || fail "three rows expected"

# The keyboard alone: F10 opens Organizar on its first item; Down to
# "Calcular total" (past the separator) and Enter; the list gets the keys back.
xdotool key --clearmodifiers F10
wait_for 5 "the Organizar menu" two_windows
xdotool key --clearmodifiers Down Down Down Return
wait_for 10 "the total in the tree" tree_has '^ +fila 3:  \| Total \| '
wait_for 5 "the keyboard back in the list" tree_has '^ +table «Lapsors» \[focused\]$'

# Right out of the open menu lights "Sumar tiempo"; Enter opens its dialog.
xdotool key --clearmodifiers F10
wait_for 5 "the Organizar menu" two_windows
xdotool key --clearmodifiers Right
wait_for 5 "the menu to close" one_window_only
wait_for 5 "Sumar tiempo lit" tree_has '^ +push button «Sumar tiempo» \[focused\] '
xdotool key --clearmodifiers Return
wait_for 5 "the Sumar tiempo dialog" xdotool search --onlyvisible --pid "$app" --name '^Sumar tiempo$'
# A reader moving by words asks each field for the word at every offset, the
# end included (where Qt 6.4's own answer never returns): each is answered.
timeout 60 /usr/bin/python3 "$(dirname "$0")/palabras_del_campo.py" "$app" >"$work/palabras.txt" \
  2>&1 || { cat "$work/palabras.txt"; fail "a text field did not answer a reader's question"; }
grep -qE '^Tiempo:: 0:00:00 \([0-9]+ respuestas\)$' "$work/palabras.txt" ||
  { cat "$work/palabras.txt"; fail "the Tiempo field was not asked"; }
xdotool key --clearmodifiers Escape
wait_for 5 "the dialog to close" one_window_only
wait_for 5 "the keyboard back in the list" tree_has '^ +table «Lapsors» \[focused\]$'

# Sorting and moving without the mouse: Ctrl+2 sorts by name, Ctrl+Up moves
# the selected timer (the total, still selected) one place up.
xdotool key --clearmodifiers ctrl+2
wait_for 5 "the rows sorted by name" tree_has '^ +fila 0: .*\| Horno \| '
xdotool key --clearmodifiers ctrl+Up
wait_for 5 "the total one place up" tree_has '^ +fila 2:  \| Total \| .* \[selected\]$'
grep -qE '^ +fila 3:  \| Té \| ' "$work/arbol.txt" || fail "Té should be last"
show_tree "after the keyboard-only pass"
echo "e2e screen reader: ok"
