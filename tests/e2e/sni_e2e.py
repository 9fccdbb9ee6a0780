#!/usr/bin/python3
"""The tray icon on a StatusNotifierItem host, end to end.

Starts its own Xvfb and a private session bus (dbus-daemon), owns
org.kde.StatusNotifierWatcher there with a small watcher/host stand-in (Gio), and runs
the program with a long command-line word on that bus. Then, as a host would:

1. the program registers its item with the watcher before its window is ever shown;
2. the item's properties: Title "Lettrune", IconName "lettrune", the program's 16 and
   32 pixel pictures, tooltip 'Lettrune 1.1.3', a DBusMenu at Menu;
3. Activate shows the window (with the search's progress title);
4. the menu read over com.canonical.dbusmenu (GetLayout): Stop, Send to Clipboard, Exit,
   with the window's enabled states;
5. a ContextMenu call, as a host makes that draws no menu of its own, is answered at
   once, and then the program's own menu opens in the screen's bottom-right corner, as
   on an XEmbed tray (no real host here makes that call on X11);
6. a click on Stop (Event) aborts the search, and the menu follows: Start, and Send to
   Clipboard enabled;
7. a click on Exit ends the program with status 0, and its item leaves the bus.

Usage: sni_e2e.py <path to the lettrune program>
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
    from gi.repository import Gio, GLib
    from statusnotifier import (call, click, exit_by_menu, has_owner, item_properties, menu_items, start_bus,
                                timed_call, wait_until)
except ImportError:
    print("SKIP: python3-gi is not installed")
    sys.exit(77)

APP = sys.argv[1] if len(sys.argv) > 1 else sys.exit("usage: sni_e2e.py <lettrune program>")
# 15 distinct letters: minutes of searching at the least, with counts in plain digits.
WORD = "ABCDEFGHIJKLMNO"
MEMORY_LIMIT = 4_000_000_000   # address space: the computed list stays far inside it
SCREEN_SIZE = (1024, 768)

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


class Watcher:
    """The host side: records the items that register."""

    def __init__(self, bus):
        self.items = []
        info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        bus.register_object("/StatusNotifierWatcher", info, self.call, self.get_property, None)
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "RequestName", GLib.Variant("(su)", ("org.kde.StatusNotifierWatcher", 4)),
                              None, Gio.DBusCallFlags.NONE, 5000, None)
        check(reply.unpack()[0] == 1, "the stand-in could not own org.kde.StatusNotifierWatcher")

    def call(self, bus, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            service = parameters.unpack()[0]
            item_path = "/StatusNotifierItem"
            if service.startswith("/"):
                service, item_path = sender, service
            self.items.append((service, item_path))
        invocation.return_value(None)

    def get_property(self, bus, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", [service for service, _ in self.items])
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)


def xdotool(*args):
    result = subprocess.run(["timeout", "5", "xdotool", *args], capture_output=True, text=True)
    return result.stdout.strip()


def visible_titles():
    ids = xdotool("search", "--onlyvisible", "--name", ".").split()
    return [xdotool("getwindowname", window) for window in ids]


def menu_windows():
    """The program's open popup menu: a visible window of its class that is neither the
    main window (a progress or outcome title) nor the long-process question."""
    not_menu = re.compile(r"% done \(|^Aborted! |^Done! |^Long Process Confirmation$")
    windows = xdotool("search", "--onlyvisible", "--class", "lettrune").split()
    return [w for w in windows if not not_menu.search(xdotool("getwindowname", w))]


def geometry(window):
    info = subprocess.run(["timeout", "5", "xwininfo", "-id", window], capture_output=True, text=True).stdout
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")


def answer_question():
    question = xdotool("search", "--onlyvisible", "--name", "^Long Process Confirmation$").split()
    if question:
        xdotool("windowfocus", "--sync", question[0], "key", "Return")


def scenario(work, register):
    _, display = start_xvfb(register, size=f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}")
    check(display, "Xvfb reported no display")
    os.environ["DISPLAY"] = ":" + display

    address, bus = start_bus(register, work)
    watcher = Watcher(bus)

    environment = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, QT_QPA_PLATFORM="xcb",
                       HOME=os.path.join(work, "home"), XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
    environment.pop("WAYLAND_DISPLAY", None)
    os.makedirs(environment["HOME"])
    os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700)
    log = open(os.path.join(work, "app.log"), "w")
    app = subprocess.Popen([APP, WORD], env=environment, stdout=log, stderr=subprocess.STDOUT,
                           preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS,
                                                                 (MEMORY_LIMIT, MEMORY_LIMIT)))
    register(app)

    print("--- the item registers before the window is shown")
    wait_until(lambda: watcher.items, 15, "no item registered with the watcher")
    service, item_path = watcher.items[0]
    print(f"item {service} {item_path}")
    check(not any("% done (" in title for title in visible_titles()),
          "the window was shown before the item was activated")

    print("--- the item's properties")
    properties = item_properties(bus, service, item_path)
    check(properties.get("Title") == "Lettrune", f"Title is {properties.get('Title')!r}")
    check(properties.get("IconName") == "lettrune", f"IconName is {properties.get('IconName')!r}")
    sizes = sorted((width, height) for width, height, _ in properties.get("IconPixmap", []))
    check((16, 16) in sizes and (32, 32) in sizes, f"IconPixmap sizes are {sizes}")
    for width, height, data in properties["IconPixmap"]:
        check(len(data) == 4 * width * height, f"a {width}x{height} picture of {len(data)} bytes")
    tooltip = properties.get("ToolTip")
    check(tooltip and tooltip[2] == "Lettrune 1.1.3", f"ToolTip is {tooltip!r}")
    menu_path = properties.get("Menu")
    check(menu_path and menu_path != "/NO_DBUSMENU", f"Menu is {menu_path!r}")
    print(f"Title {properties['Title']!r}, IconName {properties['IconName']!r}, sizes {sizes}, "
          f"tooltip {tooltip[2]!r}, menu {menu_path}")

    # The first statistics tick, a second in, asks whether to go on when its estimate's
    # minutes field is over 10, which depends on the machine's speed; only that tick
    # can ask. Answer Yes first, so that the question cannot stand in front of what
    # follows.
    print("--- the long-process question, if it comes (answered Yes)")
    try:
        wait_until(lambda: "Long Process Confirmation" in visible_titles(), 3, "no long-process question")
    except Failure:
        print("(no question within 3 s; going on)")
    else:
        answer_question()
        wait_until(lambda: "Long Process Confirmation" not in visible_titles(), 5, "the question stayed open")

    print("--- Activate shows the window")
    call(bus, service, item_path, "org.kde.StatusNotifierItem", "Activate", GLib.Variant("(ii)", (0, 0)))
    progress = re.compile(r"^\d+% done \(\d+ of \d+\)$")
    wait_until(lambda: any(progress.match(t) for t in visible_titles()), 10,
               "the window did not show with the search's progress")

    print("--- the menu over DBusMenu, during the search")
    items = menu_items(bus, service, menu_path)
    print(items)
    check([(label, enabled) for _, label, enabled in items]
          == [("Stop", True), ("Send to Clipboard", False), ("Exit", True)], f"menu is {items}")

    print("--- ContextMenu is answered at once, then the menu opens in the bottom-right corner")
    reply_ms = timed_call(bus, service, item_path, "org.kde.StatusNotifierItem", "ContextMenu",
                          GLib.Variant("(ii)", (1000, 10)), timeout=3000)
    print(f"ContextMenu answered in {reply_ms:.1f} ms")
    check(reply_ms < 500, f"ContextMenu was answered after {reply_ms:.0f} ms")
    menu = []
    wait_until(lambda: menu.extend(menu_windows()) or menu, 10, "no menu opened after ContextMenu")
    left, top, width, height = geometry(menu[0])
    print(f"menu at {left},{top}, {width}x{height}")
    check((left + width, top + height) == SCREEN_SIZE, f"the menu is not in the corner of {SCREEN_SIZE}")
    xdotool("key", "Escape")
    wait_until(lambda: not menu_windows(), 5, "the menu stayed open after Escape")

    print("--- Stop aborts the search")
    click(bus, service, menu_path, items[0][0])
    aborted = re.compile(r"^Aborted! \(\d+ of \d+ combos found\)$")
    wait_until(lambda: any(aborted.match(t) for t in visible_titles()), 10, "the title did not become Aborted!")
    check(app.poll() is None, "the program ended on Stop")
    wait_until(lambda: [(label, enabled) for _, label, enabled in menu_items(bus, service, menu_path)]
               == [("Start", True), ("Send to Clipboard", True), ("Exit", True)], 5,
               "the menu did not follow the window (Start, Send to Clipboard enabled)")

    print("--- Exit ends the program and the item leaves")
    exit_by_menu(bus, service, item_path, app)
    check(not has_owner(bus, service), "the item's bus name is still owned after Exit")
    print("PASS: item registered with title, icon name, pictures and tooltip; Activate showed the window; "
          "ContextMenu was answered at once and opened the menu in the corner; the menu followed the "
          "window; Stop aborted; Exit ended the program and took the item away")


if __name__ == "__main__":
    sys.exit(run(APP, ("Xvfb", "dbus-daemon", "xdotool"), scenario))
