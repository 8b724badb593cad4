#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Side by side in one virtual X server with a window manager, one program at a
# time, taking turns: the CPU time over a span of five timers running, all in
# view, started two ways in each program:
#
#   apart     one after another, some 220 ms apart: Lapsor by its keys, KTimer
#             by clicks on each job and its start button;
#   together  at one instant: Lapsor's five by keys pressed 5 ms apart (one
#             wake serves them), KTimer's five from its configuration (running
#             as KTimer writes them when a user has started them and closes
#             it; they start as it loads).
#
# Beside them, as a floor, a bare Qt window counting five seconds apart
# (bench/cinco_base, built beside the program when found there). Medians over
# several runs. Run by hand, KTimer installed:
#
#   bench/ktimer.sh [--runs N] [--span S] [--before path/to/old/lapsor] [path/to/lapsor]
#
# With --before, an older Lapsor is measured apart too, in the same turns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

runs=5 span=30 before=
while [ $# -gt 0 ]; do
  case "$1" in
  --runs) runs=$2; shift 2 ;;
  --span) span=$2; shift 2 ;;
  --before) before=$(realpath "$2"); shift 2 ;;
  *) break ;;
  esac
done
lapsor=$(realpath "${1:-$root/build-release/lapsor}")
[ -x "$lapsor" ] || { echo "no program at $lapsor" >&2; exit 1; }
command -v ktimer >/dev/null || { echo "ktimer is not installed (apt-get install ktimer)" >&2; exit 1; }

if [ -z "${LAPSOR_KTIMER_DENTRO:-}" ]; then
  bus=()
  command -v dbus-run-session >/dev/null && bus=(dbus-run-session --)
  exec env LAPSOR_KTIMER_DENTRO=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "${bus[@]}" "$0" --runs "$runs" --span "$span" ${before:+--before "$before"} "$lapsor"
fi
unset QT_QPA_PLATFORM
export LANG=C.UTF-8 LC_ALL=C.UTF-8

work=$(mktemp -d)
app= wm=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "ktimer.sh: $*" >&2; exit 1; }
clk_tck=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }'; }

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox >/dev/null 2>&1 & wm=$!
for _ in $(seq 100); do wm_ready && break; sleep 0.1; done
wm_ready || fail "the window manager did not start"

window_of() { # pid name
  local win='' i
  for i in $(seq 300); do
    win=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1) || true
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window of $2"
  echo "$win"
}

measure() { # file
  local c0 c1 n0 n1
  c0=$(cpu_ticks "$app") n0=$(cpu_ns "$app")
  sleep "$span"
  c1=$(cpu_ticks "$app") n1=$(cpu_ns "$app")
  echo $(((c1 - c0) * 1000 / clk_tck)) >>"$work/$1"
  awk -v a="$n0" -v b="$n1" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }' >>"$work/$1_ns"
}

# KTimer's own configuration: five jobs of an hour and a bit, running (state
# 2) or stopped (state 0).
ktimer_config() { # state
  rm -rf "$work/config"
  mkdir -p "$work/config"
  {
    for j in 0 1 2 3 4; do
      printf '[Job%d]\nConsecutive=false\nDelay=3700\nLoop=false\nOneInstance=true\nState=%d\n\n' "$j" "$1"
    done
    printf '[Jobs]\nNumber=5\n'
  } >"$work/config/ktimerrc"
}

lapsor_run() { # name key-delay-ms [program]
  local lapsor=${3:-$lapsor}
  { printf '10\r\n'; for i in $(seq 10); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"
  "$lapsor" "$doc" >"$work/out.log" 2>&1 & app=$!
  win=$(window_of "$app" '^Lapsor$')
  sleep 5
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers --delay "$2" space Down space Down space Down space Down space
  sleep 1
  measure "$1"
  kill -TERM "$app"
  wait "$app" || true
  app=
}

# Where KTimer's window has its job rows and its start button, from the
# window's corner, as Debian's KTimer 22.12 lays them out here. With
# KTIMER_SHOT=file.png the screen is saved once they are started.
kt_rows=(21 38 55 72 88) kt_row_x=89 kt_start_x=459 kt_start_y=174

ktimer_run() { # name state
  ktimer_config "$2"
  XDG_CONFIG_HOME="$work/config" ktimer >"$work/kt.log" 2>&1 & app=$!
  sleep 5
  kill -0 "$app" 2>/dev/null || fail "ktimer ended: $(cat "$work/kt.log")"
  if [ "$2" = 0 ]; then
    local X Y WIDTH HEIGHT SCREEN WINDOW y
    eval "$(xdotool getwindowgeometry --shell "$(window_of "$app" ".")")"
    for y in "${kt_rows[@]}"; do
      xdotool mousemove $((X + kt_row_x)) $((Y + y)) click 1 \
        mousemove $((X + kt_start_x)) $((Y + kt_start_y)) click 1
      sleep 0.2
    done
    sleep 1
    # To see that the clicks found the five jobs: all count, at their own seconds.
    [ -n "${KTIMER_SHOT:-}" ] && import -window root "$KTIMER_SHOT"
  fi
  measure "$1"
  kill -TERM "$app"
  wait "$app" || true
  app=
}

base_run() { # name
  "$base" >"$work/base.log" 2>&1 & app=$!
  window_of "$app" '^Base$' >/dev/null
  sleep 3
  measure "$1"
  kill -TERM "$app"
  wait "$app" || true
  app=
}
base=$(dirname "$lapsor")/bench/cinco_base
[ -x "$base" ] || base=

doc="$work/lapsors.txt"
for r in $(seq "$runs"); do
  [ -n "$before" ] && lapsor_run lapsor_before_apart 110 "$before"
  lapsor_run lapsor_apart 110
  [ -n "$base" ] && base_run bare_qt_apart
  ktimer_run ktimer_apart 0
  lapsor_run lapsor_together 5
  ktimer_run ktimer_together 2
  echo "run $r of $runs done" >&2
done

pct() { awk -v ms="$1" -v s="$span" 'BEGIN { printf "%.2f %%", ms / 10 / s }'; }
echo
echo "CPU over $span s, 5 timers running; $runs runs, medians (range)"
echo "machine: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
echo "lapsor: $lapsor; ktimer: $(dpkg-query -W -f '${Version}' ktimer 2>/dev/null || echo '?')"
for p in ${before:+lapsor_before_apart} lapsor_apart ${base:+bare_qt_apart} ktimer_apart lapsor_together ktimer_together; do
  v=$(median <"$work/$p") ns=$(median <"$work/${p}_ns")
  printf '%-20s utime+stime %6s ms (%s)   scheduler %7s ms (%s) = %s of a core\n' \
    "$p" "$v" "$(range <"$work/$p")" "$ns" "$(range <"$work/${p}_ns")" "$(pct "$ns")"
done
