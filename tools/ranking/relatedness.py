"""How a word bears on the input, read from WordNet alone.

Famous anagrams are apt: their words bear on the source ("dormitory" -> dirty
room, "the Morse code" -> here come dots, "election results" -> lies, let's
recount). Relatedness(...).tier(spelling) tells how a word of the list bears on
the input:

  "echo"  a form of one of the input's own words ("elections" for "election
          results"): a phrase that reuses the input is no anagram;
  "near"  a lemma of a synset of an input word (a synonym), or one pointer
          away from one (hypernym, hyponym, part, whole, derivation,
          antonym, similar, ...): "quake" for "the earthquakes", "credit"
          for "debit card";
  "gloss" a content word of the gloss (definition and examples) of an input
          word's synset ("room" for "dormitory": "a large sleeping room"),
          or a word whose own gloss names an input word ("dot": "the shorter
          of the two telegraphic signals used in Morse code");
  "far"   two pointers away, or a content word of the gloss of a synset one
          pointer away;
  None    none of these.

The input's words are its words that are not function words, looked up as
morphy does, and its runs of two and three words as WordNet's collocations
("debit_card", "Morse_code", "statue_of_liberty"). Names have synsets too
("Curie", "Thatcher", "Shakespeare"). A gloss's content words are its words
that are neither function words nor among the commonest words of WordNet's
glosses (GLOSS_COMMON: "use", "person", "especially"), each read as the
lemmas morphy gives.

What is read: the index entries of the input's words (score.WordNet holds the
index) and, by seeking to their byte offsets in data.<pos>, their synsets, the
synsets one and two pointers away, and the synsets of each word that is asked
about (for its own glosses). Synsets.bytes_read and Synsets.reads count it.
"""

import os
import re

import score

DATA_FILE = {"n": "data.noun", "v": "data.verb", "a": "data.adj", "r": "data.adv"}
# a pointer's part of speech: adjective satellites are in data.adj
POINTER_POS = {"n": "n", "v": "v", "a": "a", "s": "a", "r": "r"}
HERE = os.path.dirname(os.path.abspath(__file__))
GLOSS_COMMON_FILE = os.path.join(HERE, "gloss_common.txt")

TIERS = ("near", "gloss", "far")
TOKEN = re.compile(r"[A-Za-z][A-Za-z'-]*")


class Synset:
    __slots__ = ("lemmas", "pointers", "gloss")


