#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: nothing the user or another program wrote is lost. The real
# program on real files: mixed encodings, a document replaced while a timer
# runs, a user's own .bak, SIGTERM with the folder gone, a name with a quote
# and a blank, the desktop entry's own Exec line, a time that does not read.
set -euo pipefail
lapsor=$1
build=$2
work=$(mktemp -d)
. "$(dirname "$0")/comun_x.sh"
trap 'stop_all; rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/estado XDG_DATA_HOME=$work/datos

# Ends the program with SIGTERM; it must end by itself, with status 0.
terminar() {
  kill -s TERM "$app"
  wait_exit 10
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}
rescates() { find "$XDG_STATE_HOME/lapsor" -name '*.rescate.txt' 2>/dev/null | sort; }
contiene() { grep -qF -- "$2" "$1"; }

start_wm

# 1. One Windows-1252 line among UTF-8 ones: every name survives a save.
doc=$work/mezcla.txt
printf '3\r\n0:00:01 Caf\xc3\xa9\r\n0:00:02 T\xe9 verde\r\n0:00:03 \xe2\x82\xac\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
terminar "mixed encodings"
printf '0:00:02 T\xc3\xa9 verde\r\n' >"$work/esperado"
contiene "$doc" "$(cat "$work/esperado")" || { od -c "$doc" >&2; fail "the Windows-1252 line was not kept"; }
contiene "$doc" "$(printf 'Caf\xc3\xa9\r')" || { od -c "$doc" >&2; fail "the UTF-8 line was damaged"; }
contiene "$doc" "$(printf '\xe2\x82\xac\r')" || { od -c "$doc" >&2; fail "the euro line was damaged"; }
echo "mixed encodings: ok"

# 2. Another program replaces the document while a timer runs: its version
# stays, and the timers of the window are in a rescue copy.
doc=$work/reemplazado.txt
printf '1\r\n0:00:00 corre\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
printf '1\r\n0:09:00 del otro\r\n' >"$doc.nuevo"
mv "$doc.nuevo" "$doc"
terminar "replaced document"
[ "$(cat "$doc")" = "$(printf '1\r\n0:09:00 del otro\r\n')" ] || fail "the other program's version was overwritten"
[ "$(rescates | wc -l)" -eq 1 ] || fail "no rescue copy of the window's timers"
contiene "$(rescates)" corre || fail "the rescue copy does not hold the running timer"
contiene "$work/out.log" "Copia de rescate" || fail "the rescue copy was not named on stderr"
rm -rf "$XDG_STATE_HOME"
echo "replaced while running: ok"

# 3. SIGTERM with the document's folder removed: the program ends, the timers
# are in the rescue copy, and the next start says so.
mkdir "$work/sub"
doc=$work/sub/notas.txt
printf '1\r\n0:00:00 corre\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
rm -rf "$work/sub"
terminar "folder removed"
[ "$(rescates | wc -l)" -eq 1 ] || fail "folder removed: no rescue copy"
contiene "$(rescates)" corre || fail "folder removed: the rescue copy lacks the timer"
start_app "$lapsor" "$doc"
wait_for 10 "the notice of the rescue copy" two_windows
terminar "notice of the rescue copy"
rm -rf "$XDG_STATE_HOME"
echo "SIGTERM without a folder: ok"

# 4. A damaged document beside the user's own .bak: that file is left alone,
# the original goes to a new name; a time that does not read is reported and
# its row kept with its name.
doc=$work/danado.txt
printf 'mio\n' >"$doc.bak"
printf '2\r\n0:00:01 a\r\nbasura aqu\xc3\xad\r\n' >"$doc"
cp "$doc" "$work/original"
start_app "$lapsor" "$doc"
wait_for 10 "the report of the damaged line" two_windows
cmp -s "$doc.1.bak" "$work/original" || fail "the original is not kept as danado.txt.1.bak"
[ "$(cat "$doc.bak")" = mio ] || fail "the user's own .bak was overwritten"
xdotool key --clearmodifiers Return
wait_for 10 "the report to close" one_window_only
focus "$main"
xdotool key --clearmodifiers space
terminar "damaged document"
contiene "$doc" "$(printf 'aqu\xc3\xad\r')" || { od -c "$doc" >&2; fail "the row of the bad time lost its name"; }
cmp -s "$doc.1.bak" "$work/original" || fail "the kept original changed"
[ "$(cat "$doc.bak")" = mio ] || fail "the user's own .bak changed"
echo "kept originals: ok"

# 5. A name with a double quote and a blank opens and saves that very file.
doc=$work/'my "doc" x.txt'
printf '1\r\n0:00:00 comillas\r\n' >"$doc"
start_app "$lapsor" "$doc"
xdotool key --clearmodifiers space
terminar "quoted name"
grep -q $'^0:00:0[0-9] comillas\r$' "$doc" || fail "the quoted name was not saved"
[ ! -e "$work/my " ] && [ ! -e "$work/my" ] || fail "another file was written"
echo "quote and blank: ok"

# 6. The desktop entry's own Exec line, from an install: a new timer is still
# there at the next start.
cmake --install "$build" --prefix "$work/prefijo" >/dev/null
entrada=$work/prefijo/share/applications/org.lapsor.Lapsor.desktop
exec_linea=$(sed -n 's/^Exec=//p' "$entrada")
read -r -a orden <<<"${exec_linea//%f/}"
[ "${orden[0]}" = lapsor ] || fail "the entry starts '${orden[0]}'"
orden[0]=$work/prefijo/bin/lapsor
start_app "${orden[@]}"
xdotool key --clearmodifiers Insert
wait_for 10 "the new timer's dialog" two_windows
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 nuevo
xdotool key --clearmodifiers Return
wait_for 10 "the dialog to close" one_window_only
propio=$XDG_DATA_HOME/lapsor/lapsors.txt
wait_for 5 "the change on disk within a second or so" contiene "$propio" nuevo
terminar "desktop entry"
start_app "${orden[@]}"
xdotool key --clearmodifiers space
terminar "desktop entry, second start"
contiene "$propio" nuevo || { cat "$propio" >&2; fail "the new timer did not last to the next start"; }
echo "desktop entry: ok"
# 7. A name that is not valid text in the locale's encoding is refused with a
# message, never replaced by another name.
malo=$work/$'mal\xff.txt'
printf '1\r\n0:00:00 x\r\n' >"$malo"
cp "$malo" "$work/copia-mala"
: >"$work/malo.log"
antes=$(ls "$work" | wc -l)
status=0
"$lapsor" "$malo" >"$work/malo.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an invalid name: exit status $status"
grep -q "no es un texto válido" "$work/malo.log" || { cat "$work/malo.log" >&2; fail "an invalid name: no message"; }
cmp -s "$malo" "$work/copia-mala" || fail "the file with the invalid name changed"
[ "$(ls "$work" | wc -l)" -eq "$antes" ] || fail "an invalid name made another file"
echo "invalid name: ok"
echo "e2e documents: ok"
