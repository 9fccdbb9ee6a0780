#!/usr/bin/env python3
"""Takes the screenshots of docs/finding.md on a fresh Xvfb: the find strip with a
pattern and its note (find-bar.png), and the progress window of a save under way
(save-progress.png).

Usage: docs/screenshots/take_finding_screenshots.py <lettrune program> <output folder>
Needs Xvfb, xdotool, xclip and ImageMagick's import.
"""

import atexit
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from e2e_window import RESULT_BOX, Desktop, Program, XServer, poll  # noqa: E402


def main(app, out):
    workdir = tempfile.mkdtemp(prefix="lettrune-shots-")
    atexit.register(shutil.rmtree, workdir, True)
    server = XServer(workdir)
    server.start()
    desktop = Desktop(server.display, workdir)
    try:
        p = Program(desktop, app, [], workdir, "find")
        p.wait_shown()
        p.focus()
        desktop.type("staple")
        desktop.key("Return")
        p.wait_title("Done! (720 combinations found)")
        p.click(RESULT_BOX)
        desktop.key("ctrl+f")
        desktop.type("p*s")
        desktop.key("Return", "Return")
        desktop.pointer_away()
        desktop.tool("import", "-window", p.window, os.path.join(out, "find-bar.png"))
        p.stop()

        p = Program(desktop, app, [], workdir, "save")
        p.wait_shown()
        p.focus()
        desktop.type("abcdefghijkl")
        desktop.key("alt+l", "Return")
        p.wait_title("Done! (479001600 combinations found)", 60)
        p.click(RESULT_BOX)
        desktop.key("ctrl+s")
        dialog = poll("the file dialog", lambda: [w for w in desktop.visible_windows(p.proc.pid)
                                                  if desktop.name_of(w) == "Save list as"], bool)
        desktop.xdotool("windowfocus", "--sync", dialog[0])
        desktop.key("ctrl+a")
        desktop.type(os.path.join(workdir, "twelve.txt"))
        desktop.key("Return")
        started = time.monotonic()
        progress = poll("the progress window", lambda: [w for w in desktop.visible_windows(p.proc.pid)
                                                        if desktop.name_of(w) == "Save list"], bool)
        poll("a second of progress", lambda: time.monotonic(), lambda now: now - started > 1.5)
        desktop.tool("import", "-window", progress[0], os.path.join(out, "save-progress.png"))
        p.stop()
    finally:
        server.stop()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
