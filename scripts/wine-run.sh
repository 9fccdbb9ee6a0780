#!/usr/bin/env bash
# Runs a Windows program under wine in a private prefix, quietly: ctest's emulator for
# the Windows engine build. Usage: scripts/wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
. "$(dirname "$0")/wine-env.sh" "$1"
shift
# The prefix is made, and its server kept running, by the wine session that ctest starts
# before the first test (scripts/wine-session.sh).

# The first program of a wine session starts wine's services, which inherit its output
# and live as long as the session. Writing to a file instead of the caller's pipe lets
# the caller see the end of this program's output when the program ends.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
wine "$@" </dev/null >"$log" 2>&1 || status=$?
cat "$log"
exit "$status"
