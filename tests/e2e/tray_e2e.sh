#!/usr/bin/env bash
# The tray icon end to end, in a real X server (Xvfb) with a real XEmbed tray panel
# (trayer):
#   1. the program, started with a long word, puts its icon into the panel while the
#      search runs and before its window was ever shown;
#   2. a left press on the icon shows the window ("N% done (k of m)");
#   3. a right press opens the menu in the screen's bottom-right corner, and its Stop
#      item ('s') aborts the search ("Aborted! (k of m combos found)");
#   4. a right press and the menu's Exit item ('x') end the program, and no icon is
#      left in the panel;
#   5. a panel that starts two seconds after the program: the window comes first (no
#      notification area yet), then the icon appears in the panel, its right press opens
#      the menu and Exit leaves no icon.
# Usage: tray_e2e.sh <path to the lettrune program>
# Exit status 0 on success, 1 with the reason on failure, 77 when a tool is missing.
set -uo pipefail

app="${1:?usage: tray_e2e.sh <lettrune program>}"
# 15 distinct letters: 15! arrangements, minutes of searching at the least, and counts
# that print in plain digits. The first statistics tick asks whether to go on only when
# its estimate's minutes field is over 10, which depends on the machine's speed. The
# program runs under an address-space limit, which the computed list stays far inside,
# and the presses below must come within the search's first ten seconds or so.
word=ABCDEFGHIJKLMNO
memory_limit_kb=4000000
screen_w=1024
screen_h=768

source "$(dirname "$0")/xsession.sh"
prepare_session "$app" Xvfb trayer xdotool xwininfo timeout
trap 'stop_session; rm -rf "$work"' EXIT

step() { echo "--- $*"; }
fail() {
  echo "FAIL: $*"
  if [ -n "${DISPLAY:-}" ]; then
    echo "Windows now:"
    timeout 5 xwininfo -root -tree 2>/dev/null | sed -n '1,60p'
  fi
  [ -s "$work/app.log" ] && { echo "Program output:"; cat "$work/app.log"; }
  exit 1
}

# The first tick of a search this long may ask whether to go on; answer Yes (Enter,
# the default) whenever that question stands.
answer_question() {
  local question
  question="$(x xdotool search --onlyvisible --name '^Long Process Confirmation$' | head -1)"
  if [ -n "$question" ]; then
    echo "(answering the long-process question with Yes)"
    x xdotool windowfocus --sync "$question" key Return
  fi
}

# Every poll answers the question in between its tries (unless answering=0).
answering=1
poll_between() { [ "$answering" = 1 ] && answer_question; return 0; }

visible_title() { x xdotool search --onlyvisible --name "$1" | head -1; }
main_shown() { main="$(visible_title '% done \(')"; [ -n "$main" ]; }
title_of() { x xdotool getwindowname "$1"; }
aborted() { title_of "$main" | grep -Eq '^Aborted! \([0-9]+ of [0-9]+ combos found\)$'; }
app_running() { kill -0 "$app_pid" 2>/dev/null; }
app_ended() { ! app_running; }

# The open menu: a visible window of the program that is neither the main window nor
# the icon.
menu_window() {
  local window
  for window in $(x xdotool search --onlyvisible --class lettrune); do
    [ "$window" = "$main" ] && continue
    [ "$(printf '0x%x' "$window")" = "$icon" ] && continue
    [ "$(title_of "$window")" = "Long Process Confirmation" ] && continue
    echo "$window"
    return
  done
}
question_open() { [ -n "$(x xdotool search --onlyvisible --name '^Long Process Confirmation$')" ]; }
question_closed() { ! question_open; }
menu_open() { menu="$(menu_window)"; [ -n "$menu" ]; }
menu_closed() { [ -z "$(menu_window)" ]; }

# press BUTTON CHECK: presses the icon, once a second, until CHECK succeeds (a press
# that came while a question was open did nothing); fails after 10 tries.
press_icon() {
  local button="$1" check="$2" try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    answer_question
    x xdotool mousemove --window "$icon" 11 11 click "$button"
    poll 1 "$check" && return 0
  done
  return 1
}

