#!/usr/bin/python3
"""The tray icon in swaybar, the bar of the sway compositor, end to end on Wayland.

Starts a headless sway (WLR_BACKENDS=headless, WLR_RENDERER=pixman) as the user nobody,
since sway refuses to run as root, with a private runtime folder and a session bus of
the test's own that both users may join. Its bar has a tray; swaybar owns the
StatusNotifierWatcher and draws the items, but never their menus. Then:

1. a bar that comes up after the program: the program, started with a long word where
   no notification area stands yet, shows its window first (app id `lettrune`); the bar
   starts two seconds later, and the item registers with its watcher, the menu
   exported with it; Exit in that menu ends the program and the item leaves;
2. with the bar up, a second start shows no window, only the item. swaybar's right
   click, ContextMenu(x, y), is answered at once and shows the window (no popup can be
   placed at a point of the screen on Wayland), and no menu window appears in the
   tree; its left click, Activate(x, y), is answered at once and leaves one window.
   A grim screenshot of the screen goes into the output folder.

Usage: sway_e2e.py <path to the lettrune program> [output folder]
Exit status 0 on success, 1 with the reason on failure, 77 when a tool is missing.
"""
import json
import os
import pwd
import re
import resource
import subprocess
import sys
import time

from hosttest import check, run

try:
    from gi.repository import GLib
    from statusnotifier import (ITEM, WATCHER, exit_by_menu, has_owner, item_of, item_properties, menu_items,
                                registered_items, start_bus, timed_call, wait_until)
except ImportError:
    print("SKIP: python3-gi is not installed")
    sys.exit(77)

APP = sys.argv[1] if len(sys.argv) > 1 else sys.exit("usage: sway_e2e.py <lettrune program> [output folder]")
OUTPUT = sys.argv[2] if len(sys.argv) > 2 else None
# 15 distinct letters: over a trillion lines, a search of minutes; the list is computed,
# not stored, so the run stays far inside the address-space limit.
WORD = "ABCDEFGHIJKLMNO"
MEMORY_LIMIT = 4_000_000_000
USER = "nobody"
BAR_DELAY = 2.0
REPLY_LIMIT_MS = 500

PROGRESS = re.compile(r"^\d+% done \(\d+ of \d+\)$")
QUESTION = "Long Process Confirmation"

# The bar starts when the test says so: sway runs this in place of swaybar, and it
# waits for the file `go` to appear, for as long as sway's socket stands.
BAR_COMMAND = """#!/bin/sh
while [ -S "$SWAYSOCK" ]; do
  [ -e "{go}" ] && exec swaybar "$@"
  sleep 0.1
done
"""

SWAY_CONFIG = """output HEADLESS-1 resolution 1024x768
bar {{
  position top
  swaybar_command {bar}
  tray_output *
}}
"""


def views(tree):
    """The program's windows in a swaymsg tree, as (app id, name, rect)."""
    found = []
    stack = [tree]
    while stack:
        node = stack.pop()
        if node.get("pid") and node.get("app_id") == "lettrune":
            found.append((node["app_id"], node.get("name"), node["rect"]))
        stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
    return found


def main_views(tree):
    return [view for view in views(tree) if view[1] != QUESTION]


