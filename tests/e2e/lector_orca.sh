#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end with the real screen reader: Orca, on the test's own session and
# accessibility buses, listens to the real program while a blind user's pass
# is typed on the keyboard alone; what Orca says is read from its debug file.
# The row at the start, a move, a start, a time added (moving by words in the
# field, which must not hang the program), a new timer with Ctrl+N, a delete,
# two finishes a second apart, and a finish while the window is minimised
# (the desktop's notification reaches a stand-in service).
# With LAPSOR_TRANSCRIPCION set, nothing fails: every step waits its bound
# and the transcript of what was said is printed, for a side-by-side.
set -euo pipefail
lapsor=$1 servicio=$2 bus=$3
. "$(dirname "$0")/comun_x.sh"
on_private_bus "$bus" "$@"
work=$(mktemp -d)
. "$(dirname "$0")/orca_x.sh"
finish() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "${spoken:-}" ]; then
    echo "--- heard so far" >&2
    cat "$work/transcript.txt" >&2 2>/dev/null || true
    echo "--- since the last step" >&2
    speech >&2 || true
  fi
  stop_orca
  local pid=${app:-}
  stop_all
  # A program that hangs ignores the request to end.
  if [ -n "$pid" ]; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  stop_pids "${a11y:-}" "${svc:-}"
  rm -rf "$work"
}
trap finish EXIT

prepare_orca
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 & a11y=$!
wait_for 10 "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus \
  /org/a11y/bus org.a11y.Bus.GetAddress
start_fake_notifications "$servicio"
start_wm
xset r off # a key held for Orca is not repeated
start_orca

# Orca's words, step by step, kept for the transcript.
step() { # heading, seconds, regex that must be heard (with the timer's name)
  local what=$1 limit=$2 regex=$3
  if [ -n "${LAPSOR_TRANSCRIPCION:-}" ]; then
    for _ in $(seq $((limit * 10))); do said "$regex" && break; sleep 0.1; done
  else
    wait_for "$limit" "Orca to say «$regex» ($what)" said "$regex"
  fi
  transcript "$what"
  mark_speech
}
keys() { mark_speech; xdotool key --clearmodifiers "$@"; }
# Whether a step's transcript has something (after the step, its words are
# only there).
step_had() { # heading, regex
  sed -n "/^## $1\$/,/^## /p" "$work/transcript.txt" | grep -v '^## ' | grep -qE -- "$2"
}
# Ctrl with a key, held until Orca has dealt with the caret's move, as a hand
# holds it: Orca takes the modifiers of the last key event it has seen, and
# xdotool's release comes before Orca reads the move.
ctrl_key() {
  mark_speech
  xdotool keydown Control_L keydown "$1"
  wait_for 10 "Orca to follow the caret" orca_logged "OBJECT EVENT: object:text-caret-moved"
  xdotool keyup "$1" keyup Control_L
}

doc="$work/cocina.txt"
printf '7\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n0:00:30 T\xc3\xa9\r\n-0:00:04 Uno\r\n-0:00:05 Dos\r\n-0:00:03 Tres\r\n-0:00:03 Cuatro\r\n' >"$doc"
# Qt's bridge on from the start, whatever the bus says of the reader.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app "$lapsor" "$doc"
step "the row at the start" 15 '^Pasta\.?$'

keys Down
step "Down: the next row" 10 '^Horno\.?$'

keys space
step "Space: started" 10 'Horno, en marcha'

# «+»: the dialog; a time typed, then the word before and after the caret as
# a reader moves by words (where Qt 6.4's own answer never returned).
keys plus
step "+: the dialog" 10 'Sumar tiempo'
keys ctrl+a
xdotool type --delay 50 '0:01:00'
# Orca follows the typing behind: the word keys wait for it to catch up.
wait_for 10 "Orca to follow the typing" orca_logged "OBJECT EVENT: object:text-caret-moved (7,"
ctrl_key Left
step "Ctrl+Left in Tiempo" 10 '^00$'
ctrl_key Right
step "Ctrl+Right in Tiempo" 10 '^00$'
# And every item at every offset of both fields, asked as a reader may.
timeout 60 /usr/bin/python3 "$(dirname "$0")/palabras_del_campo.py" "$app" >"$work/palabras.txt" \
  2>&1 || { cat "$work/palabras.txt" >&2; fail "a text field did not answer a reader's question"; }
grep -q '^Tiempo:: 0:01:00 ' "$work/palabras.txt" || { cat "$work/palabras.txt" >&2; fail "Tiempo"; }
keys Return
step "Enter: the new time of the row" 10 '^-0:1[89]:[0-9][0-9]\.?$'

keys ctrl+n
step "Ctrl+N: the new timer's dialog" 10 'Nuevo lapsor'
xdotool type --delay 50 'Arroz'
keys Return
step "Enter: the new timer, selected" 10 '^Arroz\.?$'

keys Delete
step "Delete: the question" 10 'Arroz'
keys shift+Tab
step "Shift+Tab: Sí" 10 '^Sí'
keys space
step "Space: the row selected after it" 10 '^Cuatro\.?$'
wait_for 5 "the question to close" one_window_only
step_had "Space: the row selected after it" Arroz && fail "Arroz is still spoken of after its deletion"

# Two countdowns a second apart: the notice with the first name, the second
# said as it joins; Enter answers and the keyboard is back in the list.
keys End Up Up Up
step "Up: Uno" 10 '^Uno\.?$'
keys space Down space
step "Uno and Dos started" 10 'Dos, en marcha'
step "the first finish: the notice" 15 "$(mensaje_final Uno)"
step "the second finish, a second later" 10 "$(mensaje_final Uno Dos)"
keys Return
step "Enter: back in the list" 10 '^(Uno|Dos)\.?$'
wait_for 5 "the notice to close" one_window_only

# A finish while the Organizar menu is open: the notice closes the menu and
# answered, the keyboard and the reader are back in the list, not the bar.
keys End
step "End: Cuatro" 10 '^Cuatro\.?$'
keys space
step "Cuatro started" 10 'Cuatro, en marcha'
keys F10
step "F10: the Organizar menu" 10 'Nuevo lapsor'
step "the finish closes the menu: the notice" 15 "$(mensaje_final Cuatro)"
keys Return
step "Enter on the notice: back in the list, not the bar" 10 '^Cuatro\.?$'
step_had "Enter on the notice: back in the list, not the bar" 'Barra de órdenes' &&
  fail "the reader was sent to the command bar"
keys Up
step "Up: the keys act on the list, and are heard" 10 '^Tres\.?$'

# A finish while minimised: the desktop's notification; back in the window,
# the notice is read.
keys space
step "Tres started" 10 'Tres, en marcha'
keys Escape
wait_for 15 "the desktop notification" grep -q "$(mensaje_final Tres)" "$registro"
{ echo "## the desktop's notification (stand-in service)"; sed 's/^/  /' "$registro"; } \
  >>"$work/transcript.txt"
focus "$main"
step "back in the window: the notice" 10 "$(mensaje_final Tres)"

cat "$work/transcript.txt"
kill -0 "$app" || fail "the program is gone"
echo "e2e Orca: ok"
