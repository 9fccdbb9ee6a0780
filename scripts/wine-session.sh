#!/usr/bin/env bash
# Holds one wine session open for a whole test run in a private prefix, so that the
# run's many short wine programs all meet one running wineserver. Without it the server
# quits a few seconds after each quiet moment, and a program starting just as it quits
# fails with "wine client error: ... Connection reset by peer".
# Usage: scripts/wine-session.sh start PREFIX   makes the prefix if new, starts the server
#        scripts/wine-session.sh stop PREFIX    ends the server and every program under it
set -euo pipefail
action="$1"
. "$(dirname "$0")/wine-env.sh" "$2"

case "$action" in
start)
  mkdir -p "$WINEPREFIX"
  # A server left by an interrupted run is ended: the prefix is the tests' own.
  wineserver -k >/dev/null 2>&1 || true
  # A new prefix is made first, by a server of its own whose end writes the registry
  # (system.reg) to disk: a persistent server would keep it in memory, and the next start
  # would take the prefix for unmade. The lock keeps two starts from making it at once;
  # wine's services live as long as their server, so they must not hold it.
  { flock 9 && { [ -f "$WINEPREFIX/system.reg" ] || { wine wineboot --init 9>&- && wineserver -w; }; }; } \
    9>"$WINEPREFIX.lock" </dev/null >/dev/null 2>&1
  # The server outlives this script: it may not hold the caller's output open, or ctest
  # would wait for it.
  wineserver -p </dev/null >/dev/null 2>&1
  ;;
stop)
  wineserver -k >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 start|stop PREFIX" >&2
  exit 2
  ;;
esac