# A right press and the menu's Exit item: the program ends with status 0 and no icon is
# left in the panel.
exit_by_menu() {
  local status
  press_icon 3 menu_open || fail "no menu opened for Exit"
  x xdotool key x
  poll 10 app_ended || fail "the program did not end within 10 s of the menu's Exit"
  wait "$app_pid"
  status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  poll 5 have_no_icon || fail "an icon is still embedded in the tray panel after Exit"
}

step "starting Xvfb"
start_xvfb "${screen_w}x${screen_h}" || fail "Xvfb reported no display within 10 s: $(cat "$work/xvfb.log")"
echo "display $DISPLAY"

step "starting the tray panel"
start_panel || fail "trayer's panel did not come up within 10 s: $(cat "$work/trayer.log")"

# No session bus: the icon goes to the XEmbed tray, the panel's kind.
start_app() {
  (ulimit -v "$memory_limit_kb" && exec env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" "$word") \
    >>"$work/app.log" 2>&1 &
  app_pid=$!
  main=""
}

step "starting the program with the word $word"
start_app

poll 15 have_icon || fail "no icon was embedded in the tray panel within 15 s"
icon="$(icon_window)"
echo "icon $icon"
app_running || fail "the program ended during its search"
[ -z "$(visible_title '% done \(')" ] || fail "the window was shown before a press on the icon"

# The search's first statistics tick, a second in, may ask whether to go on with it.
# Let that question come and go first, so that it cannot open in the middle of a press.
step "waiting for the long-process question (answered Yes)"
answering=0
if poll 3 question_open; then
  answering=1
  answer_question
  poll 5 question_closed || fail "the long-process question did not close on Enter"
else
  echo "(no question within 3 s; going on)"
fi
answering=1

step "left press on the icon shows the window"
press_icon 1 main_shown || fail "the window did not become visible after left presses on the icon"
title="$(title_of "$main")"
echo "window title: $title"
[[ "$title" =~ ^[0-9]+%\ done\ \([0-9]+\ of\ [0-9]+\)$ ]] || fail "unexpected progress title '$title'"
app_running || fail "the program ended instead of going on with its search"

step "right press opens the menu in the screen's bottom-right corner"
menu=""
press_icon 3 menu_open || fail "no menu opened after right presses on the icon"
geometry="$(x xwininfo -id "$menu")"
left="$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")"
top="$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")"
width="$(awk '/Width:/ { print $2 }' <<<"$geometry")"
height="$(awk '/Height:/ { print $2 }' <<<"$geometry")"
echo "menu at ${left},${top}, ${width}x${height}"
[ $((left + width)) -eq "$screen_w" ] && [ $((top + height)) -eq "$screen_h" ] \
  || fail "the menu is not in the bottom-right corner of the ${screen_w}x${screen_h} screen"

step "the menu's Stop aborts the search"
x xdotool key s
poll 10 aborted || fail "the title did not become 'Aborted! (...)' after Stop; it reads '$(title_of "$main")'"
echo "window title: $(title_of "$main")"
poll 5 menu_closed || fail "the menu stayed open after Stop"
app_running || fail "the program ended on Stop"

step "the menu's Exit ends the program and takes the icon away"
exit_by_menu

step "a panel started two seconds after the program gets the icon"
kill "$panel_pid" && wait "$panel_pid" 2>/dev/null
panel_pid=""
start_app
started=$SECONDS
poll 10 main_shown || fail "with no notification area the window was not shown first"
sleep 2   # the scenario itself: the panel comes two seconds after the program
start_panel || fail "trayer's panel did not come up within 10 s: $(cat "$work/trayer.log")"
poll 10 have_icon || fail "no icon was embedded in the panel that started after the program"
icon="$(icon_window)"
echo "icon $icon, $((SECONDS - started)) s after the start"
exit_by_menu

echo "PASS: icon shown, left press showed the window, Stop aborted the search, Exit left no icon;" \
  "a panel started later got the icon"
