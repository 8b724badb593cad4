#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the real program costs as a process, in a virtual X server with a window
# manager: the time from exec to the main window on screen and to its first
# frame, in turns with a bare Qt window (bench/arranque), the resident memory
# 5 s after the start, the CPU time and wake-ups of every thread while it waits
# with every timer stopped, while 1, 5 and 10 timers run, while 5 started
# together run, 5 started one after another (shown, then minimised) and one
# out of view, and the finish latency: a -0:00:02 countdown started from the
# keyboard, the time from the key to the map event of the notice, less the
# 2 s, unloaded and with every core busy, beside what the window manager
# alone takes to show a bare window (bench/map_floor). Medians over several
# runs, printed as a small table. Run by hand
# (not by the test command):
#
#   bench/process.sh [--quick] [--runs N] [--before path/to/lapsor] [path/to/lapsor]
#
# The program defaults to build-release/lapsor. --quick makes 2 runs of 5 s
# spans and 5 finishes instead of 5 runs of 30 s spans and 20 finishes.
# --runs sets the number of runs of the spans (the finishes stay 20).
# --before adds another build of the program (main's, say) to the start-up in
# turns, so that both figures come from one run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

runs=5 span=30 finishes=20 quick= before=()
while [ $# -gt 0 ]; do
  case "$1" in
  --quick) runs=2 span=5 finishes=5 quick=--quick; shift ;;
  --runs) runs=$2; shift 2 ;;
  --before) before=(--before "$(realpath "$2")"); shift 2 ;;
  *) break ;;
  esac
done
lapsor=$(realpath "${1:-$root/build-release/lapsor}")
[ -x "$lapsor" ] || { echo "no program at $lapsor (build it: cmake --build build-release)" >&2; exit 1; }

# The measuring runs inside an X server of its own, with a session bus as on a
# desktop (without one the toolkit's bus library would start one itself, and
# the start-up would time that).
if [ -z "${LAPSOR_PROCESO_DENTRO:-}" ]; then
  bus=()
  command -v dbus-run-session >/dev/null && bus=(dbus-run-session --)
  exec env LAPSOR_PROCESO_DENTRO=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "${bus[@]}" "$0" $quick --runs "$runs" "${before[@]}" "$lapsor"
fi
unset QT_QPA_PLATFORM
export LANG=C.UTF-8 LC_ALL=C.UTF-8

work=$(mktemp -d)
# A user's folders of its own, as a new user's: what other runs left on this
# machine (settings, journals of documents long gone) is not timed.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data \
  XDG_CACHE_HOME=$work/cache
app= wm= watcher= xevpid= busy=()
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  # shellcheck disable=SC2086 # two ids
  [ -n "$xevpid" ] && kill $xevpid 2>/dev/null || true
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null || true
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "process.sh: $*" >&2; exit 1; }

clk_tck=$(getconf CLK_TCK)
now_ns() { date +%s%N; }

# utime + stime of the whole process, in clock ticks (fields 14 and 15; the
# command name in field 2 may hold blanks, so count from its closing bracket).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Time on a CPU of all threads together, in nanoseconds: exact where the
# clock ticks above are 10 ms coarse.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }

# One line per thread: its name and its context switches so far (each one a
# sleep or a preemption: how often the thread was woken). The user-interface
# thread is the one whose id is the process's.
thread_switches() {
  local t name
  for t in /proc/"$1"/task/*; do
    name=$(tr ' ' '_' <"$t/comm")
    [ "${t##*/}" = "$1" ] && name=ui
    printf '%s/%s %s\n' "$name" "${t##*/}" \
      "$(awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' "$t/status")"
  done | sort
}

# Wake-ups per second of each thread between two thread_switches snapshots.
wakeups_per_s() { # before after seconds
  join -a 2 -e 0 -o 0,1.2,2.2 "$1" "$2" |
    awk -v s="$3" '{ printf "%s=%.1f ", $1, ($3 - $2) / s }'
}

