#!/usr/bin/env python3
"""The plain reference of lettrune-list's --phrases and --within, from their definitions:
every multiset of the list's words whose letters are exactly the word's, found by trying
every word at every step (a word's letters: upper-cased, accents folded on request by
canonical decomposition, non-letters dropped; entries of the same letters are one word,
spelled as the first in its usual form, else as the first). Slow and obvious, for short
words.

  phrases_reference.py phrases LIST WORD MIN MAXWORDS FOLD [CONTAIN...]
        each phrase with its words sorted, the phrases sorted, one a line
  phrases_reference.py within LIST WORD MIN BLANKS FOLD
        the words within, sorted, one a line
"""
import collections
import sys
import unicodedata


def letters(text, fold):
    out = []
    for c in text.upper():
        if fold:
            decomposed = unicodedata.normalize("NFD", c)
            if unicodedata.category(decomposed[0]).startswith("L"):
                c = decomposed[0]
            elif unicodedata.category(c) == "Mn":
                continue
        if c.isalpha() or unicodedata.category(c) in ("Mn", "Mc"):
            out.append(c)
    return "".join(out)


def usual(spelling):
    """A word's usual form: lower case (ASCII and Latin-1 letters), "I" and its
    contractions with the capital."""
    low = "".join(chr(ord(c) + 32) if "A" <= c <= "Z" or ("\xc0" <= c <= "\xde" and c != "\xd7") else c
                  for c in spelling)
    if low in ("i", "i'm", "i'll", "i'd", "i've"):
        return spelling == "I" + low[1:]
    return spelling == low


def words_of(path, fold):
    seen = {}
    with open(path, encoding="utf-8", errors="replace", newline="\n") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.endswith("\r"):
                line = line[:-1]
            key = letters(line, fold)
            if key and (key not in seen or (not usual(seen[key]) and usual(line))):
                seen[key] = line
    return [(key, spelling) for key, spelling in seen.items()]


def fits(need, have):
    return all(have[c] >= n for c, n in need.items())


def phrases(path, word, minimum, most, fold, contain):
    words = words_of(path, fold)
    left = collections.Counter(letters(word, fold))
    chosen = []
    by_letters = dict(words)
    for text in contain:
        key = letters(text, fold)
        need = collections.Counter(key)
        if not fits(need, left):
            return []
        left -= need
        chosen.append(by_letters.get(key, text))
    usable = [(collections.Counter(k), s) for k, s in words if len(k) >= minimum and fits(collections.Counter(k), left)]
    found = []

    def walk(start, left, chosen, words_left):
        if sum(left.values()) == 0:
            if chosen:
                found.append(" ".join(sorted(chosen)))
            return
        if words_left == 0:
            return
        for at in range(start, len(usable)):
            need, spelling = usable[at]
            if fits(need, left):
                walk(at, left - need, chosen + [spelling], words_left - 1)

    budget = most - len(chosen) if most > 0 else -1
    if most > 0 and budget < 0:
        return []
    walk(0, left, chosen, budget)
    return sorted(found)


def within(path, word, minimum, blanks, fold):
    have = collections.Counter(letters(word, fold))
    out = []
    for key, spelling in words_of(path, fold):
        need = collections.Counter(key)
        excess = sum(max(0, n - have[c]) for c, n in need.items())
        if len(key) >= minimum and excess <= blanks:
            out.append(spelling)
    return sorted(out)


def main():
    command = sys.argv[1]
    if command == "phrases":
        path, word, minimum, most, fold = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), sys.argv[6] == "1"
        lines = phrases(path, word, minimum, most, fold, sys.argv[7:])
    else:
        path, word, minimum, blanks, fold = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), sys.argv[6] == "1"
        lines = within(path, word, minimum, blanks, fold)
    sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8", "surrogateescape"))


main()