def scenario(work, register):
    user = pwd.getpwnam(USER)
    os.chmod(work, 0o755)   # sway, as that user, reads its configuration there
    log = open(os.path.join(work, "app.log"), "w")
    address, bus = start_bus(register, work, any_user=True)

    sway_runtime = os.path.join(work, "sway-runtime")
    os.mkdir(sway_runtime, 0o700)
    os.chown(sway_runtime, user.pw_uid, user.pw_gid)
    go = os.path.join(work, "go")
    bar = os.path.join(work, "bar.sh")
    with open(bar, "w") as out:
        out.write(BAR_COMMAND.format(go=go))
    os.chmod(bar, 0o755)
    config = os.path.join(work, "sway.config")
    with open(config, "w") as out:
        out.write(SWAY_CONFIG.format(bar=bar))
    sway_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": sway_runtime,
                "XDG_RUNTIME_DIR": sway_runtime, "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
                "WLR_LIBINPUT_NO_DEVICES": "1", "DBUS_SESSION_BUS_ADDRESS": address}
    register(subprocess.Popen(["setpriv", f"--reuid={USER}", "--regid=nogroup", "--clear-groups",
                               "sway", "-c", config], env=sway_env, stdin=subprocess.DEVNULL,
                              stdout=open(os.path.join(work, "sway.log"), "w"), stderr=subprocess.STDOUT))

    def socket(prefix):
        names = [name for name in os.listdir(sway_runtime) if name.startswith(prefix) and name.endswith(
            ".sock" if prefix == "sway-ipc." else tuple("0123456789"))]
        return os.path.join(sway_runtime, names[0]) if names else None

    wait_until(lambda: socket("sway-ipc.") and socket("wayland-"), 15, "sway made no sockets")
    swaysock = socket("sway-ipc.")
    wayland = socket("wayland-")

    def tree():
        done = subprocess.run(["timeout", "5", "swaymsg", "-s", swaysock, "-t", "get_tree"],
                              capture_output=True, text=True)
        return json.loads(done.stdout) if done.returncode == 0 else {}

    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    home = os.path.join(work, "home")
    os.mkdir(home)
    app_env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    app_env.update(DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=wayland,
                   XDG_RUNTIME_DIR=runtime, HOME=home)

    def start_program():
        return register(subprocess.Popen(
            [APP, WORD], env=app_env, stdout=log, stderr=subprocess.STDOUT,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))))

    def exit_by_menu_and_leave(app, service, path):
        exit_by_menu(bus, service, path, app)
        wait_until(lambda: not registered_items(bus), 5, "the item stayed registered after Exit")

    print("--- no bar yet: the window comes first, with the app id lettrune")
    started = time.monotonic()
    app = start_program()
    wait_until(lambda: any(PROGRESS.match(name or "") for _, name, _ in views(tree())), 15,
               "no window with the search's progress")
    print(views(tree()))
    check(not has_owner(bus, WATCHER), "a StatusNotifierWatcher stood before the bar started")

    print(f"--- the bar starts {BAR_DELAY:g} s after the program: the item registers, with its menu")
    time.sleep(max(0.0, started + BAR_DELAY - time.monotonic()))   # the scenario itself: a late bar
    open(go, "w").close()
    service, path = item_of(bus, 15)
    print(f"item {service} {path}, {time.monotonic() - started:.1f} s after the start")
    labels = [label for _, label, _ in menu_items(bus, service, item_properties(bus, service, path)["Menu"])]
    check(labels == ["Stop", "Send to Clipboard", "Exit"], f"the exported menu is {labels}")
    exit_by_menu_and_leave(app, service, path)

    print("--- with the bar up: only the item, no window")
    app = start_program()
    service, path = item_of(bus, 15)
    check(not main_views(tree()), f"a window was shown before a click on the item: {views(tree())}")

    print("--- ContextMenu, as swaybar's right click calls it")
    reply_ms = timed_call(bus, service, path, ITEM, "ContextMenu", GLib.Variant("(ii)", (1000, 12)), timeout=3000)
    print(f"ContextMenu answered in {reply_ms:.1f} ms")
    check(reply_ms < REPLY_LIMIT_MS, f"ContextMenu was answered after {reply_ms:.0f} ms")
    # The window and a menu window would come from the same deferred press: once the
    # window stands, whatever that press opened stands too.
    wait_until(lambda: main_views(tree()), 10, "ContextMenu did not show the window")
    shown = main_views(tree())
    print(shown)
    check(len(shown) == 1 and PROGRESS.match(shown[0][1] or ""),
          f"after ContextMenu the program's windows are {views(tree())}, not just the main window")

    print("--- Activate, as swaybar's left click calls it")
    reply_ms = timed_call(bus, service, path, ITEM, "Activate", GLib.Variant("(ii)", (1000, 12)), timeout=3000)
    print(f"Activate answered in {reply_ms:.1f} ms")
    check(reply_ms < REPLY_LIMIT_MS, f"Activate was answered after {reply_ms:.0f} ms")
    shown = main_views(tree())
    check(len(shown) == 1 and PROGRESS.match(shown[0][1] or ""), f"after Activate the windows are {views(tree())}")

    if OUTPUT:
        os.makedirs(OUTPUT, exist_ok=True)
        shot = os.path.join(OUTPUT, "sway_e2e.png")
        grim = subprocess.run(["timeout", "10", "grim", shot], env=app_env, capture_output=True, text=True)
        check(grim.returncode == 0 and os.path.getsize(shot) > 0, f"grim failed: {grim.stderr}")
        print(f"screenshot {shot}")

    exit_by_menu_and_leave(app, service, path)
    print("PASS: late bar got the item with its menu; ContextMenu and Activate answered at once; "
          "ContextMenu showed the window and no menu window; Exit took the item away")


if __name__ == "__main__":
    sys.exit(run(APP, ("sway", "swaybar", "swaymsg", "grim", "dbus-daemon", "setpriv"), scenario))
