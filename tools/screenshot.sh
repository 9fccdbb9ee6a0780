#!/usr/bin/env bash
# Makes docs/screenshot.png: Lettrune's window after a finished search, captured in a
# virtual X server, so it works on a machine with no display.
#
# Usage: tools/screenshot.sh [word...]      (default: tea)
#   LETTRUNE=path   the program to run (default: build/lettrune)
#   OUTPUT=path     where to write the image (default: docs/screenshot.png)
#   FONT_POINTS=n   the desktop font's size in points (e.g. 11), and
#   SCHEME=dark     a dark colour scheme: either one makes the program read its desktop
#                   settings as on a KDE Plasma desktop, from a kdeglobals file written
#                   here, as a user's font and colour choices reach it there
# Needs the Debian packages xvfb, x11-utils, xdotool and imagemagick.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
app="${LETTRUNE:-$root/build/lettrune}"
output="${OUTPUT:-$root/docs/screenshot.png}"
if [ $# -eq 0 ]; then set -- tea; fi

for tool in Xvfb xdotool xwininfo import identify timeout; do
  command -v "$tool" >/dev/null || {
    echo "screenshot.sh: $tool is missing (apt-get install xvfb x11-utils xdotool imagemagick)" >&2
    exit 1
  }
done
[ -x "$app" ] || { echo "screenshot.sh: no program at $app (build it first)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  for pid in "$app_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "screenshot.sh: $*" >&2
  [ -s "$work/app.log" ] && cat "$work/app.log" >&2
  exit 1
}

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS.
poll() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
x() { timeout 10 "$@" 2>/dev/null; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
have_display() { [ -s "$work/display" ]; }
poll 10 have_display || fail "Xvfb reported no display: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
export XDG_RUNTIME_DIR="$work"

# Keep the pointer off the window, so that no control is drawn hovered.
x xdotool mousemove 0 0

# The desktop's font and colours, as a Plasma desktop hands them to Qt programs.
desktop=()
if [ -n "${FONT_POINTS:-}" ] || [ -n "${SCHEME:-}" ]; then
  mkdir -p "$work/config"
  {
    echo '[General]'
    echo "font=Sans Serif,${FONT_POINTS:-9},-1,5,50,0,0,0,0,0"
    if [ "${SCHEME:-}" = dark ]; then
      for group in Window Button View; do
        printf '[Colors:%s]\nBackgroundNormal=%s\nForegroundNormal=239,240,241\n' "$group" \
          "$([ "$group" = View ] && echo 35,38,41 || echo 49,54,59)"
      done
    fi
  } >"$work/config/kdeglobals"
  desktop=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$work/config")
fi

env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "${desktop[@]}" "$app" "$@" >"$work/app.log" 2>&1 &
app_pid=$!

window=""
shown_done() {
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
  window="$(x xdotool search --onlyvisible --pid "$app_pid" --name '^Done! ' | head -1)"
  [ -n "$window" ]
}
poll 120 shown_done || fail "no window titled 'Done! (...)' within 120 s"

# The window may be mapped before it is painted: capture until the image has more
# than a handful of colours.
captured() {
  x import -window "$window" "$work/shot.png" || return 1
  [ "$(x identify -format '%k' "$work/shot.png")" -gt 8 ]
}
poll 10 captured || fail "could not capture a painted window"

mkdir -p "$(dirname "$output")"
cp "$work/shot.png" "$output"
echo "wrote $output ($(x identify -format '%wx%h' "$output"), title: $(x xdotool getwindowname "$window"))"
