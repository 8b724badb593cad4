#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The interface thread's punctuality while the disk is busy: bench/disco_ocupado
# (one or more builds of it, e.g. before and after a change) runs with its
# document in a folder on the disk under test while background writers keep
# writing large files there, each synced to the disk, then removed. The
# builds take turns, each for SECONDS, under the same load. Run by hand:
#
#   bench/disco_ocupado.sh [--segundos N] [--escritores N] [--mb N] [--carpeta DIR] \
#       build-release/bench/disco_ocupado [other/bench/disco_ocupado ...]
#
# Defaults: 60 s per build, 6 writers of 1536 MB each (at most 6 x 1.5 GB on
# disk at once), the folder a new one under the current directory. Refuses to
# start unless the disk has twice the writers' files free; removes them at the
# end, also when interrupted.
set -euo pipefail

segundos=60 escritores=6 mb=1536 carpeta=
while [ $# -gt 0 ]; do
  case "$1" in
  --segundos) segundos=$2; shift 2 ;;
  --escritores) escritores=$2; shift 2 ;;
  --mb) mb=$2; shift 2 ;;
  --carpeta) carpeta=$2; shift 2 ;;
  *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [options] path/to/disco_ocupado..." >&2; exit 2; }

base=$(mktemp -d "${carpeta:-$PWD}/disco_ocupado.XXXXXX")
cargas=()
cleanup() {
  [ ${#cargas[@]} -gt 0 ] && kill "${cargas[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$base"
}
trap cleanup EXIT INT TERM

libre_mb=$(( $(df -Pk "$base" | awk 'NR == 2 { print $4 }') / 1024 ))
necesario=$(( 2 * escritores * mb ))
[ "$libre_mb" -ge "$necesario" ] ||
  { echo "disco_ocupado.sh: $libre_mb MB free, $necesario MB wanted" >&2; exit 1; }

mkdir -p "$base/carga"
for i in $(seq 1 "$escritores"); do
  (
    while :; do
      dd if=/dev/zero of="$base/carga/$i" bs=1M count="$mb" conv=fdatasync status=none || true
      rm -f "$base/carga/$i"
    done
  ) &
  cargas+=($!)
done
# The writers get going before the first measure.
sleep 5

for prog in "$@"; do
  echo "== $prog (${segundos} s, $escritores writers of $mb MB)"
  mkdir -p "$base/doc"
  "$prog" "$base/doc" "$segundos"
  rm -rf "$base/doc"
done
