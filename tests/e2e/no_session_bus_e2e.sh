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

# dbus-launch is what autolaunching runs; without it the check would prove nothing.
for tool in Xvfb trayer xdotool xwininfo timeout dbus-launch; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$app" ] || { echo "FAIL: no program at $app"; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
panel_pid=""
app_pid=""
stop_all() {
  for pid in "$app_pid" "$panel_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  app_pid="" panel_pid="" xvfb_pid=""
}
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
  stop_all
  local pid
  for pid in $(strays); do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

x() { timeout 5 "$@" 2>/dev/null; }
poll() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
displayed() { [ -s "$work/display" ]; }
panel_window() { x xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ { print $1; exit }'; }
panel_ready() { local p; p="$(panel_window)"; [ -n "$p" ] && x xwininfo -id "$p" -tree | grep -q '1 child'; }
have_icon() { local p; p="$(panel_window)"; [ -n "$p" ] && x xwininfo -id "$p" -tree | grep -q '("lettrune" "lettrune")'; }
done_shown() { [ -n "$(x xdotool search --onlyvisible --name '^Done! \(24 combinations found\)$' | head -1)" ]; }

failures=0
# run_case NAME TRAY(0|1)
run_case() {
  local name="$1" tray="$2"
  echo "--- $name"
  rm -rf "$work/home" "$work/runtime" "$work/display"
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll 10 displayed || { echo "FAIL: $name: Xvfb reported no display"; failures=$((failures + 1)); stop_all; return; }
  export DISPLAY=":$(head -1 "$work/display")"
  if [ "$tray" = 1 ]; then
    trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
    panel_pid=$!
    poll 10 panel_ready || { echo "FAIL: $name: no tray panel"; failures=$((failures + 1)); stop_all; return; }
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
    x xdotool mousemove --window "$(have_icon && x xwininfo -id "$(panel_window)" -tree | awk '/\("lettrune" "lettrune"\)/ { print $1; exit }')" 11 11 click 1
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
  stop_all
}

run_case "with a tray panel" 1
run_case "without a tray panel" 0

[ "$failures" -eq 0 ] || { echo "FAIL: $failures of 2 cases"; exit 1; }
echo "PASS: no session bus was started and nothing was written under the home folder"
