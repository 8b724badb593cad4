# SPDX-License-Identifier: GPL-3.0-or-later
# The real screen reader for the end-to-end tests: Orca from Debian on the
# test's own session bus and accessibility bus, speaking through
# speech-dispatcher's dummy output, with its preferences in the scratch folder.
# What it says is read from its debug file, one "SPEECH OUTPUT: '…'" line per
# utterance. Sourced after comun_x.sh; expects $work.

# Orca 43 writes its debug file through a buffered stream, so a copy of its
# launcher opens it line by line; the copy is named apart, so that it neither
# counts nor is counted among another session's Orcas.
prepare_orca() {
  local launcher=/usr/bin/orca
  [ -r "$launcher" ] || fail "Orca is not installed (scripts/setup installs it)"
  mkdir -p "$work/orca-prefs" "$work/config/speech-dispatcher" "$work/run"
  chmod 700 "$work/run"
  sed -e "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" \
      -e "s/setProcessName('orca')/setProcessName('orca-e2e')/" \
      -e "s/pgrep -u %s -x orca/pgrep -u %s -x orca-e2e-none/" \
      "$launcher" >"$work/orca-launcher"
  grep -q "buffering=1" "$work/orca-launcher" || fail "Orca's launcher changed: no debug file to open"
  cat >"$work/config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
AudioOutputMethod "libao"
LogLevel 1
CONF
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  # Orca's own words in Spanish, as the user hears them.
  export LANGUAGE=es
  spoken="$work/orca.log"
}

start_orca() {
  prepare_orca
  : >"$spoken"
  /usr/bin/python3 "$work/orca-launcher" -u "$work/orca-prefs" --debug-file "$spoken" \
    >"$work/orca.out" 2>&1 & orca=$!
  wait_for 30 "Orca to start" grep -q "SPEECH OUTPUT" "$spoken"
  mark_speech
}

stop_orca() {
  stop_pids "${orca:-}"
  # speech-dispatcher was spawned for this session alone.
  [ -f "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" ] &&
    stop_pids "$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid")"
  return 0
}

# What Orca said since the last mark, one utterance a line.
mark_speech() { heard_from=$(($(wc -l <"$spoken") + 1)); }
speech() { tail -n +"$heard_from" "$spoken" | sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)' *{.*$/\1/p"; }
said() { speech | grep -qE -- "$1"; }
# Whether Orca has dealt with an event or message of its log since the mark.
orca_logged() { tail -n +"$heard_from" "$spoken" | grep -qF -- "$1"; }
# hear SECONDS REGEX: waits until Orca says it (since the mark).
hear() {
  wait_for "$1" "Orca to say «$2»" said "$2"
}
# Records what was said since the mark under a heading, for the transcript.
transcript() { { echo "## $1"; speech | sed 's/^/  /'; } >>"$work/transcript.txt"; }
