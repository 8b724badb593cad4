#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (cpack -G DEB) into the build tree's paquete/ and
# checks its control fields, its contents list and the program it installs.
set -euo pipefail
source "$(dirname "$0")/packaging_comun.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
salida=$LAPSOR_BUILD/paquete
rm -rf "$salida"
"$LAPSOR_CPACK" -G DEB -B "$salida" --config "$LAPSOR_BUILD/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fallo "cpack could not build the package"; }
paquetes=("$salida"/lapsor_"$LAPSOR_VERSION"_*.deb)
[ ${#paquetes[@]} -eq 1 ] && [ -f "${paquetes[0]}" ] || fallo "no single lapsor_${LAPSOR_VERSION}_*.deb in $salida"
deb=${paquetes[0]}

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = lapsor ] || fallo "Package: $(campo Package)"
[ "$(campo Version)" = "$LAPSOR_VERSION" ] || fallo "Version: $(campo Version)"
[ "$(campo Section)" = utils ] || fallo "Section: $(campo Section)"
[ "$(campo Architecture)" = "$(dpkg --print-architecture)" ] || fallo "Architecture: $(campo Architecture)"
[ -n "$(campo Maintainer)" ] || fallo "no Maintainer"
[ -n "$(campo Description)" ] || fallo "no Description"

# Every library the binary links, and what it needs at run time that no linker
# sees: the X11 platform plugin and the display's font.
depende=$(campo Depends)
necesarios=(qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n)
binario=$LAPSOR_BUILD/lapsor
# The package owning a library; with /lib merged into /usr/lib, dpkg knows
# each file under the one name its package gave it.
paquete_de() {
  local real
  real=$(readlink -f "$1")
  for ruta in "$real" "${real#/usr}" "/usr$real"; do
    dpkg -S "$ruta" 2>/dev/null | head -n 1 | cut -d: -f1 && return
  done
}
while read -r biblioteca; do
  ruta=$(ldd "$binario" | awk -v b="$biblioteca" '$1 == b { print $3 }')
  [ -n "$ruta" ] || fallo "$biblioteca, which lapsor links, is not found"
  paquete=$(paquete_de "$ruta")
  [ -n "$paquete" ] || fallo "no installed package holds $ruta"
  necesarios+=("$paquete")
done < <(objdump -p "$binario" | awk '$1 == "NEEDED" { print $2 }')
nombres=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depende")
for p in "${necesarios[@]}"; do
  grep -qxF "$p" <<<"$nombres" || fallo "Depends lacks $p: $depende"
done

# The contents list: exactly the files of an install, owned by root, readable
# by all, the program executable.
dpkg-deb -c "$deb" >"$tmp/lista"
diff -u <(archivos_esperados | sed "s|^|${LAPSOR_PREFIX#/}/|") \
  <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$tmp/lista" | LC_ALL=C sort) ||
  fallo "the package holds other files than an install should (- expected, + found)"
while read -r modo duenos _ _ _ ruta; do
  esperado=-rw-r--r--
  [[ $modo == d* ]] && esperado=drwxr-xr-x
  [ "$ruta" = "./${LAPSOR_PREFIX#/}/bin/lapsor" ] && esperado=-rwxr-xr-x
  [ "$modo" = "$esperado" ] || fallo "$ruta has mode $modo, not $esperado"
  [ "$duenos" = root/root ] || fallo "$ruta belongs to $duenos"
done <"$tmp/lista"

dpkg-deb -x "$deb" "$tmp/raiz"
comprobar_arbol "$tmp/raiz$LAPSOR_PREFIX"
echo "package: $deb"
