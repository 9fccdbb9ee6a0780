"""The X server a Python end-to-end test runs the program in: an Xvfb of its own.

start_xvfb() starts it on a display it picks itself (-displayfd) and with -noreset, so
that it does not reset whenever its last client leaves; it hands the process to the
caller's `register` before waiting for the display, so the caller stops it whatever
happens. read_line() reads the one line a starting server writes (Xvfb its display,
dbus-daemon its address) without waiting for ever, and stop() ends a process the test
started.
"""

import os
import select
import subprocess
import time


def read_line(fd, seconds):
    """One line from a pipe that a starting server writes, within `seconds`."""
    text = b""
    deadline = time.monotonic() + seconds
    while not text.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(deadline - time.monotonic(), 0))
        if not ready:
            break
        chunk = os.read(fd, 256)
        if not chunk:
            break
        text += chunk
    return text.decode(errors="replace").strip()


def start_xvfb(register, size="1024x768", seconds=10):
    """Starts Xvfb; returns (process, display number as text, empty if none came)."""
    read_end, write_end = os.pipe()
    xvfb = register(subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL))
    os.close(write_end)
    display = read_line(read_end, seconds)
    os.close(read_end)
    return xvfb, display


def stop(process):
    """Terminates the process, or kills it after 5 s; terminated, Xvfb takes its lock and
    socket away."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
