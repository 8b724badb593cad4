# SPDX-License-Identifier: GPL-3.0-or-later
# What an install of Lapsor holds and how it must behave, for the install and
# the package checks. Sourced; reads the LAPSOR_* variables the tests set.

fallo() {
  echo "FAILED: $*" >&2
  exit 1
}

fuente=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The program's data folder below its prefix: where it looks for its alarm.
datos=${LAPSOR_DATA_DIR#"$LAPSOR_PREFIX"/}
[ "$datos" != "$LAPSOR_DATA_DIR" ] ||
  fallo "the program looks for its files in $LAPSOR_DATA_DIR, outside its prefix $LAPSOR_PREFIX"

# Every file of an install, relative to its prefix, one a line, sorted.
archivos_esperados() {
  {
    echo bin/lapsor
    echo "$datos/snd/Alarma.wav"
    echo "share/applications/$LAPSOR_APP_ID.desktop"
    echo "share/dbus-1/services/$LAPSOR_APP_ID.service"
    echo "share/metainfo/$LAPSOR_APP_ID.metainfo.xml"
    echo share/man/man1/lapsor.1.gz
    echo share/doc/lapsor/copyright
    for n in ${LAPSOR_ICON_SIZES//,/ }; do
      echo "share/icons/hicolor/${n}x$n/apps/lapsor.png"
    done
    echo share/icons/hicolor/scalable/apps/lapsor.svg
  } | LC_ALL=C sort
}

# Width and height of a PNG file, from its header.
png_tamano() {
  local b
  read -r -a b <<<"$(od -An -tu1 -N24 "$1" | tr "\n" " ")"
  [ "${b[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || { echo "no PNG"; return; }
  echo "$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))x$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))"
}

# The installed program, run the way a user would from a terminal without a
# display: the usage and the version must not need one.
sin_pantalla() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=lapsor-sin-pantalla "$@"
}

# The entry is D-Bus activatable under its own name, with its two actions, and
# the session bus finds a service of that name that starts the installed
# program (at its prefix, wherever the tree was staged) for the user's own
# document.
comprobar_activacion() { # root entry prefix
  local raiz=$1 entrada=$2 prefijo=$3 informe
  # The desktop's own reader checks the activatable entry's name and its actions' groups.
  if command -v desktop-file-validate >/dev/null; then
    informe=$(desktop-file-validate "$entrada" 2>&1) && [ -z "$informe" ] ||
      fallo "desktop-file-validate rejects the installed entry: $informe"
  fi
  grep -qx 'DBusActivatable=true' "$entrada" || fallo "the desktop entry is not D-Bus activatable"
  grep -qx 'Actions=Nuevo;Total;' "$entrada" || fallo "the desktop entry's actions are $(grep '^Actions=' "$entrada")"
  grep -qx 'Name=Nuevo lapsor' "$entrada" && grep -qx 'Name=Calcular total' "$entrada" ||
    fallo "the desktop entry's actions are not «Nuevo lapsor» and «Calcular total»"
  grep -qx 'Exec=lapsor -orden:Nuevo -personal' "$entrada" &&
    grep -qx 'Exec=lapsor -orden:Total -personal' "$entrada" || fallo "the actions do not send their command words"
  local servicio=$raiz/share/dbus-1/services/$LAPSOR_APP_ID.service
  [ -f "$servicio" ] || fallo "no D-Bus service $servicio"
  [ "$(sed -n 1p "$servicio")" = "[D-BUS Service]" ] || fallo "$servicio is not a D-Bus service file"
  [ "$(sed -n 's/^Name=//p' "$servicio")" = "$LAPSOR_APP_ID" ] || fallo "$servicio is not named $LAPSOR_APP_ID"
  [ "$(sed -n 's/^Exec=//p' "$servicio")" = "$prefijo/bin/lapsor -personal" ] ||
    fallo "$servicio starts '$(sed -n 's/^Exec=//p' "$servicio")', not $prefijo/bin/lapsor -personal"
}

# Checks the tree of an install whose prefix is at $1, installed for the
# prefix $2 (by default the configured one, staged below a DESTDIR).
comprobar_arbol() {
  local raiz=$1 prefijo=${2:-$LAPSOR_PREFIX}
  diff -u <(archivos_esperados) <(cd "$raiz" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) ||
    fallo "$raiz holds other files than an install should (- expected, + found)"

  cmp -s "$raiz/$datos/snd/Alarma.wav" "$LAPSOR_BUILD/snd/Alarma.wav" ||
    fallo "the installed alarm differs from the one built"
  # Nothing beside the binary: the program takes the alarm of its data folder.
  [ ! -e "$raiz/bin/snd" ] || fallo "an alarm beside the installed binary would hide the data folder's"

  local entrada=$raiz/share/applications/$LAPSOR_APP_ID.desktop
  cmp -s "$entrada" "$fuente/packaging/$LAPSOR_APP_ID.desktop" || fallo "the installed desktop entry differs"
  local orden icono
  # The entry's own command and each of its actions'.
  while read -r orden; do
    [ -x "$raiz/bin/$orden" ] || fallo "the desktop entry starts '$orden', which is not installed in bin/"
  done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entrada")
  comprobar_activacion "$raiz" "$entrada" "$prefijo"
  icono=$(sed -n 's/^Icon=//p' "$entrada")
  local f
  while read -r f; do
    [ "$(basename "${f%.*}")" = "$icono" ] || fallo "$f is not the icon '$icono' that the desktop entry names"
  done < <(cd "$raiz" && find share/icons -type f 2>/dev/null)
  for n in ${LAPSOR_ICON_SIZES//,/ }; do
    f=$raiz/share/icons/hicolor/${n}x$n/apps/$icono.png
    [ "$(png_tamano "$f")" = "${n}x$n" ] || fallo "$f is $(png_tamano "$f"), not ${n}x$n"
  done
  grep -q "<launchable type=\"desktop-id\">$LAPSOR_APP_ID.desktop</launchable>" \
    "$raiz/share/metainfo/$LAPSOR_APP_ID.metainfo.xml" || fallo "the metainfo does not launch the desktop entry"

  # The package's copyright and the software centre's metainfo name one licence,
  # the first in Debian's short name, the second in SPDX's.
  local copyright=$raiz/share/doc/lapsor/copyright
  cmp -s "$copyright" "$fuente/packaging/copyright" || fallo "the installed copyright differs"
  local -A spdx=([GPL-2]=GPL-2.0-only [GPL-2+]=GPL-2.0-or-later [GPL-3]=GPL-3.0-only
                 [GPL-3+]=GPL-3.0-or-later [LGPL-2.1+]=LGPL-2.1-or-later
                 [LGPL-3+]=LGPL-3.0-or-later [Expat]=MIT [Apache-2.0]=Apache-2.0)
  local de_todo metainfo
  de_todo=$(awk '/^Files: \*$/ { todos = 1; next } /^$/ { todos = 0 }
                 todos && /^License:/ { print $2; exit }' "$copyright")
  metainfo=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' \
    "$raiz/share/metainfo/$LAPSOR_APP_ID.metainfo.xml")
  [ -n "$metainfo" ] && [ "${spdx[$de_todo]:-?}" = "$metainfo" ] ||
    fallo "the copyright licenses all files under '$de_todo', the metainfo under '$metainfo'"

  # The desktop's software centre reads the metainfo with the entry it launches.
  if command -v appstreamcli >/dev/null; then
    local informe
    informe=$(appstreamcli validate-tree --no-net --strict "$raiz" 2>&1) ||
      { echo "$informe"; fallo "appstreamcli rejects the installed tree"; }
  fi

  gzip -t "$raiz/share/man/man1/lapsor.1.gz" || fallo "the manual page is not a valid gzip file"
  gzip -dc "$raiz/share/man/man1/lapsor.1.gz" | grep -q "^\.TH LAPSOR 1 .*\"Lapsor $LAPSOR_VERSION\"" ||
    fallo "the manual page is not that of Lapsor $LAPSOR_VERSION"
  gzip -dc "$raiz/share/man/man1/lapsor.1.gz" | grep -qF "$LAPSOR_DATA_DIR/snd/Alarma.wav" ||
    fallo "the manual page does not name the installed alarm"

  local salida
  salida=$(sin_pantalla "$raiz/bin/lapsor" --help) || fallo "the installed lapsor --help failed"
  [ "$(head -n 1 <<<"$salida")" = "Uso: lapsor [opciones] [documento]" ] ||
    fallo "the installed lapsor --help printed: $salida"
  salida=$(sin_pantalla "$raiz/bin/lapsor" --version) || fallo "the installed lapsor --version failed"
  [ "$salida" = "Lapsor $LAPSOR_VERSION" ] || fallo "the installed lapsor --version printed: $salida"
}
