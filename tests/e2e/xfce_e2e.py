#!/usr/bin/python3
"""The tray icon in xfce4-panel, and a copy kept by xfce4-clipman, end to end on X11.

Starts its own Xvfb, session bus and settings daemon (xfconfd), and an xfce4-panel whose
only plugin is the notification area (systray): it owns the StatusNotifierWatcher,
draws the items and opens their menus over DBusMenu itself. Then:

1. the program, started with a long word, registers its item, and the panel draws the
   icon (the panel grows to hold it; a screenshot goes into the output folder);
2. a right click on the drawn icon opens the panel's own menu (Stop, Send to Clipboard,
   Exit); a click on Stop aborts the search ("Aborted! ...");
3. a right click and a click on Exit end the program with status 0, the item leaves the
   watcher and the panel shrinks back;
4. with xfce4-clipman running, a search for 'tea', Send to Clipboard and Esc: once the
   program has ended, the clipboard still gives the six arrangements.

Usage: xfce_e2e.py <path to the lettrune program> [output folder]
Exit status 0 on success, 1 with the reason on failure, 77 when a tool is missing.
"""
import os
import re
import resource
import subprocess
import sys

from hosttest import Failure, check, run
from xserver import start_xvfb

try:
    from statusnotifier import (WATCHER, has_owner, item_of, item_properties, menu_items,
                                registered_items, start_bus, wait_until)
except ImportError:
    print("SKIP: python3-gi is not installed")
    sys.exit(77)

APP = sys.argv[1] if len(sys.argv) > 1 else sys.exit("usage: xfce_e2e.py <lettrune program> [output folder]")
OUTPUT = sys.argv[2] if len(sys.argv) > 2 else None
WORD = "ABCDEFGHIJKLMNO"   # 15 distinct letters: minutes of searching at the least
MEMORY_LIMIT = 4_000_000_000
XFCONFD = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"
MENU_LABELS = ["Stop", "Send to Clipboard", "Exit"]
TEA_LIST = "TEA\r\nTAE\r\nETA\r\nEAT\r\nATE\r\nAET"
COPY_BUTTON = (124, 108)   # inside Send to Clipboard, from the window's top-left corner

PROGRESS = re.compile(r"^\d+% done \(\d+ of \d+\)$")
ABORTED = re.compile(r"^Aborted! \(\d+ of \d+ combos found\)$")

# One panel at the screen's top-left corner, 32 pixels high, as long as what it holds:
# the notification area and nothing else.
PANEL_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="1"/>
      <property name="length-adjust" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""


