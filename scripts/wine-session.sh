#!/usr/bin/env bash
# Holds one wine session open for a whole test run in a private prefix, so that the
# run's many short wine programs all meet one running wineserver. Without it the server
# quits a few seconds after each quiet moment, and a program starting just as it quits
# fails with "wine client error: ... Connection reset by peer".
# Usage: scripts/wine-session.sh start PREFIX   makes the prefix if new, starts the server
#        scripts/wine-session.sh stop PREFIX    ends the server and every program under it
set -euo pipefail
action="$1"
export WINEPREFIX="$2" WINEARCH=win64 WINEDEBUG=-all
# The tests are console programs: no Mono or Gecko (whose install prompts would wait) and
# no menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

case "$action" in
start)
  mkdir -p "$WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  # A new prefix is made first, by a server of its own whose end writes the registry
  # (system.reg) to disk: a persistent server would keep it in memory, and every test
  # would take the prefix for unmade. wine's services live as long as their server: they
  # must not hold the lock.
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
