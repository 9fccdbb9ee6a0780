# The X session the shell end-to-end tests run the program in: an Xvfb of their own
# and, where a case wants one, a trayer panel (an XEmbed tray) at the top right.
# Sourced. It keeps the process ids in xvfb_pid, panel_pid and app_pid (the test sets
# app_pid when it starts the program) and gives:
#   prepare_session APP TOOL...
#                           exits 77 (skipped) when a tool is not installed and 1 when
#                           APP is no program; then makes the scratch folder `work`
#   x CMD...                an X tool call, quiet and bounded to 5 s, so a stuck server
#                           cannot hang the test
#   poll SECONDS CMD...     runs CMD every 0.1 s until it succeeds, 1 after SECONDS;
#                           between tries it runs poll_between if the test defines it
#   start_xvfb [WxH]        starts the server (1024x768 unless given) and exports DISPLAY;
#                           1 when it reports no display within 10 s
#   start_panel             starts the tray panel; 1 when it is not up within 10 s
#   panel_window, icon_window, have_icon, have_no_icon
#                           the panel, and the program's icon embedded in it
#   stop_session [-9]       ends the program, the panel and the server, in that order,
#                           and forgets them
# Logs go to $work/xvfb.log and $work/trayer.log.

xvfb_pid=""
panel_pid=""
app_pid=""

prepare_session() {
  local app="$1" tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  [ -x "$app" ] || { echo "FAIL: no program at $app"; exit 1; }
  work="$(mktemp -d)"
}

x() { timeout 5 "$@" 2>/dev/null; }

poll() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    declare -F poll_between >/dev/null && poll_between
    sleep 0.1
  done
}

xvfb_displayed() { [ -s "$work/display" ]; }

start_xvfb() {
  local size="${1:-1024x768}"
  rm -f "$work/display"
  # -noreset: otherwise the server resets whenever its last client leaves (a poll's
  # xwininfo, say), and a client connecting meanwhile, like the panel, is refused.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll 10 xvfb_displayed || return 1
  export DISPLAY=":$(head -1 "$work/display")"
}

panel_window() { x xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ { print $1; exit }'; }
panel_ready() { local p; p="$(panel_window)"; [ -n "$p" ] && x xwininfo -id "$p" -tree | grep -q '1 child'; }

start_panel() {
  trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
  panel_pid=$!
  poll 10 panel_ready
}

# The icon: the program's window embedded somewhere below the panel.
icon_window() {
  local p
  p="$(panel_window)"
  [ -n "$p" ] && x xwininfo -id "$p" -tree | awk '/\("lettrune" "lettrune"\)/ { print $1; exit }'
}
have_icon() { [ -n "$(icon_window)" ]; }
have_no_icon() { [ -z "$(icon_window)" ]; }

stop_session() {
  local pid
  for pid in "$app_pid" "$panel_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$@" "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  app_pid="" panel_pid="" xvfb_pid=""
}
