#!/usr/bin/env python3
"""The result box and the status line as a screen reader meets them, through AT-SPI.

Starts its own Xvfb (-noreset), its own session bus and the accessibility bus on it
(at-spi-bus-launcher, which starts at-spi2-registryd), then runs the program with Qt's
AT-SPI bridge switched on and reads it only through pyatspi, as a screen reader would:

  short_word    'lettrune tea': the result box is an AT-SPI text (role "text", multi-line,
                not editable) named "Combinations:"; it holds 28 characters, and reading
                it line by line from offset 0 gives TEA, TAE, ETA, EAT, ATE, AET; the
                status line is a label named 'Done! (6 combinations found)'; a caret set
                through AT-SPI is the box's caret
  ten_letters   'lettrune abcdefghij' (3,628,800 lines of twelve units): the box holds
                43,545,598 characters; the line read by offset near the end is the
                arrangement that belongs there, and so is the last; "Done!" was
                announced, and far fewer names than passes (as shown, not per pass)
  progress_announced  'lettrune abcdefghijklmno' (runs for minutes): a progress line such as
                '0% done (1 of 1307674368000)' is announced while the search runs, and
                no more than four times a second although it changes far more often
  words_list    'lettrune staple', Words pressed through AT-SPI: the words of
                /usr/share/dict/words among the lines are a list in the tree, each item
                named by its word and line ('PALEST – line 259'), as the find strip lists
                them

A long-process question, if one comes, is answered Yes through its accessible button.

Usage: accessibility_e2e.py <path to the lettrune program>
Exit status 0 when every scenario passes, 1 when one fails (the reason is printed),
77 when a tool or pyatspi is missing.
"""

import atexit
import contextlib
import math
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from xserver import read_line, start_xvfb, stop

POLL_INTERVAL = 0.1
TOOLS = ("Xvfb", "dbus-daemon", "xdotool")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Failure(Exception):
    """A scenario saw something other than what it expected."""


def poll(what, probe, accept, seconds):
    """Calls probe() until accept(value) holds and returns that value; raises Failure
    naming `what` and the last value seen after `seconds`."""
    deadline = time.monotonic() + seconds
    seen = None
    while True:
        try:
            seen = probe()
        except Exception as error:  # the tree may change under a reader
            seen = error
        if not isinstance(seen, Exception) and accept(seen):
            return seen
        if time.monotonic() >= deadline:
            raise Failure(f"expected {what} within {seconds:g} s; last seen: {seen!r}")
        time.sleep(POLL_INTERVAL)


class Processes:
    """Background processes, stopped in reverse order at exit whatever happens."""

    def __init__(self):
        self.procs = []
        atexit.register(self.stop_all)

    def add(self, proc):
        self.procs.append(proc)
        return proc

    def stop(self, proc):
        stop(proc)

    def stop_all(self):
        for proc in reversed(self.procs):
            self.stop(proc)
        self.procs = []


def start_desktop(workdir, processes):
    """Xvfb, a session bus and the accessibility bus; returns the environment for them."""
    xvfb, display = start_xvfb(processes.add)
    if not display.isdigit():
        raise Failure(f"Xvfb reported no display number: {display!r} (status {xvfb.poll()})")

    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    env["DISPLAY"] = ":" + display
    runtime_dir = os.path.join(workdir, "runtime")
    os.makedirs(runtime_dir, mode=0o700, exist_ok=True)
    env["XDG_RUNTIME_DIR"] = runtime_dir

    bus = processes.add(subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, env=env))
    address = read_line(bus.stdout.fileno(), 10)
    if not address:
        raise Failure("the session bus reported no address")
    env["DBUS_SESSION_BUS_ADDRESS"] = address

    processes.add(subprocess.Popen(
        [BUS_LAUNCHER, "--launch-immediately"], env=env,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL))
    return env


def accessibility_bus_ready(env):
    """Whether the accessibility bus answers on the session bus."""
    done = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], env=env, capture_output=True, timeout=5)
    return done.returncode == 0 and b"unix:" in done.stdout