# CPU time (clock ticks and scheduler) and wake-ups of the program over one
# span, appended to the figures of the given phase.
measure_span() { # phase
  local c0 c1 n0 n1
  thread_switches "$app" >"$work/sw0"
  c0=$(cpu_ticks "$app") n0=$(cpu_ns "$app")
  sleep "$span"
  c1=$(cpu_ticks "$app") n1=$(cpu_ns "$app")
  thread_switches "$app" >"$work/sw1"
  echo $(((c1 - c0) * 1000 / clk_tck)) >>"$work/$1"
  awk -v a="$n0" -v b="$n1" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }' >>"$work/$1_ns"
  { wakeups_per_s "$work/sw0" "$work/sw1" "$span"; echo; } >>"$work/$1_wake"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }'; }

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox >/dev/null 2>&1 & wm=$!
for _ in $(seq 100); do wm_ready && break; sleep 0.1; done
wm_ready || fail "the window manager did not start"

start_window() { # document
  "$lapsor" "$1" >"$work/out.log" 2>&1 & app=$!
  win=
  local t0
  t0=$(now_ns)
  while [ -z "$win" ] && [ $(($(now_ns) - t0)) -lt 30000000000 ]; do
    win=$(xdotool search --all --onlyvisible --pid "$app" --name '^Lapsor$' 2>/dev/null | head -1) || true
    kill -0 "$app" 2>/dev/null || fail "the program ended at start: $(cat "$work/out.log")"
  done
  [ -n "$win" ] || fail "the main window never showed"
}