def tool(*args):
    done = subprocess.run(["timeout", "5", *args], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else ""


def clipboard():
    """The clipboard's text as it is, line breaks included."""
    done = subprocess.run(["timeout", "5", "xclip", "-selection", "clipboard", "-o"], capture_output=True)
    return done.stdout.decode(errors="replace") if done.returncode == 0 else ""


def geometry(window):
    info = tool("xwininfo", "-id", window)
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")


def windows(*criteria):
    return tool("xdotool", "search", "--onlyvisible", *criteria).split()


def titles():
    return [tool("xdotool", "getwindowname", window) for window in windows("--class", "lettrune")]


def panel():
    """The panel's own window, as (x, y, width, height)."""
    found = [geometry(window) for window in windows("--class", "xfce4-panel")]
    found = [g for g in found if g[3] >= 32]
    return found[0] if found else None


def colours(box):
    """How many colours the screen shows inside a box (x, y, width, height)."""
    x, y, width, height = box
    shot = tool("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-format", "%k", "info:")
    return int(shot) if shot.isdigit() else 0


def answer_question():
    for question in windows("--name", "^Long Process Confirmation$"):
        tool("xdotool", "windowfocus", "--sync", question, "key", "Return")


def panel_menu():
    """The panel's open popup menu: a window of the panel's plugin below the panel."""
    below = [geometry(window) for window in windows("--class", "wrapper-2.0")]
    below = [g for g in below if g[1] >= 32 and g[3] > 40]
    return below[0] if below else None


def click_in_panel_menu(icon_point, label):
    """Right-clicks the drawn icon, then clicks the item of the panel's menu with the
    label: the items stand in one column in MENU_LABELS' order, equally high."""
    menu = []
    for _ in range(10):
        answer_question()
        tool("xdotool", "mousemove", str(icon_point[0]), str(icon_point[1]), "click", "3")
        try:
            wait_until(lambda: menu.append(panel_menu()) or menu[-1], 1, "no menu")
            break
        except Failure:
            continue
    check(menu and menu[-1], "the panel opened no menu on a right click on the icon")
    left, top, width, height = menu[-1]
    row = MENU_LABELS.index(label)
    padding = 4
    pitch = (height - 2 * padding) / len(MENU_LABELS)
    tool("xdotool", "mousemove", str(left + width // 3), str(int(top + padding + pitch * (row + 0.5))), "click", "1")


def scenario(work, register):
    log = open(os.path.join(work, "app.log"), "w")
    _, display = start_xvfb(register)
    check(display, "Xvfb reported no display")
    config = os.path.join(work, "config")
    os.makedirs(os.path.join(config, "xfce4/xfconf/xfce-perchannel-xml"))
    with open(os.path.join(config, "xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"), "w") as out:
        out.write(PANEL_CONFIG)
    home = os.path.join(work, "home")
    os.mkdir(home)
    # No accessibility bus for the GTK programs; settings from the test's folder.
    session = {key: value for key, value in os.environ.items() if key != "WAYLAND_DISPLAY"}
    session.update(DISPLAY=":" + display, HOME=home, XDG_CONFIG_HOME=config, NO_AT_BRIDGE="1", GTK_A11Y="none")
    os.environ["DISPLAY"] = session["DISPLAY"]
    address, bus = start_bus(register, work, env=session)
    session["DBUS_SESSION_BUS_ADDRESS"] = address
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=session)
    register(subprocess.Popen([XFCONFD], **quiet))
    wait_until(lambda: has_owner(bus, "org.xfce.Xfconf"), 10, "xfconfd did not come up")
    register(subprocess.Popen(["xfce4-panel", "--disable-wm-check"], **quiet))
    wait_until(lambda: has_owner(bus, WATCHER) and panel(), 15, "the panel's notification area did not come up")
    empty_panel = panel()
    print(f"panel {empty_panel}, {colours(empty_panel)} colours")

    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    app_env = dict(session, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)

    def start_program(word):
        return register(subprocess.Popen(
            [APP, word], env=app_env, stdout=log, stderr=subprocess.STDOUT,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))))

    print("--- the item registers and the panel draws the icon")
    app = start_program(WORD)
    service, path = item_of(bus, 15)
    wait_until(lambda: panel() and panel()[2] > empty_panel[2], 10, "the panel did not grow to hold the icon")
    with_icon = panel()
    print(f"item {service} {path}; panel {with_icon}, {colours(with_icon)} colours")
    check(colours(with_icon) > colours(empty_panel) + 8, "nothing was drawn in the panel's new room")
    check(not any(PROGRESS.match(title) for title in titles()), "the window was shown before any click")
    if OUTPUT:
        os.makedirs(OUTPUT, exist_ok=True)
        x, y, width, height = with_icon
        shot = os.path.join(OUTPUT, "xfce_e2e.png")
        tool("import", "-window", "root", "-crop", f"{width + 8}x{height + 8}+{x}+{y}", shot)
        print(f"screenshot {shot}")
    labels = [label for _, label, _ in menu_items(bus, service, item_properties(bus, service, path)["Menu"])]
    check(labels == MENU_LABELS, f"the exported menu is {labels}")
    # The new room at the panel's end holds the icon.
    icon_point = (with_icon[0] + with_icon[2] - (with_icon[2] - empty_panel[2]) // 2 - 1,
                  with_icon[1] + with_icon[3] // 2)

    print("--- right click on the icon, Stop in the panel's menu")
    click_in_panel_menu(icon_point, "Stop")
    # The question may have come up after the menu opened; the run ends once it is answered.
    wait_until(lambda: answer_question() or any(ABORTED.match(title) for title in titles()), 10,
               f"the window did not show 'Aborted! (...)'; titles {titles()}")
    print(titles())
    check(app.poll() is None, "the program ended on Stop")

    print("--- right click on the icon, Exit in the panel's menu")
    click_in_panel_menu(icon_point, "Exit")
    wait_until(lambda: app.poll() is not None, 10, "the program did not end after Exit")
    check(app.returncode == 0, f"the program ended with status {app.returncode}")
    wait_until(lambda: not registered_items(bus), 5, "the item stayed registered after Exit")
    wait_until(lambda: panel() and panel()[2] == empty_panel[2], 5, "the panel kept the icon's room")

    print("--- xfce4-clipman keeps the copy after the program ends")
    register(subprocess.Popen(["xfce4-clipman"], **quiet))
    wait_until(lambda: panel() and panel()[2] > empty_panel[2], 10, "xfce4-clipman's icon did not come up")
    app = start_program("tea")
    wait_until(lambda: windows("--name", r"^Done! \(6 combinations found\)$"), 10, "no 'Done!' window for tea")
    window = windows("--name", r"^Done! \(6 combinations found\)$")[0]
    tool("xdotool", "mousemove", "--window", window, str(COPY_BUTTON[0]), str(COPY_BUTTON[1]), "click", "1")
    wait_until(lambda: windows("--name", "^Sent to clipboard$"), 10, "Send to Clipboard did not report")
    tool("xdotool", "windowfocus", "--sync", window, "key", "Escape")
    wait_until(lambda: app.poll() is not None, 10, "the program did not end on Esc")
    check(app.returncode == 0, f"the program ended with status {app.returncode}")
    pasted = []
    wait_until(lambda: pasted.append(clipboard()) or pasted[-1] == TEA_LIST, 5,
               "the clipboard did not give the list after the program ended")
    print("PASS: the panel drew the icon; its menu's Stop aborted and Exit ended the program and took the "
          "item away; xfce4-clipman kept the copied list after the program ended")


if __name__ == "__main__":
    sys.exit(run(APP, ("Xvfb", "dbus-daemon", "xfce4-panel", "xfce4-clipman", "xdotool", "xclip", "xwininfo", "import",
                       XFCONFD), scenario))
