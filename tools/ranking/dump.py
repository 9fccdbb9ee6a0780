#!/usr/bin/env python3
"""What the reference score makes of a word, line by line, for comparing with
dumpscore (the C++ score) on the same input.

    dump.py [--no-related] [--phrases N] [--grammar] [--scowl DIR] [--wordnet DIR] WORD LIST

For each class of the list whose letters fit WORD, in the order the list first
spells each class, one line:

    LETTERS <tab> spelling <tab> cost <tab> form

(the class's letters, the spelling it is read as, its word cost, its form in
the phrase summary); then, with --phrases N, the first N phrases, ties in the
program's list order and every tie at the N-th cost included:

    = cost <tab> spelling spelling ...

(the words in the program's class order). --grammar first writes the
grammar's forms on one line, then each factor's reachable states in order,
one a line:

    factor part,part,... weighed-term bare state-after-each-form...

(bare: 1 where a phrase has no term at all). --no-related reads the words
without their relatedness to WORD; --scowl and --wordnet name the data's
folders (a missing one: the score without it).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import grammar  # noqa: E402
import phrases  # noqa: E402
import relatedness  # noqa: E402
import score  # noqa: E402


def first_phrases(search, n):
    """The first n phrases as (cost, class indices), with every phrase as
    dear as the n-th."""
    budget = search.least()
    if budget is None or n <= 0:
        return []
    step = 20
    while True:
        found = search.within(budget)
        if len(found) >= n or not search_can_grow(search, found, budget):
            break
        budget += step
        step *= 2
    if len(found) >= n:
        nth = sorted(c for c, _ in found)[n - 1]
        found = [f for f in found if f[0] <= nth]
    found.sort(key=lambda f: (f[0], search.order_key(f[1])))
    return found


def search_can_grow(search, found, budget):
    """Whether a larger budget may find more: not once it covers every
    phrase (the dearest word and term bound it loosely)."""
    most = sum(max(0, c) for c in search.cost) * len(search.target) + 10000
    return budget < most


def write_grammar(out):
    """The grammar's forms and each factor's table, as the search numbers them."""
    out.write(" ".join(grammar.forms()) + "\n")
    tables = phrases.factor_tables()
    forms = len(grammar.forms())
    for f, (states, nxt) in zip(grammar.FACTORS, tables):
        for i, s in enumerate(states):
            bare = f is grammar.Shape and sum(s[:4]) <= 1  # as score.term_features
            out.write("%s %s %d %d %s\n" % (
                f.name, ",".join(map(str, s)), score.weigh(f.features(s), score.PARAMS), bare,
                " ".join(map(str, nxt[i * forms:(i + 1) * forms]))))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--no-related", action="store_true")
    ap.add_argument("--phrases", type=int, default=0)
    ap.add_argument("--grammar", action="store_true")
    ap.add_argument("--scowl", default=score.SCOWL_DIR)
    ap.add_argument("--wordnet", default=score.WORDNET_DIR)
    ap.add_argument("word")
    ap.add_argument("list")
    args = ap.parse_args()
    lex = score.Lexicon(args.scowl, args.wordnet)
    everything = score.read_classes(args.list)
    english = score.is_english(lex, everything)
    fit = score.read_classes(args.list, args.word)
    related = None
    if english and not args.no_related:
        related = relatedness.Relatedness(lex, args.word, relatedness.Synsets(args.wordnet))
    words = {}
    out = sys.stdout
    if args.grammar:
        write_grammar(out)
    for key, spellings in fit.items():
        w = score.read_word(lex, key, spellings, english, score.PARAMS, related)
        words[key] = w
        out.write("%s\t%s\t%d\t%s\n" % (key, w.spelling, w.cost, w.form))
    if args.phrases > 0 and words:
        search = phrases.Search(args.word, words)
        for cost, phrase in first_phrases(search, args.phrases):
            assert cost == search.cost_of(phrase)
            out.write("= %d\t%s\n" % (cost, " ".join(search.words[i].spelling for i in phrase)))


if __name__ == "__main__":
    main()
