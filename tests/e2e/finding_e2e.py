#!/usr/bin/env python3
"""Going to a line, finding and saving, end to end in a real X server.

Runs the program on its own Xvfb (no window manager) and drives it only through real
keys and X tools, as e2e_window.py does (its helpers are shared): xdotool types and
presses keys, xclip reads what the result box copies.

  go_to_and_find   thirteen distinct letters, searched to the end: Ctrl+G and
                   "3,000,000,001" put the caret on line 3,000,000,001; Ctrl+F with an
                   arrangement selects its line; a pattern selects the next line that
                   matches it, after the caret
  pick_a_word      STAPLE: Words in the find strip lists its anagrams from
                   /usr/share/dict/words; choosing the second selects its line
  save_ten_letters ten letters: Send to Clipboard, then Ctrl+S in the result box, the
                   path typed into Qt's own file dialog; the file is the clipboard's
                   text plus a final CR LF, byte for byte

Usage: finding_e2e.py <path to the lettrune program>
Exit status 0 when every scenario passes, 1 when one fails, 77 when a tool or the word
list is missing.
"""

import atexit
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_window import (COPY_BUTTON, RESULT_BOX, expect, nth_arrangement, poll,  # noqa: E402
                        run_scenarios)

THIRTEEN = "ABCDEFGHIJKLM"
DONE = re.compile(r"^Done! \((\d+) combinations found\)$")
WORD_LIST = "/usr/share/dict/words"
MARKER = "nothing copied yet"


def copied(p, keys, what, accept=lambda t: t is not None):
    """Presses `keys` in the result box, then Ctrl+C, and returns the clipboard's text.
    A marker goes on the clipboard first, so an old copy is never taken for the new one
    (the xclip that holds it ends when the program takes the clipboard)."""
    holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=p.desktop.env,
                              stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    holder.communicate(MARKER.encode(), timeout=5)
    poll("the marker on the clipboard", p.desktop.clipboard, lambda t: t == MARKER)
    p.desktop.key(*keys, "ctrl+c")
    return poll(what, p.desktop.clipboard, lambda t: t not in (None, "", MARKER) and accept(t))


def rank(letters, line):
    """The line (from 0) of an arrangement of distinct letters, in the order of the word's
    own letters: the inverse of nth_arrangement."""
    rest = list(letters)
    k = 0
    for c in line:
        index = rest.index(c)
        k += index * math.factorial(len(rest) - 1)
        rest.pop(index)
    return k


def search(p, word, lines, seconds=120):
    p.wait_shown()
    p.focus()
    p.desktop.type(word)
    p.desktop.key("alt+l")  # untick "Confirm long process": no question during the run
    p.desktop.key("Return")
    p.wait_title(f"Done! ({lines} combinations found)", seconds)
    p.click(RESULT_BOX)


def go_to_and_find(run):
    """Ctrl+G to line 3,000,000,001 of thirteen letters; Ctrl+F an arrangement, a pattern."""
    p = run([])
    search(p, THIRTEEN, 6227020800)

    p.desktop.key("ctrl+g")
    p.desktop.type("3,000,000,001")
    p.desktop.key("Return")
    line = copied(p, ["shift+End"], "line 3,000,000,001 from the caret")
    expect("line 3,000,000,001", nth_arrangement(THIRTEEN, 3000000000), line)

    target = nth_arrangement(THIRTEEN, 4321098765)
    p.desktop.key("ctrl+f")
    p.desktop.type(target.lower())
    p.desktop.key("Return", "Escape")
    expect("the arrangement's line, selected", target, copied(p, [], "the selected match"))
    following = copied(p, ["Down", "Home", "shift+End"], "the line after the match")
    expect("the line after the arrangement's", nth_arrangement(THIRTEEN, 4321098766), following)

    # The first line from the caret (now at the start of line 4,321,098,767) that begins
    # as the target and ends in another of its letters, found by a scan here.
    pattern = target[:6] + "*" + target[8]
    p.desktop.key("Home", "ctrl+f", "ctrl+a")
    p.desktop.type(pattern.lower())
    p.desktop.key("Return", "Escape")
    found = copied(p, [], "the pattern's match")
    expected = next(k for k in range(4321098766, 4321098766 + 5040)
                    if re.fullmatch(pattern.replace("*", ".*"), nth_arrangement(THIRTEEN, k)))
    expect(f"the first line from the caret matching {pattern}", nth_arrangement(THIRTEEN, expected), found)


def pick_a_word(run):
    """Words lists STAPLE's anagrams; choosing one selects its line."""
    p = run([])
    search(p, "staple", 720)
    words = ("PALEST", "PASTEL", "PETALS", "PLATES", "PLEATS", "STAPLE")
    in_line_order = sorted(words, key=lambda w: rank("STAPLE", w))
    # The list opens with its first word chosen. A Down pressed before the list holds the
    # keyboard (it is mapped a moment before it grabs it) moves nothing, and Return then
    # takes that first word: on a loaded machine the list is opened again, at most thrice.
    for _ in range(3):
        p.desktop.key("ctrl+f")
        p.desktop.key("Tab", "space")   # Tab from the pattern reaches Words
        poll("the list of words, a window of its own", lambda: len(p.desktop.visible_windows(p.proc.pid)),
             lambda count: count == 2)
        p.desktop.key("Down", "Return", "Escape")
        word = copied(p, [], "the chosen word's line")
        if word != in_line_order[0]:
            break
    expect("the second word in line order", in_line_order[1], word)


def save_ten_letters(run):
    """Ctrl+S through Qt's file dialog writes the clipboard's text plus CR LF."""
    folder = tempfile.mkdtemp(prefix="lettrune-save-")
    atexit.register(shutil.rmtree, folder, True)
    path = os.path.join(folder, "ten.txt")
    p = run([])
    search(p, "abcdefghij", 3628800)
    p.click(COPY_BUTTON)
    p.wait_title("Sent to clipboard")
    text = poll("the ten-letter list on the clipboard", lambda: p.desktop.clipboard(seconds=60),
                lambda t: t is not None and t.startswith("ABCDEFGHIJ\r\n") and t.endswith("JIHGFEDCBA"),
                seconds=120)
    p.click(RESULT_BOX)
    p.desktop.key("ctrl+s")
    dialog = poll("Qt's file dialog", lambda: [w for w in p.desktop.visible_windows(p.proc.pid)
                                               if p.desktop.name_of(w) == "Save list as"], bool)
    p.desktop.xdotool("windowfocus", "--sync", dialog[0])
    p.desktop.key("ctrl+a")
    p.desktop.type(path)
    p.desktop.key("Return")
    poll("the saved file", lambda: os.path.getsize(path) if os.path.exists(path) else -1,
         lambda size: size == len(text.encode("utf-8")) + 2, seconds=60)
    with open(path, "rb") as f:
        saved = f.read()
    expect("the saved file's bytes", True, saved == text.encode("utf-8") + b"\r\n")
    expect("files in the folder", ["ten.txt"], sorted(os.listdir(folder)))


SCENARIOS = [go_to_and_find, pick_a_word, save_ten_letters]


if __name__ == "__main__":
    sys.exit(run_scenarios(sys.argv, SCENARIOS, needed_files=[WORD_LIST]))