def factoradic_permutation(letters, index):
    """The index-th arrangement of distinct letters in lexicographic order."""
    pool = sorted(letters)
    out = []
    for place in range(len(pool), 0, -1):
        block = math.factorial(place - 1)
        out.append(pool.pop(index // block))
        index %= block
    return "".join(out)


class Reader:
    """The program's accessible tree, read through pyatspi."""

    def __init__(self, pyatspi, pid):
        self.pyatspi = pyatspi
        self.pid = pid

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None

    def find(self, accept):
        app = self.application()
        if app is None:
            return None
        return self.pyatspi.findDescendant(app, lambda node: node is not None and accept(node))

    def result_box(self):
        text_role = self.pyatspi.ROLE_TEXT
        return self.find(lambda node: node.getRole() == text_role and node.name == "Combinations:")

    def status_line(self, accept_name):
        label_role = self.pyatspi.ROLE_LABEL
        return self.find(lambda node: node.getRole() == label_role and accept_name(node.name))

    def answer_yes(self):
        """Presses Yes on a question if one is open; True when it did."""
        button_role = self.pyatspi.ROLE_PUSH_BUTTON
        yes = self.find(lambda node: node.getRole() == button_role
                        and node.name.replace("&", "") == "Yes" and node.getState().contains(
                            self.pyatspi.STATE_SHOWING))
        if yes is None:
            return False
        yes.queryAction().doAction(0)
        return True


def turn_main_loop(seconds=2.0):
    """Delivers the events that have arrived, for up to `seconds`: listeners run only
    while the main loop turns, and a program that announced faster than the listeners
    read would otherwise keep it turning for ever."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while context.iteration(False) and time.monotonic() < deadline:
        pass


def lines_from(pyatspi, text, count):
    """Reads a text line by line from offset 0, as a screen reader walks it."""
    lines = []
    offset = 0
    while offset < count:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if start != offset or end <= start:
            raise Failure(f"line at {offset} spans {start}..{end}: {line!r}")
        lines.append(line)
        offset = end
    return lines


def run_program(program, env, word, processes, workdir, name, memory_limit=None):
    """Starts the program on a search of `word`, or on no search when `word` is None."""
    app_env = dict(env)
    app_env["QT_QPA_PLATFORM"] = "xcb"
    app_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    log = open(os.path.join(workdir, f"{name}.log"), "wb")
    limit = None if memory_limit is None else (
        lambda: resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit)))
    arguments = [program] if word is None else [program, word]
    proc = processes.add(subprocess.Popen(arguments, env=app_env, stdout=log,
                                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                          preexec_fn=limit))
    log.close()
    return proc


def short_word(pyatspi, program, env, processes, workdir):
    proc = run_program(program, env, "tea", processes, workdir, "short_word")
    reader = Reader(pyatspi, proc.pid)
    box = poll("the result box as an AT-SPI text named 'Combinations:'", reader.result_box,
               lambda node: node is not None, 30)
    text = box.queryText()
    poll("the six arrangements in the box", lambda: text.characterCount, lambda n: n == 28, 30)

    role = box.getRoleName()
    if role != "text":
        raise Failure(f"the result box's role is {role!r}, not 'text'")
    states = box.getState()
    if not states.contains(pyatspi.STATE_MULTI_LINE):
        raise Failure("the result box is not multi-line")
    if states.contains(pyatspi.STATE_EDITABLE):
        raise Failure("the result box says it is editable")

    lines = lines_from(pyatspi, text, text.characterCount)
    expected = ["TEA\r\n", "TAE\r\n", "ETA\r\n", "EAT\r\n", "ATE\r\n", "AET"]
    if lines != expected:
        raise Failure(f"the box read line by line: {lines!r}, expected {expected!r}")
    if text.getText(5, 8) != "TAE":
        raise Failure(f"characters 5 to 8 read {text.getText(5, 8)!r}")

    reader.status_line(lambda name: name == "Done! (6 combinations found)") or poll(
        "the status line 'Done! (6 combinations found)'",
        lambda: reader.status_line(lambda name: name == "Done! (6 combinations found)"),
        lambda node: node is not None, 10)

    text.setCaretOffset(10)
    poll("the caret set through AT-SPI", lambda: text.caretOffset, lambda offset: offset == 10, 5)
    processes.stop(proc)


@contextlib.contextmanager
def label_names(pyatspi):
    """The names labels announce while the block runs, in order, as a list that fills as
    the main loop turns. A name is read when its event is delivered."""
    names = []

    def on_name_change(event):
        if event.source is not None and event.source.getRole() == pyatspi.ROLE_LABEL:
            names.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    try:
        yield names
    finally:
        pyatspi.Registry.deregisterEventListener(on_name_change, "object:property-change:accessible-name")


class Keys:
    """xdotool on the test's display: keys to the window that has the focus."""

    def __init__(self, env):
        self.env = env

    def run(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=20)
        if done.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    def windows(self, pid):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=self.env,
                              capture_output=True, timeout=20)
        return [w for w in done.stdout.decode().split() if w.isdigit()]

    def name_of(self, window):
        return self.run("getwindowname", window).rstrip("\n")

    def focus(self, window):
        self.run("windowfocus", "--sync", window)

    def key(self, *keys):
        self.run("key", "--delay", "60", *keys)

    def type(self, text):
        self.run("type", "--delay", "30", text)


def ten_letters(pyatspi, program, env, processes, workdir):
    lines = math.factorial(10)
    size = lines * 12 - 2
    with label_names(pyatspi) as names:
        # The word is typed once the program is on the accessibility bus: a search started
        # from the command line can end before Qt's bridge is up, and then nothing is
        # announced to anyone.
        proc = run_program(program, env, None, processes, workdir, "ten_letters")
        reader = Reader(pyatspi, proc.pid)
        poll("the program on the accessibility bus", reader.result_box, lambda node: node is not None, 30)
        keys = Keys(env)
        keys.focus(poll("the program's window", lambda: keys.windows(proc.pid), bool, 30)[0])
        keys.type("abcdefghij")
        keys.key("Return")
        done = f"Done! ({lines} combinations found)"

        def finished():
            turn_main_loop()
            reader.answer_yes()
            return reader.status_line(lambda name: name == done)

        poll(f"the status line {done!r}", finished, lambda node: node is not None, 400)

        # The label's name is read at once, but its announcement may follow up to a
        # quarter of a second later (announcements are paced) and then cross the bus.
        def outcome_heard():
            turn_main_loop()
            return done in names

        poll(f"the outcome {done!r} announced", outcome_heard, bool, 10)

    box = poll("the result box", reader.result_box, lambda node: node is not None, 10)
    text = box.queryText()
    count = poll(f"{size} characters in the box", lambda: text.characterCount, lambda n: n == size, 30)

    near_end = lines - 1000
    started = time.monotonic()
    line, start, end = text.getTextAtOffset(near_end * 12 + 4, pyatspi.TEXT_BOUNDARY_LINE_START)
    seconds = time.monotonic() - started
    expected = factoradic_permutation("ABCDEFGHIJ", near_end) + "\r\n"
    if (line, start, end) != (expected, near_end * 12, near_end * 12 + 12):
        raise Failure(f"line {near_end} read {line!r} at {start}..{end}, expected {expected!r} "
                      f"at {near_end * 12}..{near_end * 12 + 12}")
    line, start, end = text.getTextAtOffset(count - 1, pyatspi.TEXT_BOUNDARY_LINE_START)
    if (line, start, end) != ("JIHGFEDCBA", count - 10, count):
        raise Failure(f"the last line read {line!r} at {start}..{end}")
    print(f"ten_letters: a line near the end read in {seconds * 1000:.1f} ms; "
          f"{len(names)} label names announced", flush=True)

    # The status line is written once per pass but announced only when what is shown
    # changes: a handful of times, never once per pass.
    if len(names) > lines // 100:
        raise Failure(f"{len(names)} label names announced for {lines} passes")
    if done not in names:
        raise Failure(f"the outcome {done!r} was not announced; last names seen: {names[-5:]!r}")
    processes.stop(proc)


def progress_announced(pyatspi, program, env, processes, workdir):
    """A long search announces its progress lines as they are shown. The label's name is
    read when the event arrives, so the run must still be going: fifteen distinct
    letters run for minutes, and the program ends as soon as a progress line is heard."""
    with label_names(pyatspi) as names:
        proc = run_program(program, env, "abcdefghijklmno", processes, workdir, "progress_announced",
                           memory_limit=4 << 30)
        reader = Reader(pyatspi, proc.pid)
        progress_line = re.compile(r"\d+% done \(\d+ of 1307674368000\)")

        def heard():
            turn_main_loop()
            reader.answer_yes()
            return [name for name in names if progress_line.fullmatch(name)]

        poll("a progress line announced during the search", heard, bool, 60)

        # The status line changes on every service of the event pump, every few
        # milliseconds; it is announced at most four times a second.
        before = len(heard())
        started = time.monotonic()
        while time.monotonic() - started < 2:
            heard()
            time.sleep(POLL_INTERVAL)
        announced = len(heard()) - before
        seconds = time.monotonic() - started
        print(f"progress_announced: {announced} progress lines announced in {seconds:.1f} s", flush=True)
        if announced > seconds * 4 + 2:
            raise Failure(f"{announced} progress lines announced in {seconds:.1f} s: more than four a second")
    processes.stop(proc)


def words_list(pyatspi, program, env, processes, workdir):
    if not os.path.exists("/usr/share/dict/words"):
        raise Failure("no /usr/share/dict/words (the wamerican package)")
    proc = run_program(program, env, "staple", processes, workdir, "words_list")
    reader = Reader(pyatspi, proc.pid)
    reader.status_line(lambda name: name == "Done! (720 combinations found)") or poll(
        "the status line 'Done! (720 combinations found)'",
        lambda: reader.status_line(lambda name: name == "Done! (720 combinations found)"),
        lambda node: node is not None, 30)
    button_role = pyatspi.ROLE_PUSH_BUTTON
    words = poll("the find strip's Words button", lambda: reader.find(
        lambda node: node.getRole() == button_role and node.name == "Words"), lambda node: node is not None, 10)
    words.queryAction().doAction(0)
    list_role = pyatspi.ROLE_LIST

    def listed():
        shown = reader.find(lambda node: node.getRole() == list_role and node.name == "Words among the lines")
        if shown is None:
            return None
        return [shown.getChildAtIndex(index).name for index in range(shown.childCount)]

    names = poll("the words as a list in the tree", listed, lambda names: names is not None and len(names) >= 6, 10)
    anagrams = {"palest", "pastel", "petals", "plates", "pleats", "staple"}
    spelled = {name.split(" \u2013 ")[0].lower() for name in names}
    if not anagrams <= spelled:
        raise Failure(f"the listed words {names!r} lack some of {sorted(anagrams)!r}")
    pattern = re.compile(r"[A-Za-z']+ \u2013 line \d+")
    if not all(pattern.fullmatch(name) for name in names):
        raise Failure(f"the items are not named by word and line: {names!r}")
    processes.stop(proc)


class Reading:
    """What a reader's scenarios work with: the program, pyatspi, the desktop's environment,
    the background processes and a folder of the test's own."""

    def __init__(self, program, pyatspi, env, processes, workdir):
        self.program, self.pyatspi, self.env, self.processes, self.workdir = program, pyatspi, env, processes, workdir


def desktop_for_reading(usage, prefix):
    """Checks the command line (one argument, the program) and TOOLS, starts the
    desktop with its accessibility bus and imports pyatspi. Returns a Reading, or the exit
    status when it cannot: 2 for a wrong call, 77 when a tool is missing, 1 when the
    desktop does not come up."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not os.path.exists(BUS_LAUNCHER):
        missing.append(BUS_LAUNCHER)
    if missing:
        print(f"SKIP: missing {', '.join(missing)}", flush=True)
        return 77

    workdir = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, workdir, True)
    processes = Processes()
    try:
        env = start_desktop(workdir, processes)
        poll("the accessibility bus", lambda: accessibility_bus_ready(env), bool, 20)
    except Failure as failure:
        print(f"FAIL: setting up the desktop: {failure}", flush=True)
        return 1

    # pyatspi finds the buses through the environment when it is first imported.
    os.environ.update({name: env[name] for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
    try:
        import pyatspi
    except ImportError:
        print("SKIP: pyatspi is missing (python3-pyatspi)", flush=True)
        return 77
    return Reading(program, pyatspi, env, processes, workdir)


def main():
    reading = desktop_for_reading(__doc__, "lettrune-a11y-")
    if not isinstance(reading, Reading):
        return reading
    pyatspi, program, env, processes, workdir = (reading.pyatspi, reading.program, reading.env, reading.processes,
                                                 reading.workdir)

    failed = 0
    chosen = os.environ.get("LETTRUNE_A11Y_SCENARIOS", "short_word ten_letters progress_announced words_list").split()
    for scenario in (globals()[name] for name in chosen):
        started = time.monotonic()
        try:
            scenario(pyatspi, program, env, processes, workdir)
            print(f"PASS: {scenario.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
        except Failure as failure:
            failed += 1
            print(f"FAIL: {scenario.__name__}: {failure}", flush=True)
    processes.stop_all()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
