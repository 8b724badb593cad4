#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads one of the program's freedesktop files with the tool a desktop or a
# distribution checks it with. Every remark counts as a failure, not only the
# errors: a warning today is a file some desktop ignores. Exit 77: no such tool.
#   packaging_validar.sh desktop|metainfo|manual|copyright FILE
set -uo pipefail
modo=$1
archivo=$2

requiere() {
  command -v "$1" >/dev/null || { echo "$1 is not installed: not checked"; exit 77; }
}

case $modo in
  desktop)
    requiere desktop-file-validate
    salida=$(desktop-file-validate "$archivo" 2>&1)
    rc=$?
    ;;
  metainfo)
    requiere appstreamcli
    # --strict fails on every remark but the pedantic ones; it reports
    # success in words, so only its exit status counts.
    salida=$(appstreamcli validate --no-net --strict "$archivo" 2>&1)
    rc=$?
    [ $rc -ne 0 ] || salida=
    ;;
  manual)
    requiere groff
    salida=$(groff -k -man -ww -z -Tutf8 "$archivo" 2>&1)
    rc=$?
    ;;
  copyright)
    # Debian's own parser of the format, and the licence text kept with the
    # sources, which must be the one the file names for all files.
    salida=$(/usr/bin/python3 "$(dirname "$0")/packaging_copyright.py" "$archivo" \
      "$(dirname "$0")/../../LICENSE" 2>&1)
    rc=$?
    [ $rc -ne 77 ] || { echo "$salida"; exit 77; }
    ;;
  *)
    echo "unknown check: $modo" >&2
    exit 2
    ;;
esac
if [ $rc -ne 0 ] || [ -n "$salida" ]; then
  echo "$salida"
  exit 1
fi
echo "$archivo: valid"
