"""How a Python tray end-to-end test runs around its scenario.

run(app, tools, scenario) answers 77 (skipped) when a tool is not installed and 1 when
`app` is no program; otherwise it calls scenario(work, register) with a scratch folder
and a function that takes each process the scenario starts. A scenario fails by
raising Failure (check() does) or a GLib error; run() then prints why and the tail of
every *.log file in the folder, and answers 1. Whatever happens, every registered
process is stopped, the last first, and the folder goes.
"""

import os
import shutil
import sys
import tempfile

from xserver import stop

try:
    from gi.repository import GLib
    FAILURES = (GLib.Error,)
except ImportError:
    FAILURES = ()


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def run(app, tools, scenario):
    for tool in tools:
        if not (shutil.which(tool) or os.access(tool, os.X_OK)):
            print(f"SKIP: {tool} is not installed")
            return 77
    if not os.access(app, os.X_OK):
        print(f"FAIL: no program at {app}")
        return 1
    work = tempfile.mkdtemp()
    processes = []

    def register(process):
        processes.append(process)
        return process

    try:
        scenario(work, register)
        return 0
    except (Failure,) + FAILURES as failure:
        print(f"FAIL: {failure}")
        for name in sorted(os.listdir(work)):
            if name.endswith(".log"):
                with open(os.path.join(work, name), errors="replace") as text:
                    print(f"{name}:\n{text.read()[-3000:]}")
        return 1
    finally:
        for process in reversed(processes):
            stop(process)
        shutil.rmtree(work, ignore_errors=True)
        sys.stdout.flush()
