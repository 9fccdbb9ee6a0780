#!/usr/bin/env bash
# Without a session bus the program starts none: with DBUS_SESSION_BUS_ADDRESS unset and
# no user bus socket, libdbus would "autolaunch" a dbus-daemon (through dbus-launch) on
# the first session-bus connection, which outlives the program and writes under
# ~/.dbus. The program runs a search in its own Xvfb, with and without a tray panel,
# under a fresh home and runtime folder; then no process carries that home in its
# environment but the program itself, and nothing was written under the home.
# Usage: no_session_bus_e2e.sh <path to the lettrune program>
# Exit status 0 on success, 1 with the reason on failure, 77 when a tool is missing.
set -uo pipefail

app="${1:?usage: no_session_bus_e2e.sh <lettrune program>}"

source "$(dirname "$0")/xsession.sh"
# dbus-launch is what autolaunching runs; without it the check would prove nothing.
prepare_session "$app" Xvfb trayer xdotool xwininfo timeout dbus-launch
# Processes (other than the program) whose environment names our home: whatever the
# program started, daemonised or not.
strays() {
  local pid
  for pid in $(pgrep -u "$(id -u)" .); do
    [ "$pid" = "$app_pid" ] && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "HOME=$work/home" && echo "$pid"
  done
}
cleanup() {
  stop_session
  local pid
  for pid in $(strays); do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

done_shown() { [ -n "$(x xdotool search --onlyvisible --name '^Done! \(24 combinations found\)$' | head -1)" ]; }

failures=0
# run_case NAME TRAY(0|1)
run_case() {
  local name="$1" tray="$2"
  echo "--- $name"
  rm -rf "$work/home" "$work/runtime"
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  start_xvfb || { echo "FAIL: $name: Xvfb reported no display"; failures=$((failures + 1)); stop_session; return; }
  if [ "$tray" = 1 ]; then
    start_panel || { echo "FAIL: $name: no tray panel"; failures=$((failures + 1)); stop_session; return; }
  fi
  env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$app" abcd >"$work/app.log" 2>&1 &
  app_pid=$!
  local ok=1
  if [ "$tray" = 1 ]; then
    poll 15 have_icon || { echo "FAIL: $name: no icon in the panel within 15 s"; ok=0; }
  fi
  # The command-line search ends before the window is first shown (with an icon) or
  # after it (without); either way its outcome shows.
  if [ "$tray" = 1 ]; then
    x xdotool mousemove --window "$(icon_window)" 11 11 click 1
  fi
  poll 15 done_shown || { echo "FAIL: $name: no 'Done! (24 combinations found)' window within 15 s"; ok=0; }
  local found
  found="$(strays)"
  if [ -n "$found" ]; then
    echo "FAIL: $name: processes started without a bus: $(for p in $found; do tr '\0' ' ' <"/proc/$p/cmdline"; echo; done)"
    ok=0
  fi
  if [ -n "$(find "$work/home" -mindepth 1 | head -1)" ]; then
    echo "FAIL: $name: written under the home folder: $(find "$work/home" -mindepth 1)"
    ok=0
  fi
  [ "$ok" = 1 ] && echo "no bus started, nothing written" || { failures=$((failures + 1)); cat "$work/app.log"; }
  stop_session
}

run_case "with a tray panel" 1
run_case "without a tray panel" 0

[ "$failures" -eq 0 ] || { echo "FAIL: $failures of 2 cases"; exit 1; }
echo "PASS: no session bus was started and nothing was written under the home folder"
