#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Side by side in one virtual X server with a window manager, one program at a
# time, taking turns: the CPU time over a span of Lapsor with five timers
# started one after another (some 220 ms apart, all in view), and of KTimer
# (Debian's ktimer, run as a user runs it) with five jobs running from its
# configuration. Medians over several runs. Run by hand, KTimer installed:
#
#   bench/ktimer.sh [--runs N] [--span S] [path/to/lapsor]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

runs=5 span=30
while [ $# -gt 0 ]; do
  case "$1" in
  --runs) runs=$2; shift 2 ;;
  --span) span=$2; shift 2 ;;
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
    "${bus[@]}" "$0" --runs "$runs" --span "$span" "$lapsor"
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

# KTimer's own configuration: five jobs of an hour and a bit, running (as
# KTimer writes them when a user has made and started them and closes it).
ktimer_config() {
  mkdir -p "$work/config"
  {
    for j in 0 1 2 3 4; do
      printf '[Job%d]\nConsecutive=false\nDelay=3700\nLoop=false\nOneInstance=true\nState=2\n\n' "$j"
    done
    printf '[Jobs]\nNumber=5\n'
  } >"$work/config/ktimerrc"
}

doc="$work/lapsors.txt"
for r in $(seq "$runs"); do
  { printf '10\r\n'; for i in $(seq 10); do printf '0:00:00 Lapsor %d\r\n' "$i"; done; } >"$doc"
  "$lapsor" "$doc" >"$work/out.log" 2>&1 & app=$!
  win=$(window_of "$app" '^Lapsor$')
  sleep 5
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers --delay 110 space Down space Down space Down space Down space
  sleep 1
  measure lapsor
  kill -TERM "$app"
  wait "$app" || true
  app=

  ktimer_config
  # Started from a configuration with jobs, it may show only its tray icon.
  XDG_CONFIG_HOME="$work/config" ktimer >"$work/kt.log" 2>&1 & app=$!
  sleep 5
  kill -0 "$app" 2>/dev/null || fail "ktimer ended: $(cat "$work/kt.log")"
  measure ktimer
  kill -TERM "$app"
  wait "$app" || true
  app=
  echo "run $r of $runs done" >&2
done

pct() { awk -v ms="$1" -v s="$span" 'BEGIN { printf "%.2f %%", ms / 10 / s }'; }
echo
echo "CPU over $span s, 5 timers started one after another; $runs runs, medians (range)"
echo "machine: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
echo "lapsor: $lapsor; ktimer: $(dpkg-query -W -f '${Version}' ktimer 2>/dev/null || echo '?')"
for p in lapsor ktimer; do
  v=$(median <"$work/$p") ns=$(median <"$work/${p}_ns")
  printf '%-8s utime+stime %6s ms (%s)   scheduler %7s ms (%s) = %s of a core\n' \
    "$p" "$v" "$(range <"$work/$p")" "$ns" "$(range <"$work/${p}_ns")" "$(pct "$ns")"
done
