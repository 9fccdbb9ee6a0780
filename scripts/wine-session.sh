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
  # A server left by an interrupted run is ended first: this prefix is the tests' own.
  mkdir -p "$WINEPREFIX"
  wineserver -k >/dev/null 2>&1 || true
  # The server and wine's services outlive this script: none may hold the caller's
  # output open, or ctest would wait for them.
  wineserver -p </dev/null >/dev/null 2>&1
  { flock 9 && { [ -f "$WINEPREFIX/system.reg" ] || wine wineboot --init; }; } \
    9>"$WINEPREFIX.lock" </dev/null >/dev/null 2>&1
  ;;
stop)
  wineserver -k >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 start|stop PREFIX" >&2
  exit 2
  ;;
esac
