"""The StatusNotifierItem side of the tray end-to-end tests: a private session bus, and
the calls a host makes on an item and its DBusMenu (Gio, so the system's Python with
python3-gi).

start_bus() starts a dbus-daemon of the test's own and connects to it; call() makes one
method call; item_of() finds the item a real watcher (swaybar's, xfce4-panel's) lists;
menu_items() reads the exported menu, click() clicks one of its items and
exit_by_menu() ends the program through its Exit. wait_until()
lets the test's own bus objects answer while it waits.
"""

import os
import subprocess
import tempfile
import time

from gi.repository import Gio, GLib

from hosttest import Failure, check
from xserver import read_line

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"

# A session bus that any user may join: sway and its bar run as an unprivileged user,
# the program and the test as root.
ANY_USER_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def pump(seconds=0.05):
    """Lets the test's own bus objects answer calls for a while."""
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


def start_bus(register, work, any_user=False, env=None):
    """Starts a session bus of the test's own; returns (address, connection). Services
    it starts on demand inherit `env`."""
    command = ["dbus-daemon", "--nofork", "--print-address=1"]
    if any_user:
        config = os.path.join(work, "bus.conf")
        folder = tempfile.mkdtemp(dir=work)
        os.chmod(folder, 0o755)
        with open(config, "w") as out:
            out.write(ANY_USER_CONFIG.format(folder=folder))
        command.append(f"--config-file={config}")
    else:
        command.append("--session")
    daemon = register(subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       stdin=subprocess.DEVNULL, env=env))
    address = read_line(daemon.stdout.fileno(), 10)
    check(address, "dbus-daemon printed no address")
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    return address, bus


def call(bus, service, path, interface, method, args=None, timeout=5000):
    return bus.call_sync(service, path, interface, method, args, None, Gio.DBusCallFlags.NONE, timeout,
                         None).unpack()


def timed_call(bus, service, path, interface, method, args=None, timeout=5000):
    """A call's reply time in milliseconds; raises on an error or no reply within
    `timeout` ms."""
    start = time.monotonic()
    call(bus, service, path, interface, method, args, timeout)
    return (time.monotonic() - start) * 1000


def has_owner(bus, name):
    return call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                GLib.Variant("(s)", (name,)))[0]


def registered_items(bus):
    """The items a real watcher lists, as (service, object path); none while no watcher
    stands."""
    if not has_owner(bus, WATCHER):
        return []
    entries = call(bus, WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
                   GLib.Variant("(ss)", (WATCHER, "RegisteredStatusNotifierItems")))[0]
    items = []
    for entry in entries:
        service, slash, path = entry.partition("/")
        items.append((service, slash + path if slash else "/StatusNotifierItem"))
    return items


def item_of(bus, seconds):
    """The one item the watcher lists, once it lists one."""
    found = []
    wait_until(lambda: found.extend(registered_items(bus)) or found, seconds, "no item registered with the watcher")
    check(len(found) == 1, f"the watcher lists {found}")
    return found[0]


def item_properties(bus, service, path):
    return call(bus, service, path, "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", (ITEM,)))[0]


def menu_items(bus, service, menu_path):
    """The menu's top-level items as (id, label without mnemonic marks, enabled)."""
    _, layout = call(bus, service, menu_path, MENU, "GetLayout", GLib.Variant("(iias)", (0, -1, [])))
    items = []
    for child in layout[2]:
        item_id, properties, _ = child
        if properties.get("type") == "separator" or properties.get("visible", True) is False:
            continue
        label = properties.get("label", "").replace("_", "").replace("&", "")
        items.append((item_id, label, properties.get("enabled", True)))
    return items


def click(bus, service, menu_path, item_id, timeout=5000):
    call(bus, service, menu_path, MENU, "Event",
         GLib.Variant("(isvu)", (item_id, "clicked", GLib.Variant("s", ""), 0)), timeout=timeout)


def exit_by_menu(bus, service, path, app):
    """Clicks Exit in the item's exported menu; the program must end with status 0."""
    menu_path = item_properties(bus, service, path)["Menu"]
    exit_id = [item_id for item_id, label, _ in menu_items(bus, service, menu_path) if label == "Exit"][0]
    try:
        click(bus, service, menu_path, exit_id, timeout=2000)
    except GLib.Error:
        pass   # the program may end before it answers
    wait_until(lambda: app.poll() is not None, 10, "the program did not end after Exit")
    check(app.returncode == 0, f"the program ended with status {app.returncode}")
