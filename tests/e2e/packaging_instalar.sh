#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install, into a prefix of its own and staged below DESTDIR, gives a
# complete install whose program runs.
set -euo pipefail
source "$(dirname "$0")/packaging_comun.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$LAPSOR_BUILD" --prefix "$tmp/prefijo" >/dev/null
comprobar_arbol "$tmp/prefijo" "$tmp/prefijo"

# Into the prefix the program was built for: the alarm lands where it looks.
DESTDIR=$tmp/raiz cmake --install "$LAPSOR_BUILD" >/dev/null
comprobar_arbol "$tmp/raiz$LAPSOR_PREFIX"
fuera=$(find "$tmp/raiz" ! -type d ! -path "$tmp/raiz$LAPSOR_PREFIX/*")
[ -z "$fuera" ] || fallo "installed outside the prefix: $fuera"
echo "install: complete"
