# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests that run the real program in an X server.
# Sourced; expects $work (a scratch folder) to be set by the caller before it
# calls a helper.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The finish message for NAME... (in the order they finished), worded as the
# window words it: the texts are read once from TextoFinal in
# mainwindow/Parametros.h, so a test that is not about the wording follows a
# change of it.
texto_final() { # Uno | Varios | Coma | Y
  sed -n "/^namespace TextoFinal {/,/^}/ s/^inline constexpr QStringView $1 = u\"\(.*\)\";\$/\1/p" \
    "$(dirname "${BASH_SOURCE[0]}")/../../mainwindow/Parametros.h"
}
final_uno=$(texto_final Uno) final_varios=$(texto_final Varios)
final_coma=$(texto_final Coma) final_y=$(texto_final Y)
[[ $final_uno == *\$* && $final_varios == *\$* && -n $final_coma && -n $final_y ]] ||
  fail "TextoFinal not read from mainwindow/Parametros.h"
mensaje_final() { # NAME...
  local plantilla=$final_uno nombres=$1
  if [ $# -gt 1 ]; then
    plantilla=$final_varios
    shift
    while [ $# -gt 1 ]; do nombres+="$final_coma$1"; shift; done
    nombres+="$final_y$1"
  fi
  printf '%s' "${plantilla%%\$*}$nombres${plantilla#*\$}"
}

# Runs the calling script again inside a session bus of its own, read from the
# bus configuration given ("" for the standard one); the run inside the bus
# goes on past this call.
on_private_bus() { # bus configuration, the script's arguments...
  [ -z "${LAPSOR_EN_BUS:-}" ] || return 0
  local conf=$1; shift
  LAPSOR_EN_BUS=1 exec dbus-run-session ${conf:+--config-file="$conf"} -- bash "$0" "$@"
}

# Bounded waits on the real clock: these tests run the real program. The
# bound is a deadline, whatever each look costs; a correct program meets it at
# once on an idle machine, so the bounds are generous for a loaded one (seven
# builds at a time make a start take many seconds). LAPSOR_E2E_ESPERA, a
# whole factor, stretches every bound further.
wait_for() { # seconds, description, command...
  local limit=$(($1 * ${LAPSOR_E2E_ESPERA:-1})) what=$2; shift 2
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what (${limit} s)"
    sleep 0.1
  done
}
# What a start costs on a loaded machine: the program's first window, the
# window manager.
arranque=60

# Without a window manager new windows never get the keyboard focus.
start_wm() {
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  openbox >/dev/null 2>&1 & wm=$!
  wait_for "$arranque" "the window manager" wm_ready
}
# Ready once the check window it names on the root exists: a manager of an
# earlier test may have left the root property behind.
wm_ready() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '/window id/ {print $NF}')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME | grep -q '='
}

# start_app LAPSOR ARGS...: sets $app to its pid and $main to its window.
start_app() {
  "$@" >"$work/out.log" 2>&1 & app=$!
  wait_for "$arranque" "the main window" one_window
  main=$(xdotool search --onlyvisible --pid "$app" | head -1)
  focus "$main"
}
visible_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
one_window() { [ "$(visible_windows)" -ge 1 ]; }
two_windows() { [ "$(visible_windows)" -ge 2 ]; }
one_window_only() { [ "$(visible_windows)" -eq 1 ]; }
focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }

# The outer frame of a window: left top width height.
marco() {
  local x y w h e
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
  w=$(xwininfo -id "$1" | awk '/Width/ {print $NF}')
  h=$(xwininfo -id "$1" | awk '/Height/ {print $NF}')
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g') # left right top bottom
  set -- $e
  echo "$((x - $1)) $((y - $3)) $((w + $1 + $2)) $((h + $3 + $4))"
}
# A sheet hangs centred on the main window (half a pixel either way), its
# frame 24 px below the main window's top.
colgada() {
  local s m
  read -r -a s <<<"$(marco "$1")"
  read -r -a m <<<"$(marco "$main")"
  local doble=$((2 * m[0] + m[2] - s[2]))
  [ $((2 * s[0] - doble)) -ge -1 ] && [ $((2 * s[0] - doble)) -le 1 ] ||
    fail "$2 is not centred: frame ${s[*]}, main window ${m[*]}"
  [ "${s[1]}" -eq $((m[1] + 24)) ] || fail "$2 does not hang from the title bar: frame ${s[*]}, main window ${m[*]}"
}
# Waits for the program to end by itself; its exit status in $status.
wait_exit() { # seconds
  local deadline=$((SECONDS + $1 * ${LAPSOR_E2E_ESPERA:-1}))
  while kill -0 "$app" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  status=0
  wait "$app" || status=$?
  app=
}

# Ends helper processes a test started, if they are still there; one that
# already ended is no failure of the test.
stop_pids() {
  local p
  for p in "$@"; do
    [ -z "$p" ] || kill "$p" 2>/dev/null || true
  done
}

# Starts our stand-in of the desktop's notification service (on the session
# bus the script runs in): what it receives goes to $registro, its pid to $svc.
start_fake_notifications() { # service
  registro="$work/notify.jsonl"
  "$1" "$registro" body >"$work/svc.out" 2>&1 & svc=$!
  wait_for 10 "the notification service" grep -q listo "$work/svc.out"
}

stop_all() {
  if [ -n "${app:-}" ]; then
    kill "$app" 2>/dev/null || true
    # Its close still writes (its settings, the document): ended before the
    # caller removes the folders it writes to.
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  if [ -n "${wm:-}" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
  fi
}

# readonly_edit_and_close WINDOW DOCUMENT ORIGINAL: the read-only program
# $otro, whose main window is WINDOW, takes a new timer and closes with
# status 0, leaving DOCUMENT as ORIGINAL; $otro is cleared once it has ended.
readonly_edit_and_close() {
  local window=$1 document=$2 original=$3 status=0
  editor_open() { [ "$(windows_of "$otro")" -ge 2 ]; }
  editor_gone() { [ "$(windows_of "$otro")" -eq 1 ]; }
  focus "$window"
  xdotool key --clearmodifiers Insert
  wait_for 5 "the second program's edit dialog" editor_open
  xdotool type --delay 30 "Del otro"
  xdotool key --clearmodifiers Return
  wait_for 5 "the edit dialog to close" editor_gone
  xdotool key --clearmodifiers ctrl+w
  for _ in $(seq 100); do kill -0 "$otro" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$otro" 2>/dev/null && fail "the second program did not end"
  wait "$otro" || status=$?
  otro=
  [ "$status" -eq 0 ] || fail "the second program exited with $status"
  [ "$(cat "$document")" = "$original" ] ||
    { od -c "$document" >&2; fail "the read-only program wrote the document"; }
}
