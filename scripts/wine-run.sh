#!/usr/bin/env bash
# Runs a Windows program under wine in a private prefix, quietly: ctest's emulator for
# the Windows engine build. Usage: scripts/wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEARCH=win64 WINEDEBUG=-all
# The tests are console programs: no Mono or Gecko (whose install prompts would wait) and
# no menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The first program makes the prefix (some seconds; it is kept) while the others wait.
run() {
  { flock 9 && { [ -f "$WINEPREFIX/system.reg" ] || wine wineboot --init 9>&-; }; } 9>"$WINEPREFIX.lock" && wine "$@"
}
# The first program of a wine session starts wine's services, which inherit its output
# and live as long as the session. Writing to a file instead of the caller's pipe lets
# the caller see the end of this program's output when the program ends.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
run "$@" </dev/null >"$log" 2>&1 || status=$?
cat "$log"
exit "$status"
