#!/usr/bin/env bash
# End to end: the real program on a document, a countdown started with Space,
# the notification on screen, the document written on close.
# Runs inside an X server (the test command starts one); brings its own window
# manager, since without one new windows never get the keyboard focus.
set -euo pipefail
lapsor=$1
work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Bounded waits on the real clock: this is the one test that runs the real program.
wait_for() { # seconds, description, command...
  local limit=$1 what=$2; shift 2
  for _ in $(seq $((limit * 10))); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

[ -n "${DISPLAY:-}" ] || fail "no X display"
openbox >/dev/null 2>&1 & wm=$!
wait_for 10 "the window manager" wm_ready
doc="$work/cocina.txt"
printf '2\r\n-0:00:02 T\xc3\xa9\r\n0:05:00 Pasta\r\n' >"$doc"

"$lapsor" "$doc" >"$work/out.log" 2>&1 & app=$!
visible_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
one_window() { [ "$(visible_windows)" -ge 1 ]; }
two_windows() { [ "$(visible_windows)" -ge 2 ]; }
one_window_only() { [ "$(visible_windows)" -eq 1 ]; }

wait_for 15 "the main window" one_window
main=$(xdotool search --onlyvisible --pid "$app" | head -1)
[ "$(xdotool getwindowname "$main")" = "Lapsor" ] || fail "main window title is '$(xdotool getwindowname "$main")'"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers space

wait_for 10 "the finish notification" two_windows
# Enter answers the notification; the main window then takes keys again.
note=$(xdotool search --onlyvisible --pid "$app" | grep -v "^$main\$" | head -1)
xdotool windowactivate --sync "$note" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
wait_for 5 "the notification to close" one_window_only

xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+w
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after Ctrl+W"
wait "$app" || fail "the program exited with $?"
app=

expected=$(printf '2\r\n0:00:00 T\xc3\xa9\r\n0:05:00 Pasta\r\n')
actual=$(cat "$doc")
[ "$actual" = "$expected" ] || { od -c "$doc" >&2; fail "document not as expected"; }
echo "e2e countdown: ok"
