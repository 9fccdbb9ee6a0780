#!/usr/bin/env python3
"""The plain reference of lettrune-list's list, from its definition: every ordering of
the word's positions in lexicographic order, kept when equal characters keep their
positions in increasing order (so each distinct arrangement comes once, in the order the
search finds it). Slow and obvious, for short words.

  reference.py lines WORD SEPARATOR [FIRST COUNT [PATTERN]]
                                                    the lines (UTF-8), FIRST from 1; with
                                                    PATTERN those of the slice that match
  reference.py nth-distinct LETTERS K               line K (from 1) of distinct letters,
                                                    by the factorial number system
  reference.py sample WORD K SEED [shuffle]         K lines drawn by the seeded draw:
                                                    SplitMix64, rejection below a bound,
                                                    Floyd's sample, Fisher-Yates shuffle
  reference.py sample-of FILE K SEED [shuffle]      the same draw from the lines of FILE
                                                    (other answers: words within, phrases)
  reference.py lines-at WORD SEPARATOR FIRST COUNT [PATTERN]
                                                    as lines, for lists too long to walk:
                                                    each line counted out from its number
A character is a code point (a surrogate pair is one), as Python's strings hold them.
"""
import itertools
import math
import re
import sys


def kept_lines(word):
    for order in itertools.permutations(range(len(word))):
        seen = {}
        kept = True
        for position in order:
            character = word[position]
            if seen.get(character, -1) > position:
                kept = False
                break
            seen[character] = position
        if kept:
            yield "".join(word[p] for p in order)


def multinomial(counts):
    result = math.factorial(sum(counts.values()))
    for count in counts.values():
        result //= math.factorial(count)
    return result


def line_at(word, k):
    """Line k (from 0) of the kept orderings: at each place the choices are, for each
    character left, its smallest unused position, in increasing order; a choice covers
    as many lines as the orderings of what is left."""
    used = [False] * len(word)
    counts = {}
    for character in word:
        counts[character] = counts.get(character, 0) + 1
    out = []
    for _ in range(len(word)):
        seen = set()
        for position, character in enumerate(word):
            if used[position] or character in seen:
                continue
            seen.add(character)
            counts[character] -= 1
            covered = multinomial(counts)
            if k < covered:
                used[position] = True
                out.append(character)
                break
            counts[character] += 1
            k -= covered
    return "".join(out)


def nth_distinct(letters, k):
    rest = list(letters)
    k -= 1
    out = []
    for left in range(len(rest), 0, -1):
        block = math.factorial(left - 1)
        out.append(rest.pop(k // block))
        k %= block
    return "".join(out)


MASK = (1 << 64) - 1


class SplitMix64:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, bound):
        bits = bound.bit_length()
        words = (bits + 63) // 64
        top = bits - 64 * (words - 1)
        while True:
            drawn = self.next() & ((1 << top) - 1)
            for _ in range(words - 1):
                drawn = (drawn << 64) | self.next()
            if drawn < bound:
                return drawn


def sample(lines, count, random, shuffle):
    if lines <= count:
        chosen = list(range(lines))
    else:
        taken = set()
        for j in range(lines - count, lines):
            drawn = random.below(j + 1)
            taken.add(j if drawn in taken else drawn)
        chosen = sorted(taken)
    if shuffle:
        for i in range(len(chosen), 1, -1):
            j = random.below(i)
            chosen[i - 1], chosen[j] = chosen[j], chosen[i - 1]
    return chosen


def main():
    # Arguments as code points: a character past U+FFFF is one.
    command = sys.argv[1]
    if command == "lines":
        word = sys.argv[2]
        separator = sys.argv[3].encode().decode("unicode_escape")
        first = int(sys.argv[4]) if len(sys.argv) > 4 else 1
        count = int(sys.argv[5]) if len(sys.argv) > 5 and sys.argv[5] else None
        pattern = None
        if len(sys.argv) > 6:
            parts = [".*" if c == "*" else "." if c == "?" else re.escape(c) for c in sys.argv[6]]
            pattern = re.compile("".join(parts), re.DOTALL)
        out = sys.stdout.buffer
        for number, line in enumerate(kept_lines(word), start=1):
            if number < first:
                continue
            if count is not None and number >= first + count:
                break
            if pattern is None or pattern.fullmatch(line):
                out.write((line + separator).encode("utf-8"))
    elif command == "sample":
        lines = list(kept_lines(sys.argv[2]))
        random = SplitMix64(int(sys.argv[4]))
        for number in sample(len(lines), int(sys.argv[3]), random, len(sys.argv) > 5):
            sys.stdout.buffer.write((lines[number] + "\n").encode("utf-8"))
    elif command == "sample-of":
        with open(sys.argv[2], "rb") as given:
            lines = given.read().splitlines(keepends=True)
        random = SplitMix64(int(sys.argv[4]))
        for number in sample(len(lines), int(sys.argv[3]), random, len(sys.argv) > 5):
            sys.stdout.buffer.write(lines[number])
    elif command == "lines-at":
        word = sys.argv[2]
        separator = sys.argv[3].encode().decode("unicode_escape")
        first, count = int(sys.argv[4]), int(sys.argv[5])
        pattern = None
        if len(sys.argv) > 6:
            parts = [".*" if c == "*" else "." if c == "?" else re.escape(c) for c in sys.argv[6]]
            pattern = re.compile("".join(parts), re.DOTALL)
        total = multinomial({c: word.count(c) for c in set(word)})
        out = sys.stdout.buffer
        for number in range(first, min(first + count, total + 1)):
            line = line_at(word, number - 1)
            if pattern is None or pattern.fullmatch(line):
                out.write((line + separator).encode("utf-8"))
    elif command == "nth-distinct":
        sys.stdout.write(nth_distinct(sys.argv[2], int(sys.argv[3])))


main()
