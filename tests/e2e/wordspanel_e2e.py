#!/usr/bin/env python3
"""The Words panel end to end: real keys on Xvfb, read back through AT-SPI.

Starts its own Xvfb, session bus and accessibility bus (as accessibility_e2e.py does),
writes a small word list and the settings that remember it as the panel's list, runs
'lettrune dormitory' and then, through the real keys only (xdotool):

  Ctrl+F, Tab, Space     the find strip's Words opens the panel, a window of its own;
                         its Phrases view's count ("N phrases") is in the accessible
                         tree and equals the plain reference's number of phrases
                         (tests/cli/phrases_reference.py), and the three views are tabs
                         named "Whole words", "Words within" and "Phrases"
  Alt+P, Ctrl+G, 5       phrase 5 is selected: the note reads "Phrase 5: ..."
  Ctrl+F, *room*, Enter  the next phrase holding ROOM is selected and named in the note
  Ctrl+S, a path         Qt's file dialog saves the phrase list: one phrase a line, CR LF
                         after each; as sets (each phrase's words sorted) the file equals
                         the reference, its line 5 is the note's phrase 5, and the found
                         phrase is the first line after line 5 that holds ROOM

Usage: wordspanel_e2e.py <path to the lettrune program>
Exit status 0 when it passes, 1 when it fails, 77 when a tool or pyatspi is missing.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility_e2e import Failure, Keys, Reader, Reading, desktop_for_reading, poll  # noqa: E402

WORD = "dormitory"
WORDS = ["dirty", "room", "dormitory", "moor", "rot", "dim", "tory", "to", "roomy", "dirt", "my", "i",
         "or", "it", "mid", "try", "dry", "rim", "tiro", "yo", "riot", "mot", "id", "doormat", "rooms"]
REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli", "phrases_reference.py")


def window_named(keys, pid, accept):
    return [w for w in keys.windows(pid) if accept(keys.name_of(w))]


def label(reader, pyatspi, accept):
    role = pyatspi.ROLE_LABEL
    return reader.find(lambda node: node.getRole() == role and accept(node.name))


def scenario(pyatspi, program, env, processes, workdir):
    word_list = os.path.join(workdir, "words")
    with open(word_list, "w", encoding="utf-8") as f:
        f.write("".join(w + "\n" for w in WORDS))
    config = os.path.join(workdir, "config")
    os.makedirs(os.path.join(config, "Lettrune"))
    with open(os.path.join(config, "Lettrune", "lettrune.conf"), "w", encoding="utf-8") as f:
        f.write(f"[words]\nwordList={word_list}\n")
    reference = subprocess.run([sys.executable, REFERENCE, "phrases", word_list, WORD, "1", "0", "0"],
                               capture_output=True, check=True, text=True).stdout.splitlines()

    app_env = dict(env)
    app_env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=config,
                   HOME=workdir)
    log = open(os.path.join(workdir, "panel.log"), "wb")
    proc = processes.add(subprocess.Popen([program, WORD], env=app_env, stdout=log, stderr=subprocess.STDOUT,
                                          stdin=subprocess.DEVNULL))
    log.close()
    reader = Reader(pyatspi, proc.pid)
    keys = Keys(env)
    poll("the search's end", lambda: label(reader, pyatspi, lambda n: n.startswith("Done!")),
         lambda node: node is not None, 60)
    main = poll("the main window", lambda: keys.windows(proc.pid), lambda ws: len(ws) == 1, 10)[0]
    keys.focus(main)
    box = poll("the result box", reader.result_box, lambda node: node is not None, 10)
    box.queryComponent().grabFocus()

    # Words, from the find strip, through the keys.
    keys.key("ctrl+f")
    keys.key("Tab", "space")
    panel = poll("the Words panel, a window of its own",
                 lambda: window_named(keys, proc.pid, lambda n: n.startswith("Words in")), bool, 10)[0]
    count_text = f"{len(reference)} phrases"
    poll(f"the count {count_text!r} in the accessible tree",
         lambda: label(reader, pyatspi, lambda n: n == count_text), lambda node: node is not None, 30)
    tab_role = pyatspi.ROLE_PAGE_TAB
    for name in ("Whole words", "Words within", "Phrases"):
        poll(f"the tab {name!r}", lambda: reader.find(lambda n: n.getRole() == tab_role and n.name == name),
             lambda node: node is not None, 10)

    keys.focus(panel)
    keys.key("alt+p", "ctrl+g")
    keys.type("5")
    keys.key("Return")
    fifth = poll("the note on phrase 5", lambda: label(reader, pyatspi, lambda n: n.startswith("Phrase 5: ")),
                 lambda node: node is not None, 10).name[len("Phrase 5: "):]

    keys.key("ctrl+f")
    keys.type("*room*")
    keys.key("Return")
    found_note = poll("the note on the phrase found",
                      lambda: label(reader, pyatspi, lambda n: re.fullmatch(r"Phrase \d+: .*", n) is not None
                                    and not n.startswith("Phrase 5: ")), lambda node: node is not None, 20).name
    found_number, found = re.fullmatch(r"Phrase (\d+): (.*)", found_note).groups()

    path = os.path.join(workdir, "phrases.txt")
    keys.key("ctrl+s")
    dialog = poll("Qt's file dialog", lambda: window_named(keys, proc.pid, lambda n: n == "Save phrases as"), bool, 20)
    keys.focus(dialog[0])
    keys.key("ctrl+a")
    keys.type(path)
    keys.key("Return")
    poll("the saved file", lambda: os.path.exists(path) and open(path, "rb").read().endswith(b"\r\n"), bool, 20)
    poll("the save's end", lambda: label(reader, pyatspi, lambda n: n.startswith("Saved ")),
         lambda node: node is not None, 20)
    with open(path, "rb") as f:
        saved = f.read().decode("utf-8")
    lines = saved.split("\r\n")
    if lines[-1] != "":
        raise Failure("the file does not end with CR LF")
    lines = lines[:-1]
    as_sets = sorted(" ".join(sorted(line.split(" "))) for line in lines)
    if as_sets != reference:
        raise Failure(f"the saved phrases differ from the reference: {len(lines)} lines, {len(reference)} expected")
    if lines[4] != fifth:
        raise Failure(f"phrase 5 in the note {fifth!r}, in the file {lines[4]!r}")
    first_after = next(k for k in range(5, len(lines)) if "ROOM" in lines[k].upper())
    if (int(found_number), found) != (first_after + 1, lines[first_after]):
        raise Failure(f"found phrase {found_number} {found!r}; expected {first_after + 1} {lines[first_after]!r}")
    print(f"wordspanel: {len(lines)} phrases, phrase 5 {fifth!r}, found {found_number} {found!r}", flush=True)
    processes.stop(proc)


def main():
    reading = desktop_for_reading(__doc__, "lettrune-panel-")
    if not isinstance(reading, Reading):
        return reading
    pyatspi, program, env, processes, workdir = (reading.pyatspi, reading.program, reading.env, reading.processes,
                                                 reading.workdir)
    started = time.monotonic()
    try:
        scenario(pyatspi, program, env, processes, workdir)
    except Failure as failure:
        print(f"FAIL: wordspanel: {failure}", flush=True)
        return 1
    finally:
        processes.stop_all()
    print(f"PASS: wordspanel ({time.monotonic() - started:.1f} s)", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
