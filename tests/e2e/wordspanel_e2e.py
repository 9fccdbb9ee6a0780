#!/usr/bin/env python3
"""The Words panel end to end: real keys on Xvfb, read back through AT-SPI.

Starts its own Xvfb, session bus and accessibility bus (as accessibility_e2e.py does).

dormitory: writes a small word list and the settings that remember it as the panel's
list, runs 'lettrune dormitory' and then, through the real keys only (xdotool):

  Ctrl+F, Tab, Space     the find strip's Words opens the panel, a window of its own,
                         to AT-SPI too: a window (role frame, window or dialog) among
                         the application's, named "Words in DORMITORY" as it is titled;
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

billions: 'williamshakespeare' searched and stopped, and Words on the default list
(/usr/share/dict/words, minimum length 1): 6,075,229,536 phrases, whose view holds a
million of them. A screen reader's walk of the panel's whole tree, as its review
does, visits a bounded number of nodes: the panel's controls, the words within and the
phrases in view, never the million rows; each phrase cell holds the word's letters.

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


def panel_window(reader, name):
    """The application's window named `name` (the panel, a window of its own), or None."""
    app = reader.application()
    if app is None:
        return None
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.name == name:
            return child
    return None


def bounded_walk(root, limit):
    """The nodes of root's subtree in the order a screen reader's review visits them
    (depth first), or None as soon as the subtree holds more than `limit` nodes: the
    child counts tell that before the rest are visited."""
    nodes, stack = [], [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        nodes.append(node)
        count = node.childCount
        if len(nodes) + len(stack) + count > limit:
            return None
        stack.extend(node.getChildAtIndex(index) for index in reversed(range(count)))
    return nodes


def find_bounded(root, accept, limit):
    """The first node of root's subtree (depth first) that accept() takes, visiting at
    most `limit` nodes; None if none of those."""
    stack = [root]
    visited = 0
    while stack and visited < limit:
        node = stack.pop()
        if node is None:
            continue
        visited += 1
        if accept(node):
            return node
        count = min(node.childCount, limit - visited - len(stack))
        stack.extend(node.getChildAtIndex(index) for index in reversed(range(max(count, 0))))
    return None


def window_role(pyatspi, node):
    return node.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)


def dormitory(pyatspi, program, env, processes, workdir):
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
    node = poll("the panel among the application's windows in the accessible tree",
                lambda: panel_window(reader, "Words in DORMITORY"), lambda node: node is not None, 10)
    if not window_role(pyatspi, node):
        raise Failure(f"the panel's role is {node.getRoleName()!r}, not a window's")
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


def billions(pyatspi, program, env, processes, workdir):
    if not os.path.exists("/usr/share/dict/words"):
        raise Failure("no /usr/share/dict/words (the wamerican package)")
    word = "williamshakespeare"
    app_env = dict(env)
    app_env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=os.path.join(workdir, "empty-config"), HOME=workdir)
    log = open(os.path.join(workdir, "billions.log"), "wb")
    proc = processes.add(subprocess.Popen([program], env=app_env, stdout=log, stderr=subprocess.STDOUT,
                                          stdin=subprocess.DEVNULL))
    log.close()
    reader = Reader(pyatspi, proc.pid)
    keys = Keys(env)
    poll("the program on the accessibility bus", reader.result_box, lambda node: node is not None, 30)
    keys.focus(poll("the main window", lambda: keys.windows(proc.pid), lambda ws: len(ws) == 1, 10)[0])
    keys.type(word)
    keys.key("alt+l", "Return")  # no long-process question: the search is stopped at once
    poll("the search under way", lambda: label(reader, pyatspi, lambda n: "% done" in n),
         lambda node: node is not None, 20)
    keys.key("alt+s")
    poll("the search stopped", lambda: label(reader, pyatspi, lambda n: n.startswith("Aborted!")),
         lambda node: node is not None, 20)
    reader.result_box().queryComponent().grabFocus()
    keys.key("ctrl+f")
    keys.key("Tab", "space")

    name = f"Words in {word.upper()}"
    panel = poll(f"the panel, a window named {name!r}", lambda: panel_window(reader, name),
                 lambda node: node is not None, 20)
    if not window_role(pyatspi, panel):
        raise Failure(f"the panel's role is {panel.getRoleName()!r}, not a window's")
    label_role = pyatspi.ROLE_LABEL
    counted = re.compile(r"(\d+) phrases")
    count = poll("the phrases counted", lambda: find_bounded(
        panel, lambda n: n.getRole() == label_role and counted.fullmatch(n.name) is not None, 20000),
        lambda node: node is not None, 120)
    phrases = int(counted.fullmatch(count.name).group(1))
    if phrases < 10 ** 9:
        raise Failure(f"{phrases} phrases of {word}, not billions")
    within = find_bounded(panel, lambda n: n.getRole() == label_role and re.fullmatch(r"\d+ words", n.name), 20000)
    keys.focus(poll("the panel's window", lambda: window_named(keys, proc.pid, lambda n: n == name), bool, 10)[0])
    keys.key("alt+p")  # the phrases in sight
    if within is None:
        raise Failure("no count of the words within")
    words_within = int(within.name.split()[0])

    # The panel's controls, the words within (a list of the word list's entries) and the
    # phrases in view: a bound that no count of phrases moves.
    limit = words_within + 600
    started = time.monotonic()
    nodes = bounded_walk(panel, limit)
    seconds = time.monotonic() - started
    if nodes is None:
        raise Failure(f"a walk of the panel's tree passes {limit} nodes")
    table_role = pyatspi.ROLE_TABLE
    tables = [node for node in nodes if node.getRole() == table_role and node.name == "Phrases"]
    if len(tables) != 1:
        raise Failure(f"{len(tables)} tables named 'Phrases' in the panel's tree")
    cells = [tables[0].getChildAtIndex(index) for index in range(tables[0].childCount)]
    letters = sorted(word.upper())
    if not cells or any(sorted(c for c in cell.name.upper() if c.isalpha()) != letters for cell in cells):
        raise Failure(f"the phrases in view are not phrases of {word}: {[cell.name for cell in cells][:5]!r}")
    print(f"billions: {phrases} phrases; the panel's walk visited {len(nodes)} nodes in {seconds:.2f} s, "
          f"{len(cells)} phrases in view", flush=True)
    processes.stop(proc)


def main():
    reading = desktop_for_reading(__doc__, "lettrune-panel-")
    if not isinstance(reading, Reading):
        return reading
    pyatspi, program, env, processes, workdir = (reading.pyatspi, reading.program, reading.env, reading.processes,
                                                 reading.workdir)
    failed = 0
    for run in (dormitory, billions):
        started = time.monotonic()
        try:
            run(pyatspi, program, env, processes, workdir)
            print(f"PASS: wordspanel {run.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
        except Failure as failure:
            failed += 1
            print(f"FAIL: wordspanel {run.__name__}: {failure}", flush=True)
    processes.stop_all()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