# The start-up's baseline, built beside the program: a bare Qt window with a
# ten-row list, timed the same way just before each start of the program.
base_prog=$(dirname "$lapsor")/bench/ventana_base
doc="$work/lapsors.txt"
# The same, to the map and the first frame as the X server sees them, many
# starts in turns (no polling of the window list between them).
arranque_prog=$(dirname "$lapsor")/bench/arranque
if [ -x "$arranque_prog" ] && [ -x "$base_prog" ]; then
  { printf '10\r\n'; for i in $(seq 10); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"
  cp "$doc" "$work/antes.txt"
  otro=()
  [ ${#before[@]} -gt 0 ] && otro=(-- "${before[1]}" "$work/antes.txt")
  "$arranque_prog" $((runs * 6)) -- "$base_prog" -- "$lapsor" "$doc" "${otro[@]}" >"$work/arranque" ||
    echo "process.sh: the start-up in turns could not be measured" >&2
fi
for r in $(seq "$runs"); do
  if [ -x "$base_prog" ]; then
    t0=$(now_ns)
    "$base_prog" >/dev/null 2>&1 & app=$!
    win=
    while [ -z "$win" ] && [ $(($(now_ns) - t0)) -lt 30000000000 ]; do
      win=$(xdotool search --all --onlyvisible --pid "$app" --name '^Base$' 2>/dev/null | head -1) || true
    done
    t1=$(now_ns)
    [ -n "$win" ] && echo $(((t1 - t0) / 1000000)) >>"$work/start_base"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
    sleep 1
  fi
  { printf '10\r\n'; for i in $(seq 10); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"

  t0=$(now_ns)
  "$lapsor" "$doc" >"$work/out.log" 2>&1 & app=$!
  # Polled without a pause: each look costs a few milliseconds already.
  win=
  while [ -z "$win" ] && [ $(($(now_ns) - t0)) -lt 30000000000 ]; do
    win=$(xdotool search --all --onlyvisible --pid "$app" --name '^Lapsor$' 2>/dev/null | head -1) || true
    kill -0 "$app" 2>/dev/null || fail "the program ended at start: $(cat "$work/out.log")"
  done
  t1=$(now_ns)
  [ -n "$win" ] || fail "the main window never showed"
  echo $(((t1 - t0) / 1000000)) >>"$work/start"

  # Memory once the start is well over.
  sleep "$(awk -v a="$t0" -v b="$(now_ns)" 'BEGIN { d = 5 - (b - a) / 1e9; print (d > 0 ? d : 0) }')"
  awk '/^VmRSS/ { print $2 }' "/proc/$app/status" >>"$work/rss"

  # Waiting: every timer stopped.
  measure_span idle

  # 1, then 5, then 10 timers running: Space starts the selected one, Down
  # moves on.
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  started=0
  for n in 1 5 10; do
    while [ "$started" -lt "$n" ]; do
      xdotool key --clearmodifiers space Down
      started=$((started + 1))
    done
    sleep 1
    measure_span "run$n"
  done

  # A signal closes the window as the close box does, which saves: the
  # document tells whether the timers really ran.
  kill -TERM "$app"
  wait "$app" || true
  app=
  running=$(grep -c -v -e '^10' -e '^0:00:00 ' "$doc" || true)
  [ "$running" = 10 ] || echo "process.sh: run $r: only $running of 10 timers ran" >&2

  # Above, the first timer starts alone and the next four a span later: two
  # groups of instants, two wakes a second. Five started within some 50 ms
  # change their seconds together, and the program wakes once a second.
  { printf '10\r\n'; for i in $(seq 10); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"
  start_window "$doc"
  sleep 5 # the start's own work is over, as for the spans above
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers --delay 5 space Down space Down space Down space Down space
  sleep 1
  measure_span together5
  kill -TERM "$app"
  wait "$app" || true
  app=

  # Five started one after another, some 220 ms apart: five groups of
  # instants, five wakes a second, each drawing one row. Then the same
  # minimised: only the caption is seen, and it follows the selected one.
  { printf '10\r\n'; for i in $(seq 10); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"
  start_window "$doc"
  sleep 5
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers --delay 110 space Down space Down space Down space Down space
  sleep 1
  measure_span apart5
  xdotool windowminimize --sync "$win"
  sleep 1
  measure_span minimised5
  kill -TERM "$app"
  wait "$app" || true
  app=

  # One running out of view: the last of 30 rows, started and the list taken
  # back to its top.
  { printf '30\r\n'; for i in $(seq 30); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"
  start_window "$doc"
  sleep 5
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers End space Home
  sleep 1
  measure_span outofview1
  kill -TERM "$app"
  wait "$app" || true
  app=
  ! grep -q '^0:00:00 Lapsor 30' "$doc" || echo "process.sh: run $r: the timer out of view did not run" >&2
done

# The finish latency: the time from the key that starts a -0:00:02 countdown
# to the map event of its notice, less the 2 s. The key press is seen by a
# second listener on the main window at the moment the program gets it, and
# the map events of the whole screen are watched; both are stamped as they
# arrive, by the shell's clock (no fork per line).
finish_once() { # output file
  local doc="$work/cuenta.txt" t0 tmap key
  printf '1\r\n-0:00:02 Huevo\r\n' >"$doc"
  start_window "$doc"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  : >"$work/maps"
  rm -f "$work/xev.fifo"
  mkfifo "$work/xev.fifo"
  while IFS= read -r line; do
    case $line in
    MapNotify*) echo "map ${EPOCHREALTIME/./}" >>"$work/maps" ;;
    KeyPress*) echo "key ${EPOCHREALTIME/./}" >>"$work/maps" ;;
    esac
  done <"$work/xev.fifo" &
  watcher=$!
  stdbuf -oL xev -root -event substructure >"$work/xev.fifo" 2>/dev/null &
  xevpid=$!
  stdbuf -oL xev -id "$win" -event keyboard >"$work/xev.fifo" 2>/dev/null &
  xevpid="$xevpid $!"
  sleep 0.5
  : >"$work/maps"
  xdotool key --clearmodifiers space
  t0=$(now_ns)
  tmap=
  key=
  while [ -z "$tmap" ] && [ $(($(now_ns) - t0)) -lt 10000000000 ]; do
    key=$(awk '$1 == "key" { print $2; exit }' "$work/maps")
    [ -n "$key" ] && tmap=$(awk -v k="$key" '$1 == "map" && $2 > k { print $2; exit }' "$work/maps")
    [ -n "$tmap" ] || sleep 0.05
  done
  kill -TERM "$app"
  wait "$app" || true
  app=
  # shellcheck disable=SC2086 # two ids
  kill $xevpid 2>/dev/null || true
  wait $xevpid 2>/dev/null || true
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=
  [ -n "$tmap" ] || { echo "process.sh: no notice mapped" >&2; return; }
  awk -v a="$key" -v b="$tmap" 'BEGIN { printf "%.1f\n", (b - a) / 1000 - 2000 }' >>"$1"
}

command -v xev >/dev/null || fail "xev (x11-utils) is needed for the finish latency"
# What the window manager alone takes to show a bare window (map request to
# the map event of its frame): the part of the finish latency that is the
# display's, not the program's. Built beside the program when xcb is there.
floor_prog=$(dirname "$lapsor")/bench/map_floor
floor='' floor_busy=''
[ -x "$floor_prog" ] && floor=$("$floor_prog" "$finishes")
for _ in $(seq "$finishes"); do finish_once "$work/latency"; done
# Every core busy with a loop of its own, at the program's own priority.
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  busy+=($!)
done
[ -x "$floor_prog" ] && floor_busy=$("$floor_prog" "$finishes")
for _ in $(seq "$finishes"); do finish_once "$work/latency_busy"; done
kill "${busy[@]}" 2>/dev/null || true
busy=()

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
pct() { awk -v ms="$1" -v s="$span" 'BEGIN { printf "%.2f %%", ms / 10 / s }'; }
worst() { sort -n | tail -1; }
echo
echo "Lapsor process figures: $runs runs, medians (range)"
echo "machine: $(nproc) x $cpu; $(uname -r)"
echo "program: $lapsor"
row() { printf '%-56s %9s  (%s)%s\n' "$@"; }
row "exec to main window shown, ms" "$(median <"$work/start")" "$(range <"$work/start")" ""
if [ -s "$work/start_base" ]; then
  b=$(median <"$work/start_base")
  row "  a bare Qt window with a ten-row list, ms" "$b" "$(range <"$work/start_base")" \
    "$(awk -v a="$(median <"$work/start")" -v b="$b" 'BEGIN { printf " = %.2fx", a / b }')"
fi
if [ -s "$work/arranque" ]; then
  echo "start-up in turns with the bare window ($((runs * 6)) starts each):"
  sed 's/^/  /' "$work/arranque"
fi
row "resident memory after 5 s, KiB" "$(median <"$work/rss")" "$(range <"$work/rss")" ""
# The words a phase is reported under.
phase_words() {
  case $1 in
  idle) echo "idle" ;;
  run*) echo "${1#run} timers running" ;;
  together*) echo "${1#together} timers started together" ;;
  apart*) echo "${1#apart} timers started one after another" ;;
  minimised*) echo "minimised, ${1#minimised} timers running" ;;
  outofview*) echo "${1#outofview} timer running out of view" ;;
  esac
}
for phase in idle run1 run5 run10 together5 apart5 minimised5 outofview1; do
  what=$(phase_words "$phase")
  v=$(median <"$work/$phase") ns=$(median <"$work/${phase}_ns")
  row "CPU over ${span} s, $what, ms (utime+stime)" "$v" "$(range <"$work/$phase")" " = $(pct "$v") of a core"
  row "  the same from the scheduler, ms" "$ns" "$(range <"$work/${phase}_ns")" " = $(pct "$ns") of a core"
done
for f in latency latency_busy; do
  [ -s "$work/$f" ] || continue
  label="finish latency, ms (median, worst of $(wc -l <"$work/$f"))"
  [ "$f" = latency_busy ] && label="  with every core busy"
  row "$label" "$(median <"$work/$f")" "worst $(worst <"$work/$f")" ""
  # shellcheck disable=SC2086 # "median worst"
  if [ "$f" = latency ] && [ -n "$floor" ]; then
    set -- $floor
    row "  the window manager alone, bare window, ms" "$1" "worst $2" ""
  elif [ "$f" = latency_busy ] && [ -n "$floor_busy" ]; then
    set -- $floor_busy
    row "  the window manager alone, every core busy, ms" "$1" "worst $2" ""
  fi
done
echo "utime+stime is counted in clock ticks of $((1000 / clk_tck)) ms."
for phase in idle run1 run5 run10 together5 apart5 minimised5 outofview1; do
  what=$(phase_words "$phase")
  echo "wake-ups per second and thread, $what (each run):"
  sed 's/^/  /' "$work/${phase}_wake"
done
