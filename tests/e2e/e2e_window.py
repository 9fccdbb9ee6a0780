#!/usr/bin/env python3
"""The window end to end, in a real X server, driven and observed from outside.

Starts its own Xvfb (no window manager), runs the program as a user would and looks
at it only through standard X tools: xdotool types, presses keys, moves and clicks the
mouse and reads the window's title and geometry; xclip reads the clipboard. Each
scenario starts a fresh program:

  search_copy_ready   type 'tea', Enter: 'Done! (6 combinations found)'; moves over the
                      buttons and text boxes leave it; Send to Clipboard puts the six
                      lines on the clipboard and shows 'Sent to clipboard'; moves over
                      buttons and text boxes leave that too; a move over a label brings
                      back 'Lettrune 1.1.3'
  ready_sources       a move over a check box and one over the window's background each
                      bring back 'Lettrune 1.1.3' after a finished search
  command_line_word   'lettrune aaaaaaaaab' shows the window only after its search is
                      done; 'lettrune tea' shows 'TEA' in the word box and the six lines;
                      'lettrune te a' searches the one word 'TE A'
  stop_long_search    a long search, stopped with the Stop button, ends 'Aborted! (k of
                      n combos found)', which stays; the result box's first line is the
                      word and its last the k-th ordering; Start then searches again
  stats_band          Alt+P makes the window 48 pixels shorter and brings back the ready
                      look; Alt+P again restores the height
  escape_in_search    Esc during a search ends the program with status 0
  large_copy          a 362880-line list sent to the clipboard arrives whole, line by
                      line

Usage: e2e_window.py <path to the lettrune program>
Exit status 0 when every scenario passes, 1 when one fails (the reason is printed),
77 when a tool is missing.
"""

import atexit
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from xserver import start_xvfb, stop

APP_TITLE = "Lettrune 1.1.3"
QUESTION_TITLES = ("Long Process Confirmation", "Real-Time Confirm")

# The window's statistics band in twips (three rows, frmMain::statisticsBandHeight), in
# pixels at Xvfb's 96 dpi and the default 9 pt font: 15 twips a pixel.
TWIPS_PER_PIXEL = 15
STATS_BAND = 720 // TWIPS_PER_PIXEL

# Points inside the controls, in pixels from the client area's top-left corner.
WORD_BOX = (120, 25)
CHECK_REAL_TIME = (100, 63)
START_BUTTON = (36, 108)
COPY_BUTTON = (124, 108)
EXIT_BUTTON = (212, 108)
BACKGROUND = (80, 108)  # between the Start and Send to Clipboard buttons
LABEL_COMBINATIONS = (20, 142)
RESULT_BOX = (124, 240)
STATUS_LINE = (100, 340)

# 15 distinct letters: 15! arrangements, all distinct, so the search runs for minutes.
# It finds about a billion arrangements a second: each scenario stops it soon after its
# first progress title, with far more lines than a test would copy whole.
LONG_WORD = "ABCDEFGHIJKLMNO"


def nth_arrangement(letters, k):
    """The k-th (from 0) ordering of distinct letters given in increasing order: the
    list's line k."""
    rest = list(letters)
    line = ""
    for left in range(len(rest), 0, -1):
        index, k = divmod(k, math.factorial(left - 1))
        line += rest.pop(index)
    return line

PROGRESS = re.compile(r"^\d+% done \(\d+ of \d+\)$")
ABORTED = re.compile(r"^Aborted! \((\d+) of (\d+) combos found\)$")

POLL_SECONDS = 10.0
POLL_INTERVAL = 0.05
TOOL_SECONDS = 5


class Failure(Exception):
    """A scenario saw something other than what it expected."""


def poll(what, probe, accept, seconds=POLL_SECONDS, on_each=None):
    """Calls probe() every POLL_INTERVAL until accept(value) holds and returns that
    value; raises Failure naming `what` and the last value seen after `seconds`."""
    deadline = time.monotonic() + seconds
    seen = None
    while True:
        if on_each is not None:
            on_each()
        seen = probe()
        if accept(seen):
            return seen
        if time.monotonic() >= deadline:
            raise Failure(f"expected {what} within {seconds:g} s; last seen: {seen!r}")
        time.sleep(POLL_INTERVAL)


