#!/usr/bin/env python3
"""Send to Clipboard beside a stored buffer, as another program receives them.

Lettrune searches ten letters (3,628,800 lines, 43.5 MB as text) in its own Xvfb and
puts the list on the clipboard with Send to Clipboard; it makes the text only when a
program asks for it, from the computed list, every time. The peers hold the very same
text in memory and offer it as the primary selection: clipboard_peer, a Qt program
that hands it over through the same Qt clipboard code, and xclip. Another program
(xclip -o) reads them in turn; the medians and the ratios are printed with the load.

  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON -DLETTRUNE_TESTS=OFF
  cmake --build build-bench --target lettrune clipboard_peer -j2
  python3 bench/window/clipboard_side_by_side.py build-bench [REPS]      (default 7)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from e2e_window import COPY_BUTTON, Desktop, Program, XServer  # noqa: E402

WORD = "abcdefghij"
LINES = 3628800


def timed_read(desktop, selection, path):
    started = time.monotonic()
    with open(path, "wb") as out:
        subprocess.run(["xclip", "-selection", selection, "-o"], env=desktop.env, stdout=out, check=True, timeout=120)
    return time.monotonic() - started


def main(argv):
    build = os.path.abspath(argv[1])
    app = os.path.join(build, "lettrune")
    reps = int(argv[2]) if len(argv) > 2 else 7
    workdir = tempfile.mkdtemp(prefix="lettrune-clipboard-")
    server = XServer(workdir)
    server.start()
    desktop = Desktop(server.display, workdir)
    program = Program(desktop, app, [WORD], workdir, "lettrune")
    program.wait_shown()
    program.wait_title(f"Done! ({LINES} combinations found)", seconds=60)
    program.click(COPY_BUTTON)
    program.wait_title("Sent to clipboard")

    ours_path = os.path.join(workdir, "ours.txt")
    peer_path = os.path.join(workdir, "peer.txt")
    timed_read(desktop, "clipboard", ours_path)
    size = os.path.getsize(ours_path)
    if size != LINES * 12 - 2:
        raise SystemExit(f"the clipboard held {size} bytes, not {LINES * 12 - 2}")
    stored_path = os.path.join(workdir, "stored.txt")
    os.rename(ours_path, stored_path)

    def offered_by(command):
        """Starts a peer on the primary selection; its reads must give the same text."""
        peer = subprocess.Popen(command, env=desktop.env, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        if command[0].endswith("clipboard_peer"):
            peer.stdout.readline()   # "ready"
        else:
            peer.wait(30)            # xclip forks a server that holds the text, and returns
        timed_read(desktop, "primary", peer_path)
        if open(peer_path, "rb").read() != open(stored_path, "rb").read():
            raise SystemExit(f"{command[0]} offered another text")
        return peer

    load_before = open("/proc/loadavg").read().split()[:3]
    times = {"Send to Clipboard (made on request)": [], "clipboard_peer (Qt, stored)": [], "xclip (stored)": []}
    qt_peer = offered_by([os.path.join(build, "bench", "clipboard_peer"), stored_path])
    for _ in range(reps):
        times["Send to Clipboard (made on request)"].append(timed_read(desktop, "clipboard", ours_path))
        times["clipboard_peer (Qt, stored)"].append(timed_read(desktop, "primary", peer_path))
    qt_peer.terminate()
    qt_peer.wait(10)
    offered_by(["xclip", "-selection", "primary", "-i", stored_path])
    for _ in range(reps):
        times["xclip (stored)"].append(timed_read(desktop, "primary", peer_path))
    load_after = open("/proc/loadavg").read().split()[:3]
    program.stop()
    subprocess.run(["pkill", "-f", f"xclip -selection primary -i {stored_path}"], check=False)

    print(f"load before: {' '.join(load_before)}; after: {' '.join(load_after)}")
    print(f"{size} bytes read by xclip -o, medians of {reps} reads each")
    ours = statistics.median(times["Send to Clipboard (made on request)"])
    for name, values in times.items():
        median = statistics.median(values)
        print(f"| {name} | {median * 1000:.0f} ms | {ours / median:.2f}x |")


if __name__ == "__main__":
    main(sys.argv)
