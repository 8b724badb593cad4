#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an ordinary user: as root every permission is
# granted, so a test of what permissions forbid would prove nothing. The
# program is copied where that user may run it (the build tree may sit in a
# folder only root may enter). Exit 77 (skipped) where no user can be taken.
set -euo pipefail
programa=$1
if [ "$(id -u)" -ne 0 ]; then
  exec "$programa"
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is missing"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "SKIP: there is no user nobody"; exit 77; }
aqui=$(mktemp -d)
trap 'rm -rf "$aqui"' EXIT
chmod 755 "$aqui"
cp "$programa" "$aqui/"
chmod 755 "$aqui/$(basename "$programa")"
# A sanitizer's suppressions file may lie where that user cannot read it.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
  cp "${BASH_REMATCH[1]}" "$aqui/lsan.supp" && chmod 644 "$aqui/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS//${BASH_REMATCH[1]}/$aqui/lsan.supp}
  export LSAN_OPTIONS
fi
cd "$aqui"
HOME=$aqui TMPDIR=/tmp setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
  "$aqui/$(basename "$programa")"