class Desktop:
    """The X tools, bound to one display."""

    def __init__(self, display, workdir):
        self.env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                     "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            self.env.pop(name, None)
        self.env["DISPLAY"] = display
        self.env["QT_QPA_PLATFORM"] = "xcb"
        runtime_dir = os.path.join(workdir, "runtime")
        os.makedirs(runtime_dir, mode=0o700, exist_ok=True)
        self.env["XDG_RUNTIME_DIR"] = runtime_dir

    def tool(self, *args, check=True):
        """Runs one X tool with a bounded time; returns its standard output."""
        try:
            done = subprocess.run(list(args), env=self.env, capture_output=True,
                                  timeout=TOOL_SECONDS, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)} did not finish within {TOOL_SECONDS} s")
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({done.returncode}): "
                          f"{done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.tool("xdotool", *args)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def pointer_away(self):
        """Puts the pointer on the screen's top-left corner, off every window."""
        self.xdotool("mousemove", "0", "0")

    def clipboard(self, seconds=TOOL_SECONDS):
        """The clipboard's text, or None when nobody offers one within `seconds` (a list
        of tens of megabytes takes a while to cross on a busy machine)."""
        try:
            done = subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                  env=self.env, capture_output=True, timeout=seconds,
                                  stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return None
        if done.returncode != 0:
            return None
        return done.stdout.decode("utf-8", errors="replace")

    def visible_windows(self, pid):
        out = self.tool("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
        return [line for line in out.split() if line.isdigit()]

    def name_of(self, window):
        return self.tool("xdotool", "getwindowname", window, check=False).rstrip("\n")

    def question_open(self, pid):
        return [self.name_of(w) for w in self.visible_windows(pid)
                if self.name_of(w) in QUESTION_TITLES]

    def window_list(self):
        return self.tool("xwininfo", "-root", "-tree", check=False) if shutil.which("xwininfo") else ""


class Program:
    """One run of the program under test."""

    def __init__(self, desktop, app, args, workdir, tag):
        self.desktop = desktop
        self.log_path = os.path.join(workdir, f"{tag}.log")
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([app, *args], env=desktop.env, stdout=self.log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.window = None

    def running(self):
        return self.proc.poll() is None

    def check_running(self):
        if not self.running():
            raise Failure(f"the program ended unexpectedly with status {self.proc.returncode}")

    def main_window(self):
        """The id of the program's visible main window, or None."""
        for window in self.desktop.visible_windows(self.proc.pid):
            if self.desktop.name_of(window) not in QUESTION_TITLES:
                return window
        return None

    def wait_shown(self):
        self.window = poll("the program's window to be shown", self._shown_or_ended,
                           lambda w: w is not None)
        self.check_running()
        return self.window

    def _shown_or_ended(self):
        if not self.running():
            raise Failure(f"the program ended with status {self.proc.returncode} "
                          "before its window was shown")
        return self.main_window()

    def focus(self):
        """Gives the window the keyboard focus (there is no window manager to do it)."""
        self.desktop.xdotool("windowfocus", "--sync", self.window)

    def title(self):
        return self.desktop.name_of(self.window)

    def size(self):
        out = self.desktop.xdotool("getwindowgeometry", self.window)
        found = re.search(r"Geometry:\s*(\d+)x(\d+)", out)
        if not found:
            raise Failure(f"cannot read the window's geometry from {out!r}")
        return int(found.group(1)), int(found.group(2))

    def move_to(self, point):
        self.desktop.xdotool("mousemove", "--window", self.window, str(point[0]), str(point[1]))

    def click(self, point):
        self.desktop.xdotool("mousemove", "--window", self.window, str(point[0]),
                             str(point[1]), "click", "1")

    def wait_title(self, expected, seconds=POLL_SECONDS):
        """Waits until the title is `expected` (a text, or a compiled pattern that must
        match); returns the title."""
        if isinstance(expected, str):
            accept, what = (lambda t: t == expected), f"the title {expected!r}"
        else:
            accept, what = (lambda t: bool(expected.match(t))), f"a title like {expected.pattern!r}"
        return poll(what, self.title, accept, seconds, on_each=self._no_question)

    def _no_question(self):
        open_now = self.desktop.question_open(self.proc.pid)
        if open_now:
            raise Failure(f"a question window opened unexpectedly: {open_now}")

    def word_box_text(self):
        """The word box's text, read through the clipboard: Alt+W moves the focus to
        the word box, Ctrl+A Ctrl+C copies all of it. Key events reach the program in
        order, so once this text is on the clipboard every earlier event has been
        handled."""
        self.desktop.key("alt+w")
        self.desktop.key("ctrl+a", "ctrl+c")
        return self.desktop.clipboard()

    def barrier(self, word):
        """Waits until the program has handled every event sent so far, by copying the
        word box, which must hold `word`."""
        self.desktop.key("alt+w")
        self.desktop.key("ctrl+a", "ctrl+c")
        poll(f"the word box's text {word!r} on the clipboard (Alt+W, Ctrl+A, Ctrl+C)",
             self.desktop.clipboard, lambda text: text == word)

    def wait_ended(self, seconds):
        try:
            return self.proc.wait(seconds)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {seconds:g} s later")

    def stop(self):
        if self.running():
            self.proc.kill()
            self.proc.wait()
        self.log.close()

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()


def expect(what, expected, seen):
    if seen != expected:
        raise Failure(f"{what}: expected {expected!r}, saw {seen!r}")


# --- scenarios --------------------------------------------------------------------

TEA_LIST = "TEA\r\nTAE\r\nETA\r\nEAT\r\nATE\r\nAET"


def search_copy_ready(run):
    """The road of one search, typed by hand."""
    p = run([])
    p.wait_shown()
    p.focus()
    expect("title when idle", APP_TITLE, p.title())
    p.desktop.type("tea")
    p.desktop.key("Return")
    p.wait_title("Done! (6 combinations found)")

    # The outcome stays while the mouse passes over the buttons and the text boxes.
    for point in (START_BUTTON, EXIT_BUTTON, WORD_BOX, RESULT_BOX):
        p.move_to(point)
    p.barrier("tea")
    expect("title after mouse moves over the buttons and text boxes",
           "Done! (6 combinations found)", p.title())

    p.click(COPY_BUTTON)
    p.wait_title("Sent to clipboard")
    text = poll("the six arrangements on the clipboard", p.desktop.clipboard,
                lambda t: t == TEA_LIST)
    expect("clipboard after Send to Clipboard", TEA_LIST, text)

    for point in (START_BUTTON, COPY_BUTTON, EXIT_BUTTON, WORD_BOX, RESULT_BOX):
        p.move_to(point)
    p.barrier("tea")
    expect("title after mouse moves over the buttons and text boxes",
           "Sent to clipboard", p.title())

    p.move_to(LABEL_COMBINATIONS)
    p.wait_title(APP_TITLE)
    p.check_running()


def ready_sources(run):
    """After a finished search, a move over a check box, the window's background or
    the status line brings back the ready look."""
    p = run([])
    p.wait_shown()
    p.focus()
    p.desktop.type("tea")
    for place, point in (("the Real-time check box", CHECK_REAL_TIME),
                         ("the window's background", BACKGROUND),
                         ("the status line", STATUS_LINE)):
        p.desktop.pointer_away()
        p.desktop.key("Return")
        p.wait_title("Done! (6 combinations found)")
        p.move_to(point)
        try:
            p.wait_title(APP_TITLE)
        except Failure as failure:
            raise Failure(f"after a mouse move over {place}: {failure}")
    p.check_running()


def command_line_word(run):
    """A word on the command line is upper-cased and searched before the window shows."""
    # A search of some tenths of a second: the window must not show while it runs.
    p = run(["aaaaaaaaab"])

    def first_sight():
        window = p.main_window()
        return (window, p.desktop.name_of(window)) if window else None

    window, title = poll("the program's window to be shown", first_sight,
                         lambda seen: seen is not None)
    expect("title when the window first shows", "Done! (10 combinations found)", title)
    p.stop()

    p = run(["tea"])
    p.wait_shown()
    expect("title when the window first shows", "Done! (6 combinations found)", p.title())
    p.focus()
    text = poll("the word box's text on the clipboard", p.word_box_text, lambda t: t == "TEA")
    expect("word box", "TEA", text)
    expect("title after reading the word box", "Done! (6 combinations found)", p.title())
    p.click(COPY_BUTTON)
    p.wait_title("Sent to clipboard")
    poll("the six arrangements on the clipboard", p.desktop.clipboard,
         lambda t: t == TEA_LIST)
    p.stop()

    # Several arguments are one word, joined with blanks.
    p = run(["te", "a"])
    p.wait_shown()
    expect("title for the word 'TE A'", "Done! (24 combinations found)", p.title())
    p.focus()
    poll("the word box's text on the clipboard", p.word_box_text, lambda t: t == "TE A")
    p.click(COPY_BUTTON)
    p.wait_title("Sent to clipboard")
    text = poll("24 arrangements on the clipboard", p.desktop.clipboard,
                lambda t: t is not None and t.count("\r\n") == 23)
    lines = text.split("\r\n")
    expect("first line on the clipboard", "TE A", lines[0])
    expect("distinct arrangements of 'TE A'", 24,
           len({line for line in lines if sorted(line) == sorted("TE A")}))


def stop_long_search(run):
    """Stop during a long search ends it as aborted, with the arrangements found."""
    p = run([])
    p.wait_shown()
    p.focus()
    p.desktop.type(LONG_WORD)
    p.desktop.key("alt+l")  # untick "Confirm long process": no question during the run
    p.desktop.key("Return")
    p.wait_title(PROGRESS)
    p.click(START_BUTTON)  # the same button, now Stop
    title = p.wait_title(ABORTED)
    found = int(ABORTED.match(title).group(1))
    p.check_running()
    # The outcome stays until an idle event: moving onto a button and clicking it is
    # none.
    p.barrier(LONG_WORD)
    expect("title once the Stop click and everything before it were handled", title, p.title())

    # The box holds exactly the arrangements found, in order: its first line is the word
    # and its last the found-th ordering. Each is selected and copied from the box.
    p.click(RESULT_BOX)
    p.desktop.key("ctrl+Home", "shift+Down", "ctrl+c")
    poll("the box's first line and its break on the clipboard", p.desktop.clipboard,
         lambda t: t == LONG_WORD + "\r\n")
    p.desktop.key("ctrl+End", "shift+Home", "ctrl+c")
    last = poll("the box's last line on the clipboard", p.desktop.clipboard,
                lambda t: t is not None and len(t) == len(LONG_WORD) and t != LONG_WORD)
    expect("the box's last line after '" + title + "'", nth_arrangement(LONG_WORD, found - 1), last)

    # The run is over: Start searches again.
    p.click(START_BUTTON)
    p.wait_title(PROGRESS)
    p.check_running()


def stats_band(run):
    """Alt+P hides the statistics band by making the window STATS_BAND pixels shorter, and
    brings back the ready look; Alt+P again restores the full height."""
    p = run([])
    p.wait_shown()
    p.focus()
    width, height = p.size()
    p.desktop.type("tea")
    p.desktop.key("Return")
    p.wait_title("Done! (6 combinations found)")

    p.desktop.key("alt+p")
    poll(f"the window size {width}x{height - STATS_BAND} after Alt+P", p.size,
         lambda s: s == (width, height - STATS_BAND))
    p.wait_title(APP_TITLE)

    p.desktop.key("Return")
    p.wait_title("Done! (6 combinations found)")
    p.desktop.key("alt+p")
    poll(f"the window size {width}x{height} after Alt+P again", p.size,
         lambda s: s == (width, height))
    p.wait_title(APP_TITLE)
    p.check_running()


def escape_in_search(run):
    """Esc during a search ends the program at once."""
    p = run([])
    p.wait_shown()
    p.focus()
    p.desktop.type(LONG_WORD)
    p.desktop.key("alt+l")
    p.desktop.key("Return")
    p.wait_title(PROGRESS)
    p.desktop.key("Escape")
    status = p.wait_ended(3)
    expect("exit status after Esc", 0, status)


def large_copy(run):
    """Nine letters keep 362880 lines; Send to Clipboard hands all of them over, and the
    window answers the next mouse move while another program reads them."""
    p = run(["abcdefghi"])
    p.wait_shown()
    p.wait_title("Done! (362880 combinations found)")
    p.click(COPY_BUTTON)
    p.wait_title("Sent to clipboard")
    text = poll("the nine-letter list on the clipboard", p.desktop.clipboard,
                lambda t: t is not None and t.startswith("ABCDEFGHI\r\n"))
    lines = text.split("\r\n")
    expect("lines on the clipboard", 362880, len(lines))
    expect("distinct lines on the clipboard", 362880, len(set(lines)))
    expect("last line on the clipboard", "IHGFEDCBA", lines[-1])
    p.desktop.xdotool("mousemove", "--window", p.window, *map(str, LABEL_COMBINATIONS))
    p.wait_title(APP_TITLE)


SCENARIOS = [search_copy_ready, ready_sources, command_line_word, stop_long_search,
             stats_band, escape_in_search, large_copy]


def run_scenarios(argv, scenarios, needed_files=()):
    """Runs the scenarios that argv names (all when it names none) against the program
    argv[1], each in the same fresh Xvfb with its own programs, and returns the status
    ctest reads: 0 all passed, 1 a failure, 2 bad usage, 77 a tool or file missing."""
    if len(argv) < 2:
        print(f"usage: {os.path.basename(argv[0])} <lettrune program> [scenario...]")
        return 2
    app = os.path.abspath(argv[1])
    chosen = [s for s in scenarios if len(argv) == 2 or s.__name__ in argv[2:]]
    missing = [tool for tool in ("Xvfb", "xdotool", "xclip") if shutil.which(tool) is None]
    missing += [path for path in needed_files if not os.path.exists(path)]
    if missing:
        print(f"SKIP: not installed: {', '.join(missing)}")
        return 77
    if not os.access(app, os.X_OK):
        print(f"FAIL: no program at {app}")
        return 1

    workdir = tempfile.mkdtemp(prefix="lettrune-e2e-")
    atexit.register(shutil.rmtree, workdir, True)
    def stopped_at_exit(process):
        atexit.register(stop, process)
        return process

    xvfb, display = start_xvfb(stopped_at_exit, seconds=POLL_SECONDS)
    if not display.isdigit():
        print(f"FAIL: Xvfb reported no display number: {display!r} (status {xvfb.poll()})")
        return 1
    display = ":" + display
    print(f"Xvfb on display {display}")
    desktop = Desktop(display, workdir)

    failed = []
    started = time.monotonic()
    try:
        for scenario in chosen:
            name = scenario.__name__
            programs = []

            def run(args, programs=programs, name=name):
                desktop.pointer_away()
                program = Program(desktop, app, args, workdir, f"{name}-{len(programs)}")
                programs.append(program)
                return program

            print(f"--- {name}: {scenario.__doc__.splitlines()[0]}")
            begun = time.monotonic()
            try:
                scenario(run)
                print(f"PASS {name} ({time.monotonic() - begun:.1f} s)")
            except Failure as failure:
                failed.append(name)
                print(f"FAIL {name}: {failure}")
                for program in programs:
                    output = program.output().strip()
                    if output:
                        print(f"program output ({' '.join(program.proc.args[1:]) or 'no word'}):")
                        print(output)
                tree = desktop.window_list()
                if tree:
                    print("windows now:")
                    print("\n".join(tree.splitlines()[:40]))
            finally:
                for program in programs:
                    program.stop()
    finally:
        stop(xvfb)

    print(f"{len(chosen) - len(failed)} of {len(chosen)} scenarios passed "
          f"in {time.monotonic() - started:.1f} s")
    if failed:
        print("failed: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(run_scenarios(sys.argv, SCENARIOS))