class Synsets:
    """WordNet's synsets, read one line at a time from data.<pos> at the byte
    offsets the index gives, and kept once read."""

    def __init__(self, directory=score.WORDNET_DIR):
        self.directory = directory
        self.files = {}
        self.cache = {}
        self.bytes_read = 0
        self.reads = 0
        self.pages = set()  # (pos, page of 4 KiB) touched

    def read(self, p, offset):
        key = (p, offset)
        syn = self.cache.get(key)
        if syn is not None:
            return syn
        f = self.files.get(p)
        if f is None:
            f = self.files[p] = open(os.path.join(self.directory, DATA_FILE[p]), "rb")
        f.seek(offset)
        line = f.readline()
        self.bytes_read += len(line)
        self.reads += 1
        for page in range(offset // 4096, (offset + len(line)) // 4096 + 1):
            self.pages.add((p, page))
        head, _, gloss = line.decode("utf-8", errors="replace").partition(" | ")
        fields = head.split()
        count = int(fields[3], 16)
        syn = Synset()
        # lemmas lower-cased, without the adjective markers "(a)", "(p)", "(ip)"
        syn.lemmas = [re.sub(r"\(.*\)$", "", fields[4 + 2 * i]).lower()
                      for i in range(count)]
        at = 4 + 2 * count
        syn.pointers = []
        for i in range(int(fields[at])):
            symbol, target, pos, ends = fields[at + 1 + 4 * i: at + 5 + 4 * i]
            # ends: source and target word numbers (hex), 0000 for the synsets
            syn.pointers.append((symbol, POINTER_POS[pos], int(target),
                                 int(ends[:2], 16), int(ends[2:], 16)))
        syn.gloss = gloss.strip()
        self.cache[key] = syn
        return syn


def read_gloss_common(path=GLOSS_COMMON_FILE):
    """The commonest lemmas of WordNet's glosses (each in 1000
    or more of all WordNet's glosses), one a line with its count."""
    if not os.path.exists(path):
        return frozenset()
    with open(path, encoding="utf-8") as f:
        return frozenset(line.split()[0] for line in f if line.strip())


GLOSS_COMMON = read_gloss_common()


def base_forms(wordnet, word):
    """The lemmas `word` (lower case) may be a form of, in any part of speech."""
    out = []
    for p in score.POS_NAMES:
        for b in wordnet.base_forms(word, p):
            if b not in out:
                out.append(b)
    return out


def gloss_lemmas(wordnet, gloss, common=GLOSS_COMMON):
    """The content words of a gloss, as lemmas."""
    out = set()
    for token in TOKEN.findall(gloss):
        token = token.lower()
        if token.endswith("'s"):
            token = token[:-2]
        if len(token) < 2 or token in score.FUNCTION_WORDS:
            continue
        for b in base_forms(wordnet, token) or [token]:
            if b not in common:
                out.add(b)
    return out


def synsets_of(wordnet, lemma):
    """(pos, offset) of every synset of a lemma."""
    return [(p, o) for p in score.POS_NAMES for o in wordnet.offsets[p].get(lemma, [])]


class Relatedness:
    """The lemmas related to one input, by tier, and the input's own."""

    def __init__(self, lex, source, synsets=None):
        self.wordnet = wordnet = lex.wordnet
        self.synsets = synsets if synsets is not None else Synsets()
        tokens = [t.lower() for t in re.findall(r"[A-Za-z][A-Za-z']*", source)]
        tokens = [t[:-2] if t.endswith("'s") else t for t in tokens]
        content = [t for t in tokens if t not in score.FUNCTION_WORDS and len(t) > 1]
        # the input's own lemmas: a word that is a form of one of them echoes
        self.own = set(content)
        for t in content:
            self.own.update(base_forms(wordnet, t))
        # the lemmas looked up: the content words' base forms and runs of two
        # and three words as collocations (the last word as morphy reads it)
        lemmas = set(self.own)
        for n in (2, 3):
            for i in range(len(tokens) - n + 1):
                run = tokens[i:i + n]
                if not any(t in content for t in run):
                    continue
                for last in [run[-1]] + base_forms(wordnet, run[-1]):
                    lemmas.add("_".join(run[:-1] + [last]))
        self.tiers = {}
        start = []
        for lemma in sorted(lemmas):
            start.extend(synsets_of(wordnet, lemma))
        seen = set()
        one = []
        for p, o in start:
            if (p, o) in seen:
                continue
            seen.add((p, o))
            syn = self.synsets.read(p, o)
            self._put(syn.lemmas, "near")
            self._put(gloss_lemmas(wordnet, syn.gloss), "gloss")
            for symbol, p2, o2, source, target in syn.pointers:
                near = self.synsets.read(p2, o2)
                # a pointer between words reaches that word only
                self._put([near.lemmas[target - 1]] if target else near.lemmas, "near")
                one.append((p2, o2))
        for p, o in one:
            if (p, o) in seen:
                continue
            seen.add((p, o))
            syn = self.synsets.read(p, o)
            self._put(gloss_lemmas(wordnet, syn.gloss), "far")
            for symbol, p2, o2, source, target in syn.pointers:
                far = self.synsets.read(p2, o2)
                self._put([far.lemmas[target - 1]] if target else far.lemmas, "far")
        self.memo = {}

    def _put(self, lemmas, tier):
        rank = TIERS.index(tier)
        for lemma in lemmas:
            old = self.tiers.get(lemma)
            if old is None or rank < old:
                self.tiers[lemma] = rank

    def mentions_input(self, forms):
        """Whether a gloss of one of these lemmas names an input word."""
        for lemma in forms:
            for p, o in synsets_of(self.wordnet, lemma):
                if gloss_lemmas(self.wordnet, self.synsets.read(p, o).gloss) & self.own:
                    return True
        return False

    def derived(self, forms):
        """The derivationally related forms of these lemmas ("rearrange" for
        "rearrangement"): WordNet's "+" pointers from the lemma itself."""
        out = []
        for lemma in forms:
            for p, o in synsets_of(self.wordnet, lemma):
                syn = self.synsets.read(p, o)
                for symbol, p2, o2, source, target in syn.pointers:
                    # a derivation pointer from this lemma itself
                    if symbol != "+" or not target or syn.lemmas[source - 1] != lemma:
                        continue
                    out.append(self.synsets.read(p2, o2).lemmas[target - 1])
        return out

    def tier(self, spelling):
        """How the word spelled so bears on the input: "echo", "near",
        "gloss", "far" or None."""
        low = spelling.lower()
        if low.endswith("'s"):
            low = low[:-2]
        found = self.memo.get(low, False)
        if found is False:
            found = self.memo[low] = self._tier(low)
        return found

    def _tier(self, low):
        forms = [low] + [b for b in base_forms(self.wordnet, low) if b != low]
        if any(f in self.own for f in forms):
            return "echo"
        # a word's derived forms bear on the input as it does
        forms += [d for d in self.derived(forms) if d not in forms]
        ranks = [self.tiers[f] for f in forms if f in self.tiers]
        rank = min(ranks) if ranks else None
        if (rank is None or rank > TIERS.index("gloss")) and self.mentions_input(forms):
            rank = TIERS.index("gloss")
        return None if rank is None else TIERS[rank]
