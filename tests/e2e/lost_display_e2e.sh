#!/usr/bin/env bash
# The X server going away ends the program cleanly: exit status 0 or 1, never a signal
# or a core, with or without a tray icon, idle or in the middle of a search.
#
# Each case starts its own Xvfb (and, with a tray, a trayer panel), starts the program,
# waits until it stands (its icon in the panel, or its window), then kills the X server
# and waits for the program to end.
# Usage: lost_display_e2e.sh <path to the lettrune program>
# Exit status 0 on success, 1 with the reason on failure, 77 when a tool is missing.
set -uo pipefail

app="${1:?usage: lost_display_e2e.sh <lettrune program>}"
# The alphabet seven times, 182 letters: n! is beyond any double, so the first
# statistics tick, a second in, always finds the estimate long and asks whether to go
# on, however fast the machine. Under an address-space limit, so that the list cannot
# grow without bound while a case waits.
long_word=$(printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ%.0s' 1 2 3 4 5 6 7)
memory_limit_kb=4000000

source "$(dirname "$0")/xsession.sh"
prepare_session "$app" Xvfb trayer xdotool xwininfo timeout
trap 'stop_session -9; rm -rf "$work"' EXIT

failures=0
fail_case() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && { echo "Program output:"; sed -n '1,20p' "$work/app.log"; }
  failures=$((failures + 1))
}

window_titled() { [ -n "$(x xdotool search --onlyvisible --name "$1" | head -1)" ]; }
running_shown() { window_titled '% done \('; }
idle_shown() { window_titled '^Lettrune 1\.1\.3$'; }
question_open() { window_titled '^Long Process Confirmation$'; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# run_case NAME TRAY(0|1) WORD READY_CHECK WAIT_FOR_QUESTION(0|1)
run_case() {
  local name="$1" tray="$2" word="$3" ready="$4" question="$5"
  echo "--- $name"
  rm -f "$work/app.log"
  start_xvfb || { fail_case "$name: Xvfb reported no display"; stop_session -9; return; }
  if [ "$tray" = 1 ]; then
    start_panel || { fail_case "$name: no tray panel"; stop_session -9; return; }
  fi
  # No session bus: with a panel, Qt uses the XEmbed tray.
  (ulimit -v "$memory_limit_kb" && exec env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$app" $word) >"$work/app.log" 2>&1 &
  app_pid=$!
  poll 15 "$ready" || { fail_case "$name: the program did not stand within 15 s"; stop_session -9; return; }
  if [ "$question" = 1 ]; then
    # The search waits in the long-process question's own event loop.
    poll 10 question_open || { fail_case "$name: no long-process question within 10 s"; stop_session -9; return; }
  fi
  kill -9 "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  if ! poll 15 app_ended; then
    fail_case "$name: the program still runs 15 s after its X server went away"
    stop_session -9
    return
  fi
  wait "$app_pid"
  local status=$?
  app_pid=""
  stop_session -9
  if [ "$status" -gt 1 ]; then
    local how="exit status $status"
    [ "$status" -gt 128 ] && how="signal $((status - 128))"
    fail_case "$name: the program ended with $how"
    return
  fi
  echo "ended with status $status"
}

# The search starts in the load step, right after the icon is added (or the window is
# shown, with no tray), and its first second ends in the question.
run_case "tray icon, search running" 1 "$long_word" have_icon 0
run_case "tray icon, search waiting for its question" 1 "$long_word" have_icon 1
run_case "tray icon, idle" 1 "" have_icon 0
run_case "no tray, search running" 0 "$long_word" running_shown 0
run_case "no tray, search waiting for its question" 0 "$long_word" running_shown 1
run_case "no tray, idle" 0 "" idle_shown 0

[ "$failures" -eq 0 ] || { echo "FAIL: $failures of 6 cases"; exit 1; }
echo "PASS: the program ended with status 0 or 1 in every case"
