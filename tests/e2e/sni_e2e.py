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
5. a click on Stop (Event) aborts the search, and the menu follows: Start, and Send to
   Clipboard enabled;
6. a click on Exit ends the program with status 0, and its item leaves the bus.

Usage: sni_e2e.py <path to the lettrune program>
Exit status 0 on success, 1 with the reason on failure, 77 when a tool is missing.
"""
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from xserver import start_xvfb, stop

try:
    from gi.repository import Gio, GLib
except ImportError:
    print("SKIP: python3-gi is not installed")
    sys.exit(77)

APP = sys.argv[1] if len(sys.argv) > 1 else sys.exit("usage: sni_e2e.py <lettrune program>")
# 13 distinct letters: minutes of searching at the least, with counts in plain digits.
WORD = "ABCDEFGHIJKLM"
MEMORY_LIMIT = 4_000_000_000   # address space: the memory guard ends the run well before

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


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def pump(seconds=0.05):
    """Lets the watcher answer calls for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_until(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return
        pump()
    raise Failure(f"{what} within {seconds} s")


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


def call(bus, service, path, interface, method, args=None, timeout=5000):
    return bus.call_sync(service, path, interface, method, args, None, Gio.DBusCallFlags.NONE, timeout,
                         None).unpack()


def menu_items(bus, service, menu_path):
    """The menu's top-level items as (id, label without mnemonic marks, enabled)."""
    _, layout = call(bus, service, menu_path, "com.canonical.dbusmenu", "GetLayout",
                     GLib.Variant("(iias)", (0, -1, [])))
    items = []
    for child in layout[2]:
        item_id, properties, _ = child
        if properties.get("type") == "separator" or properties.get("visible", True) is False:
            continue
        label = properties.get("label", "").replace("_", "").replace("&", "")
        items.append((item_id, label, properties.get("enabled", True)))
    return items


def xdotool(*args):
    result = subprocess.run(["timeout", "5", "xdotool", *args], capture_output=True, text=True)
    return result.stdout.strip()


def visible_titles():
    ids = xdotool("search", "--onlyvisible", "--name", ".").split()
    return [xdotool("getwindowname", window) for window in ids]


def answer_question():
    question = xdotool("search", "--onlyvisible", "--name", "^Long Process Confirmation$").split()
    if question:
        xdotool("windowfocus", "--sync", question[0], "key", "Return")


def main():
    for tool in ("Xvfb", "dbus-daemon", "xdotool"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            return 77
    if not os.access(APP, os.X_OK):
        print(f"FAIL: no program at {APP}")
        return 1

    work = tempfile.mkdtemp()
    processes = []
    try:
        def register(process):
            processes.append(process)
            return process

        _, display = start_xvfb(register)
        check(display, "Xvfb reported no display")
        os.environ["DISPLAY"] = ":" + display

        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        processes.append(daemon)
        address = daemon.stdout.readline().strip()
        check(address, "dbus-daemon printed no address")
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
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
        processes.append(app)

        print("--- the item registers before the window is shown")
        wait_until(lambda: watcher.items, 15, "no item registered with the watcher")
        service, item_path = watcher.items[0]
        print(f"item {service} {item_path}")
        check(not any("% done (" in title for title in visible_titles()),
              "the window was shown before the item was activated")

        print("--- the item's properties")
        properties = call(bus, service, item_path, "org.freedesktop.DBus.Properties", "GetAll",
                          GLib.Variant("(s)", ("org.kde.StatusNotifierItem",)))[0]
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

        print("--- Stop aborts the search")
        stop_id = items[0][0]
        call(bus, service, menu_path, "com.canonical.dbusmenu", "Event",
             GLib.Variant("(isvu)", (stop_id, "clicked", GLib.Variant("s", ""), 0)))
        aborted = re.compile(r"^Aborted! \(\d+ of \d+ combos found\)$")
        wait_until(lambda: any(aborted.match(t) for t in visible_titles()), 10, "the title did not become Aborted!")
        check(app.poll() is None, "the program ended on Stop")
        wait_until(lambda: [(label, enabled) for _, label, enabled in menu_items(bus, service, menu_path)]
                   == [("Start", True), ("Send to Clipboard", True), ("Exit", True)], 5,
                   "the menu did not follow the window (Start, Send to Clipboard enabled)")

        print("--- Exit ends the program and the item leaves")
        exit_id = menu_items(bus, service, menu_path)[2][0]
        try:
            call(bus, service, menu_path, "com.canonical.dbusmenu", "Event",
                 GLib.Variant("(isvu)", (exit_id, "clicked", GLib.Variant("s", ""), 0)), timeout=2000)
        except GLib.Error:
            pass   # the program may end before it answers
        wait_until(lambda: app.poll() is not None, 10, "the program did not end after Exit")
        check(app.returncode == 0, f"the program ended with status {app.returncode}")
        owned = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "NameHasOwner", GLib.Variant("(s)", (service,)))[0]
        check(not owned, "the item's bus name is still owned after Exit")
        print("PASS: item registered with title, icon name, pictures and tooltip; Activate showed the window; "
              "the menu followed the window; Stop aborted; Exit ended the program and took the item away")
        return 0
    except (Failure, GLib.Error) as failure:
        print(f"FAIL: {failure}")
        log_path = os.path.join(work, "app.log")
        if os.path.exists(log_path):
            print("Program output:\n" + open(log_path).read())
        return 1
    finally:
        for process in reversed(processes):
            stop(process)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
