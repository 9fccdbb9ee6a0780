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
# 13 distinct letters: hours of searching, and the first statistics tick, a second in,
# asks whether to go on. Under an address-space limit, so that the list cannot grow
# without bound while a case waits.
long_word=ABCDEFGHIJKLM
memory_limit_kb=4000000

for tool in Xvfb trayer xdotool xwininfo timeout; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$app" ] || { echo "FAIL: no program at $app"; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
panel_pid=""
app_pid=""
stop_all() {
  for pid in "$app_pid" "$panel_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  app_pid="" panel_pid="" xvfb_pid=""
}
trap 'stop_all; rm -rf "$work"' EXIT

failures=0
fail_case() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && { echo "Program output:"; sed -n '1,20p' "$work/app.log"; }
  failures=$((failures + 1))
}

x() { timeout 5 "$@" 2>/dev/null; }
poll() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

panel_window() { x xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ { print $1; exit }'; }
panel_ready() { local p; p="$(panel_window)"; [ -n "$p" ] && x xwininfo -id "$p" -tree | grep -q '1 child'; }
have_icon() {
  local p; p="$(panel_window)"
  [ -n "$p" ] && x xwininfo -id "$p" -tree | grep -q '("lettrune" "lettrune")'
}
window_titled() { [ -n "$(x xdotool search --onlyvisible --name "$1" | head -1)" ]; }
running_shown() { window_titled '% done \('; }
idle_shown() { window_titled '^Lettrune 1\.1\.3$'; }
question_open() { window_titled '^Long Process Confirmation$'; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
displayed() { [ -s "$work/display" ]; }

# run_case NAME TRAY(0|1) WORD READY_CHECK WAIT_FOR_QUESTION(0|1)
run_case() {
  local name="$1" tray="$2" word="$3" ready="$4" question="$5"
  echo "--- $name"
  rm -f "$work/display" "$work/app.log"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll 10 displayed || { fail_case "$name: Xvfb reported no display"; stop_all; return; }
  export DISPLAY=":$(head -1 "$work/display")"
  if [ "$tray" = 1 ]; then
    trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
    panel_pid=$!
    poll 10 panel_ready || { fail_case "$name: no tray panel"; stop_all; return; }
  fi
  # No session bus: with a panel, Qt uses the XEmbed tray.
  (ulimit -v "$memory_limit_kb" && exec env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$app" $word) >"$work/app.log" 2>&1 &
  app_pid=$!
  poll 15 "$ready" || { fail_case "$name: the program did not stand within 15 s"; stop_all; return; }
  if [ "$question" = 1 ]; then
    # The search waits in the long-process question's own event loop.
    poll 10 question_open || { fail_case "$name: no long-process question within 10 s"; stop_all; return; }
  fi
  kill -9 "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  if ! poll 15 app_ended; then
    fail_case "$name: the program still runs 15 s after its X server went away"
    stop_all
    return
  fi
  wait "$app_pid"
  local status=$?
  app_pid=""
  stop_all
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
