"""Exact best-first search over the phrases of a word: the reference the C++
search is checked against.

A phrase is a multiset of word classes whose letters are exactly the word's.
Costs come from score.py: the sum of the words' costs plus phrase_term of the
phrase's summary. `within(budget)` lists every phrase of cost <= budget, by a
depth-first search in the program's class order, pruned with admissible bounds:
the least sum of word costs that covers a remainder (memoised per remainder)
and the least phrase term any completion of the summary can reach.
"""

import sys

import grammar
import score

sys.setrecursionlimit(10000)

FIELD = 5  # bits per letter count: 4 for the count, 1 guard


_TABLE = {}


def factor_tables():
    """Each factor's reachable states (numbered so that adding a word never
    lowers the number) and where each form takes each state."""
    if not _TABLE:
        forms = grammar.forms()
        for f in grammar.FACTORS:
            states = grammar.reachable_states(f)
            number = {s: i for i, s in enumerate(states)}
            assert number[f.empty] == 0
            nxt = []
            for s in states:
                for form in forms:
                    n = number[f.add(s, form)]
                    assert n >= number[s]
                    nxt.append(n)
            _TABLE[f.name] = (states, nxt)
    return [_TABLE[f.name] for f in grammar.FACTORS]


class Search:
    def __init__(self, word, words, params=score.PARAMS):
        """word: the text; words: {letters: score.Word} of the classes that
        fit it."""
        self.params = params
        self.target = score.letters(word)
        alphabet = sorted(set(self.target))
        self.alphabet = alphabet
        self.index = {c: i for i, c in enumerate(alphabet)}
        self.guard = sum(1 << (FIELD * i + FIELD - 1) for i in range(len(alphabet)))
        self.full = self.pack(self.target)
        # the program's order of words: most letters, sorted letters, letters
        keys = sorted(words, key=lambda k: (-len(k), sorted(k), k))
        self.keys = keys
        # words of one letter multiset form a class ("eat", "tea")
        classes = []
        self.class_of = []
        for k in keys:
            multiset = "".join(sorted(k))
            if not classes or classes[-1] != multiset:
                classes.append(multiset)
            self.class_of.append(len(classes) - 1)
        self.words = [words[k] for k in keys]
        self.vec = [self.pack(k) for k in keys]
        self.cost = [w.cost for w in self.words]
        self.cat = [w.form for w in self.words]
        # classes holding each letter, for the bound's recursion
        self.holding = [[] for _ in alphabet]
        for i, k in enumerate(keys):
            for c in set(k):
                self.holding[self.index[c]].append(i)
        self.bound_memo = {0: 0}
        self.term_memo = {}

    def pack(self, text):
        v = 0
        for c in text:
            v += 1 << (FIELD * self.index[c])
        return v

    def fits(self, rem, v):
        return ((rem | self.guard) - v) & self.guard == self.guard

    def bound(self, rem):
        """The least sum of word costs of a phrase of exactly `rem`'s
        letters (None when there is none)."""
        memo = self.bound_memo
        if rem in memo:
            return memo[rem]
        low = (rem & -rem).bit_length() - 1
        best = None
        for i in self.holding[low // FIELD]:
            v = self.vec[i]
            if ((rem | self.guard) - v) & self.guard == self.guard:
                b = self.bound(rem - v)
                if b is not None:
                    b += self.cost[i]
                    if best is None or b < best:
                        best = b
        memo[rem] = best
        return best

    def term_bound(self, summ):
        """A least phrase term of any phrase of two or more words whose
        summary is reachable from `summ` by adding words: the sum over the
        factors of the least term each can reach (the state itself
        included)."""
        return sum(self._factor_bound(f, part) for f, part in zip(grammar.FACTORS, summ))

    def _factor_bound(self, f, part):
        memo = self.term_memo
        key = (f.name, part)
        if key in memo:
            return memo[key]
        best = score.weigh(f.features(part), self.params)
        memo[key] = best  # states only grow: no cycles but self-loops
        for form in grammar.forms():
            nxt = f.add(part, form)
            if nxt != part:
                best = min(best, self._factor_bound(f, nxt))
        memo[key] = best
        return best

    def within(self, budget, limit=None):
        """Every phrase of cost <= budget, as (cost, class indices); stops
        (returning None) past `limit` phrases."""
        out = []
        empty = score.empty_summary()
        if self.bound(self.full) is None:
            return out
        start_bound = self.bound(self.full) + self.term_bound(empty)
        if start_bound > budget:
            return out
        chosen = []
        vec, cost, cat = self.vec, self.cost, self.cat
        guard = self.guard
        bound, term_bound, add = self.bound, self.term_bound, score.add_to_summary
        params = self.params
        repeat = params["repeat"]

        def go(rem, cands, acc, summ):
            # cands: the words (indices, ascending) that fit rem and may
            # still be chosen
            for j, i in enumerate(cands):
                r2 = rem - vec[i]
                a2 = acc + cost[i]
                if chosen and chosen[-1] == i:
                    a2 += repeat  # a repeated word follows itself
                b = bound(r2)
                if b is None:
                    continue
                s2 = add(summ, cat[i])
                if r2 == 0:
                    # a whole phrase: its term exactly (none for one word)
                    total = a2 + score.phrase_term(s2, params)
                    if total <= budget:
                        out.append((total, tuple(chosen) + (i,)))
                        if limit is not None and len(out) > limit:
                            raise OverflowError
                    continue
                if a2 + b + term_bound(s2) > budget:
                    continue
                chosen.append(i)
                g = r2 | guard
                nxt = [k for k in cands[j:] if (g - vec[k]) & guard == guard]
                if nxt:
                    go(r2, nxt, a2, s2)
                chosen.pop()

        try:
            go(self.full, list(range(len(self.keys))), 0, empty)
        except OverflowError:
            return None
        return out

    def order_key(self, phrase):
        """The program's list order of phrases (sorted word indices): by the
        first word's class, more words of that class first, then which
        members, then the rest in the same way."""
        runs = []
        for i in phrase:
            c = self.class_of[i]
            if runs and runs[-1][0] == c:
                runs[-1][2].append(i)
            else:
                runs.append([c, 0, [i]])
        return tuple((c, -len(m), tuple(m)) for c, _, m in runs)

    def least(self):
        """The least cost of a phrase as the bounds see it (None: no phrase)."""
        b = self.bound(self.full)
        return None if b is None else b + self.term_bound(score.empty_summary())

    def phrase_of(self, keys):
        """Class indices (sorted) of a phrase given by its words' letters."""
        pos = {k: i for i, k in enumerate(self.keys)}
        if any(k not in pos for k in keys):
            return None
        return tuple(sorted(pos[k] for k in keys))

    def cost_of(self, phrase):
        return score.phrase_cost([self.words[i] for i in phrase], self.params)

    def text(self, phrase):
        return score.display([self.words[i] for i in phrase])
