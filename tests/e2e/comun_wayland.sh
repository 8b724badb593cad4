# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests that run the real program as a Wayland
# client: weston, with its X11 backend, in the X server the test runs in (its
# output is one X window, which takes the keys xdotool sends). The program
# runs with WAYLAND_DEBUG=1, so the test reads what it asked the compositor
# and what it was told: titles, parents, sizes, the keyboard's comings and
# goings. Sourced after comun_x.sh.

# start_weston: sets $weston (its pid), $salida (its X window), and exports
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR for the clients started after it.
start_weston() {
  [ -n "${DISPLAY:-}" ] || fail "no X display"
  command -v weston >/dev/null || fail "weston is not installed (scripts/setup)"
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # No panel, and no input method: weston would start its own, which only
  # respawns and gives up.
  cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
panel-position=none
[input-method]
path=/bin/true
EOF
  env -u WAYLAND_DISPLAY weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" \
    --socket="lapsor-$$" --width=1024 --height=768 >"$work/weston.log" 2>&1 & weston=$!
  export WAYLAND_DISPLAY="lapsor-$$"
  wait_for 15 "weston's output window" weston_window
  salida=$(weston_window)
  xdotool windowfocus "$salida" 2>/dev/null || true
  # The backend moves weston's pointer by the X pointer's motion: in a corner,
  # it rests over no window (no tooltip, no hover) whatever weston does. Away
  # first, since a pointer that is already there does not move; and not
  # --sync, which would wait xdotool's 15 s for a motion it cannot see.
  xdotool mousemove 1279 1023
  xdotool mousemove 0 0
}
weston_window() { xdotool search --class weston 2>/dev/null | head -1 | grep .; }

# start_wayland_app LAPSOR ARGS...: $app, its protocol log $wl, its main
# window's toplevel $tl and surface $sf, once that window has the keyboard.
start_wayland_app() {
  wl="$work/wayland.log"
  QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$@" >"$wl" 2>&1 & app=$!
  wait_for 15 "the main window to take the keyboard" main_has_keyboard
  tl=$(toplevels 0 | head -1)
  sf=$(main_surface)
}
main_has_keyboard() { local s; s=$(main_surface); [ -n "$s" ] && keyboard_entered 0 "$s"; }
# Lines of the log after line $1 (a mark taken with marca).
desde() { tail -n "+$(($1 + 1))" "$wl"; }
marca() { wc -l <"$wl"; }
# The toplevels the program made after mark $1, in order (xdg_toplevel@N).
toplevels() { desde "$1" | sed -n 's/.*get_toplevel(new id \(xdg_toplevel@[0-9]*\)).*/\1/p'; }
# The surface under the first (or $1-th) xdg_surface made.
main_surface() { surface_of 1; }
surface_of() {
  grep -o 'get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@[0-9]*)' "$wl" |
    sed -n "${1}s/.*\(wl_surface@[0-9]*\)).*/\1/p"
}
# The surface of a toplevel made after mark $2: the xdg_surface on the line
# before its get_toplevel names it.
surface_of_toplevel() { # toplevel mark
  local xs
  xs=$(desde "$2" | sed -n "s/.*\(xdg_surface@[0-9]*\)\.get_toplevel(new id $1).*/\1/p" | head -1)
  desde "$2" | sed -n "s/.*get_xdg_surface(new id $xs, \(wl_surface@[0-9]*\)).*/\1/p" | tail -1
}
# The keyboard entered surface $2 after mark $1 (and, with $3, has not left it since).
keyboard_entered() { desde "$1" | grep -q "wl_keyboard@[0-9]*\.enter([0-9]*, $2,"; }
keyboard_left() { desde "$1" | grep -q "wl_keyboard@[0-9]*\.leave([0-9]*, $2)"; }
# What the program asked of a toplevel after a mark.
pedido() { desde "$2" | grep -o "$1\.$3([^)]*)"; } # toplevel mark request
# What the program wrote that is not the protocol: Qt's warnings above all.
# ALSA's lines say only that the test machine has no sound card; the lock
# folder is the user's own, shared with every other run on the machine, which
# may empty it meanwhile.
avisos() {
  grep -v -e '^\[' -e '^ALSA lib' -e '^ *$' -e '^Could not remove our own lock file' "$wl" || true
}
sin_avisos() {
  local a
  a=$(avisos)
  [ -z "$a" ] || fail "the program wrote on standard error: $a"
}

# Where weston's pointer is on the main window (surface-local "x y"), as the
# protocol last said (the surface's enter, then each motion).
pointer_local() {
  desde 0 | grep -a -o "wl_pointer@[0-9]*\.\(enter([0-9]*, $sf, \|motion([0-9]*, \)[0-9]*\.[0-9]*, [0-9]*\.[0-9]*)" |
    tail -1 | sed 's/.* \([0-9]*\)\.[0-9]*, \([0-9]*\)\.[0-9]*)/\1 \2/'
}
pointer_at() { [ "$(pointer_local)" = "$1 $2" ]; }
# point_at X Y: brings weston's pointer to surface-local X Y of the main
# window. Weston placed the window where it chose: the pointer crosses the
# output until it enters the window, then moves by what is left (the backend
# moves weston's pointer relatively).
point_at() {
  local x y lx ly i
  for y in 60 200 340 480 620; do
    for x in 60 200 340 480 620 760 900; do
      xdotool mousemove "$x" "$y"
      for i in 1 2 3; do
        [ -n "$(pointer_local)" ] && break 3
        sleep 0.1
      done
    done
  done
  [ -n "$(pointer_local)" ] || fail "the pointer never entered the main window"
  for i in 1 2 3 4 5 6; do
    read -r lx ly <<<"$(pointer_local)"
    [ "$lx $ly" = "$1 $2" ] && return 0
    xdotool mousemove_relative -- $(($1 - lx)) $(($2 - ly))
    sleep 0.2
  done
  fail "the pointer is at $(pointer_local), not $1 $2"
}

stop_weston() {
  if [ -n "${weston:-}" ]; then
    kill "$weston" 2>/dev/null || true
    wait "$weston" 2>/dev/null || true
    weston=
  fi
}
