"""The reference score that ranks a word's phrases best first.

    cost(phrase) = sum of word_cost(w) over its words
                   + repeat * repeats + phrase_term(summary)

lower is better, all integers. A word is a class of list entries with the same
letters, read as its cheapest spelling (read_word); its cost is the weights
(WEIGHTS) times its features (word_features): function word and its role, or
content word, name, abbreviation, single letter; its commonness (the scowl
size of the spelling, WordNet's tag count of its base form); possessive,
contraction, length; and how it bears on the input's meaning (relatedness.py:
a form of an input word, near it, in its gloss, or two steps away). The
summary (grammar.py) is three small factors that only grow as words are added
(the phrase's shape, the agreement of subjects and present-tense verbs, what
the determiners want), and phrase_term the weights times its features
(term_features). display() writes a phrase in reading order (display_order).

The data, read once: the word list (read_classes), scowl (Scowl), WordNet
(WordNet), and whether the list is English (is_english); per input, the
WordNet synsets relatedness.py reads."""

import os
import re

import grammar

SCOWL_DIR = "/usr/share/dict/scowl"
WORDNET_DIR = "/usr/share/wordnet"


def letters(text):
    """The letters of a text as the program compares them: upper-cased,
    everything that is not a letter dropped (accents kept)."""
    return "".join(c for c in text.upper() if c.isalpha())


def read_classes(path, word=None):
    """The word list as classes: {letters: [spellings in list order]}, in
    the order the list first spells each class. With `word`, only the
    entries whose letters fit the word's."""
    have = None
    if word is not None:
        have = {}
        for c in letters(word):
            have[c] = have.get(c, 0) + 1
    classes = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            spelling = line.rstrip("\n").rstrip("\r")
            key = letters(spelling)
            if not key:
                continue
            if have is not None:
                need = {}
                for c in key:
                    need[c] = need.get(c, 0) + 1
                if any(have.get(c, 0) < n for c, n in need.items()):
                    continue
            classes.setdefault(key, []).append(spelling)
    return classes


# scowl -------------------------------------------------------------------

# The size of the smallest scowl list holding a word, as a rank from 0
# (the 4,400 commonest words, size 10) to 8 (size 95); 9 for none.
LEVEL_RANK = {10: 0, 20: 1, 35: 2, 40: 3, 50: 4, 55: 5, 60: 5, 70: 6, 80: 7, 95: 8}
UNKNOWN_RANK = 9

# Variant spellings count as a later size than the file says: variant_1
# spellings are as good as the main one, variant_2 are acceptable, variant_3
# seldom used.
VARIANT_FLOOR = {"variant_1": 0, "variant_2": 60, "variant_3": 80}

SCOWL_FILE = re.compile(r"^([a-z_0-9]+)-([a-z-]+)\.(\d+)$")


class Scowl:
    """Each spelling's scowl rank and kind (words, upper, proper-names,
    abbreviations, contractions, special), the smallest over all the
    English spelling categories (american, british, canadian, australian
    and their variants)."""

    def __init__(self, directory=SCOWL_DIR):
        self.entries = {}
        self.bytes_read = 0
        if not os.path.isdir(directory):
            return
        for name in sorted(os.listdir(directory)):
            m = SCOWL_FILE.match(name)
            if not m:
                continue
            spelling_cat, kind, size = m.group(1), m.group(2), int(m.group(3))
            for variant, floor in VARIANT_FLOOR.items():
                if spelling_cat.endswith(variant):
                    size = max(size, floor)
            rank = LEVEL_RANK.get(size, UNKNOWN_RANK)
            with open(os.path.join(directory, name), "rb") as f:
                data = f.read()
            self.bytes_read += len(data)
            # The Debian files are UTF-8 (older releases were Latin-1).
            try:
                text = data.decode("utf-8")
            except UnicodeDecodeError:
                text = data.decode("latin-1")
            for spelling in text.split("\n"):
                spelling = spelling.strip()
                if not spelling:
                    continue
                old = self.entries.get(spelling)
                if old is None or rank < old[0]:
                    self.entries[spelling] = (rank, kind)

    def lookup(self, spelling):
        """(rank, kind) or None."""
        return self.entries.get(spelling)


# WordNet -----------------------------------------------------------------

POS_NAMES = ("n", "v", "a", "r")
SS_TYPE = {"1": "n", "2": "v", "3": "a", "4": "r", "5": "a"}

# WordNet's detachment rules (morphy): suffix and its replacement.
DETACH = {
    "n": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"),
          ("shes", "sh"), ("men", "man"), ("ies", "y")],
    "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"),
          ("ed", ""), ("ing", "e"), ("ing", "")],
    "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")],
    "r": [],
}
EXC_FILE = {"n": "noun.exc", "v": "verb.exc", "a": "adj.exc", "r": "adv.exc"}
INDEX_FILE = {"n": "index.noun", "v": "index.verb", "a": "index.adj", "r": "index.adv"}


class WordNet:
    """Lemmas by part of speech with their number of senses and the number
    of times their senses are tagged in the sense-tagged corpus
    (cntlist.rev), and morphy's base forms."""

    def __init__(self, directory=WORDNET_DIR):
        self.senses = {p: {} for p in POS_NAMES}
        # the byte offsets of each lemma's synsets in data.<pos>
        self.offsets = {p: {} for p in POS_NAMES}
        self.tags = {p: {} for p in POS_NAMES}
        self.exceptions = {p: {} for p in POS_NAMES}
        self.bytes_read = 0
        if not os.path.isdir(directory):
            return
        for p in POS_NAMES:
            for line in self._lines(directory, INDEX_FILE[p]):
                if line.startswith(" ") or len(line.split()) < 4:
                    continue
                fields = line.split()
                lemma, synsets = fields[0], int(fields[2])
                self.senses[p][lemma] = synsets
                self.offsets[p][lemma] = [int(o) for o in fields[len(fields) - synsets:]]
            for line in self._lines(directory, EXC_FILE[p]):
                fields = line.split()
                if len(fields) >= 2:
                    self.exceptions[p].setdefault(fields[0], []).extend(fields[1:])
        for line in self._lines(directory, "cntlist.rev"):
            fields = line.split()
            if len(fields) != 3:
                continue
            key, count = fields[0], int(fields[2])
            lemma, _, rest = key.partition("%")
            p = SS_TYPE.get(rest[:1])
            if p is not None:
                self.tags[p][lemma] = self.tags[p].get(lemma, 0) + count

    def _lines(self, directory, name):
        path = os.path.join(directory, name)
        if not os.path.exists(path):
            return []
        with open(path, "rb") as f:
            data = f.read()
        self.bytes_read += len(data)
        return data.decode("utf-8", errors="replace").split("\n")

    def base_forms(self, word, p):
        """The lemmas of part of speech p that `word` (lower case) may be a
        form of, as morphy finds them: the word itself when it is one (so
        "bed" is not a form of "be"), else its exceptions and detachments."""
        if word in self.senses[p]:
            return [word]
        found = []
        for base in self.exceptions[p].get(word, []):
            if base in self.senses[p] and base not in found:
                found.append(base)
        for suffix, ending in DETACH[p]:
            if word.endswith(suffix) and len(word) > len(suffix):
                base = word[: len(word) - len(suffix)] + ending
                if base in self.senses[p] and base not in found:
                    found.append(base)
        return found

    def info(self, word):
        """{pos: (senses, tags)} over the lemmas the word is a form of; for
        each part of speech the lemma with the most tags (then senses)."""
        out = {}
        for p in POS_NAMES:
            best = None
            for lemma in self.base_forms(word, p):
                value = (self.tags[p].get(lemma, 0), self.senses[p][lemma])
                if best is None or value > best:
                    best = value
            if best is not None:
                out[p] = (best[1], best[0])
        return out


# English or not -------------------------------------------------------------

# A word list is English when at least half of its entries are in scowl's
# lists up to size 60 (in any of their cases). The Debian English lists score
# 1.00, wfrench 0.03, wngerman 0.02; a sample of the entries (every 97th)
# gives the same.
ENGLISH_SHARE = 0.5
ENGLISH_RANK = LEVEL_RANK[60]


def knows(lex, spelling):
    for s in (spelling, spelling.lower(), spelling.capitalize()):
        found = lex.scowl.lookup(s)
        if found is not None and found[0] <= ENGLISH_RANK:
            return True
    return False


def is_english(lex, classes):
    """classes: {letters: [spellings]}, the whole word list."""
    total = known = 0
    for spellings in classes.values():
        for s in spellings:
            total += 1
            known += knows(lex, s)
    return total == 0 or known >= ENGLISH_SHARE * total


# Function words ----------------------------------------------------------

# The closed classes of English, by the part they play in a phrase. WordNet
# lists few of them (and some as nouns: "a" the vitamin, "I" the numeral).
FUNCTION_WORDS = {}
for _role, _words in {
    "art": "a an the",
    "det": "this that these those my your his her its our their no every each "
           "some any all both either neither such what which whose own",
    "subj": "i you he she it we they i'm i'll i'd i've you're you'll you'd "
            "you've he's he'll he'd she's she'll she'd it's it'll it'd we're "
            "we'll we'd we've they're they'll they'd they've who let's",
    "obj": "me him us them mine yours hers ours theirs whom",
    "aux": "am is are was were be been being do does did has have had can "
           "could will would shall should may might must can't don't won't "
           "isn't aren't wasn't weren't didn't doesn't hasn't haven't hadn't "
           "couldn't wouldn't shouldn't",
    "prep": "of to in on at by for with from up down out off over under into "
            "onto upon as about after before near than till via per since "
            "until among",
    "conj": "and or but nor so yet if then though",
    "adv": "not here there now too very just also only ever never how why "
           "where when yes oh ah alas",
}.items():
    for _w in _words.split():
        FUNCTION_WORDS.setdefault(_w, _role)


# Features of a word ------------------------------------------------------

class Word:
    """What the score knows of one word (a class of spellings with the same
    letters): the spelling it is read as and that reading's features."""

    __slots__ = ("letters", "spelling", "kind", "rank", "tags", "senses",
                 "pos", "role", "possessive", "related", "cost", "category", "form")

    def __repr__(self):
        return "Word(%s %s r%d t%d %s %s%s%s cost=%d %s)" % (
            self.spelling, self.kind, self.rank, self.tags, self.pos,
            self.role or "", " poss" if self.possessive else "",
            " " + self.related if self.related else "", self.cost,
            self.category)


class Lexicon:
    """The data the score reads: scowl, WordNet, and whether the word list is
    English."""

    def __init__(self, scowl_dir=SCOWL_DIR, wordnet_dir=WORDNET_DIR):
        self.scowl = Scowl(scowl_dir)
        self.wordnet = WordNet(wordnet_dir)


# The numbers of the score. A word's cost and the phrase term are sums of
# these weights times the word's or the phrase's features (all integers;
# lower is better).
WEIGHTS = {
    # every word that is not a function word: fewer words read better
    "word": 97,
    # a function word costs this instead, by its role
    "func_art": 90, "func_det": 47, "func_subj": 52, "func_obj": 60,
    "func_aux": 47, "func_prep": 70, "func_conj": 70, "func_adv": 90,
    # a contraction ("it's", "I'll"), on top of its role
    "contraction": 85,
    # commonness: by the scowl rank of the spelling (0 = size 10 ... 9 = none)
    "level_0": 4, "level_1": 6, "level_2": 36, "level_3": 45, "level_4": 46,
    "level_5": 62, "level_6": 70, "level_7": 80, "level_8": 90, "level_9": 100,
    # commonness: per halving of WordNet's tag count below 2^TAG_CAP
    "untagged": 8,
    # a word WordNet does not know in any form
    "no_wordnet": 0,
    # a word of one or two letters that is not a function word ("mi", "yo")
    "short": 1,
    # each letter past 8 of a word, up to 4
    "long": -13,
    # names (spelled only with a capital), abbreviations, single letters
    "name": 110,
    "abbr": 60,
    "letter": 200,
    # a possessive with no plain spelling in the list ("evil's")
    "possessive": 48,
    # how the word bears on the input (relatedness.py): a form of an input
    # word, a synonym or one pointer away, in an input word's gloss or
    # naming one in its own, two steps away
    "echo": 60, "rel_near": -35, "rel_gloss": -53, "rel_far": -20,
    # the phrase: no content word at all
    "no_content": 150,
    # each function word beyond one more than the content words
    "func_excess": 80,
    # each adjective or adverb beyond the nouns
    "mod_excess": 13,
    # an article or determiner with no noun or adjective
    "art_alone": 54,
    # a subject pronoun with no verb or auxiliary
    "subj_alone": 34,
    # "do", "can", "I'll" with no verb
    "aux_alone": 52,
    # two subject pronouns ("he we treats")
    "subj_many": 40,
    # present-tense verbs no subject fits ("I is", "we lays")
    "agreement": 61,
    # "a", "every" with no singular noun, "these" with no plural
    "det_number": 40,
    # each word that repeats one before it ("is is instant achievement")
    "repeat": 60,
    # on a list that is not English: each word, and each short word
    "plain_word": 100, "plain_1": 60, "plain_2": 30, "plain_3": 15,
}
PARAMS = WEIGHTS  # the name the functions' defaults use
TAG_CAP = 8


# The forms of "I" and "a" that keep their capital and are still ordinary.
CAPITAL_FUNCTION = {"I", "I'm", "I'll", "I'd", "I've", "A"}


def floor_log2(n):
    """floor(log2(n)) for n >= 1, in integers."""
    return n.bit_length() - 1


def read_spelling(lex, key, spelling, english, params=PARAMS, related=None):
    """One reading of a word: the features and cost of `spelling`;
    `related` (a relatedness.Relatedness) says how it bears on the input."""
    w = Word()
    w.letters = key
    w.spelling = spelling
    w.tags = w.senses = 0
    w.pos = w.role = None
    w.possessive = False
    w.related = None
    low = spelling.lower()
    found = lex.scowl.lookup(spelling) if english else None
    w.rank = found[0] if found else UNKNOWN_RANK
    scowl_kind = found[1] if found else None
    base = spelling[:-2] if spelling.endswith("'s") else spelling
    if len(letters(base)) == 1 and (base != spelling or low not in ("a", "i")):
        w.kind = "letter"
    elif english and low in FUNCTION_WORDS and (
            spelling == low or spelling in CAPITAL_FUNCTION):
        w.kind = "func"
        w.role = FUNCTION_WORDS[low]
    elif not english:
        w.kind = "word"
    elif base == base.lower() and scowl_kind != "abbreviations":
        w.kind = "word"
        w.possessive = base != spelling
        info = lex.wordnet.info(base.lower())
        for p, (senses, tags) in info.items():
            w.tags += tags
            w.senses += senses
        if info:
            w.pos = max(info, key=lambda p: (info[p][1], info[p][0],
                                             -POS_NAMES.index(p)))
    elif letters(base) == letters(base).upper() or scowl_kind == "abbreviations":
        w.kind = "abbr"
        w.possessive = base != spelling
    else:
        w.kind = "name"
        w.possessive = base != spelling
    if related is not None and w.kind in ("word", "name", "abbr"):
        w.related = related.tier(spelling)
    w.cost = spelling_cost(w, english, params)
    w.category = category(w)
    w.form = word_form(lex, w) if english else w.category
    return w


def word_features(w, english):
    """The features of one reading of a word: {name: count}."""
    if not english:
        f = {"plain_word": 1}
        if len(w.letters) <= 3:
            f["plain_%d" % len(w.letters)] = 1
        return f
    if w.kind == "func":
        f = {"func_" + w.role: 1}
        if "'" in w.spelling:
            f["contraction"] = 1
        return f
    f = {"word": 1, "level_%d" % w.rank: 1}
    if w.kind == "word":
        f["untagged"] = TAG_CAP - min(TAG_CAP, floor_log2(w.tags + 1))
        if w.possessive:
            f["possessive"] = 1
        if w.pos is None:
            f["no_wordnet"] = 1
        if len(w.letters) <= 2:
            f["short"] = 1
        if len(w.letters) > 8:
            f["long"] = min(4, len(w.letters) - 8)
    else:
        f[w.kind] = 1
        if w.possessive:
            f["possessive"] = 1
    if w.related == "echo":
        f["echo"] = 1
    elif w.related is not None:
        f["rel_" + w.related] = 1
    return f


def weigh(features, weights):
    return sum(weights[k] * v for k, v in features.items())


def spelling_cost(w, english, params=PARAMS):
    return weigh(word_features(w, english), params)


def category(w):
    """The word's part in the phrase summary."""
    if w.kind == "func":
        return w.role
    if w.kind == "word":
        return w.pos or "n"
    return w.kind


def usual_form(spelling):
    """Whether a spelling is the usual form of its word: "I" and its
    contractions (I'm, I'll, I'd, I've) with the capital, everything else
    in lower case ("is", not "I's")."""
    low = spelling.lower()
    if low in ("i", "i'm", "i'll", "i'd", "i've"):
        return spelling == "I" + low[1:]
    return spelling == low


def read_word(lex, key, spellings, english, params=PARAMS, related=None):
    """A word is read as its cheapest spelling; of equal ones the usual form
    ("a" before "A"), then the list's first."""
    best = None
    for s in spellings:
        w = read_spelling(lex, key, s, english, params, related)
        if best is None or (w.cost, not usual_form(s)) < (best.cost, not usual_form(best.spelling)):
            best = w
    return best


# The phrase ---------------------------------------------------------------

# The phrase's grammar, order-free (grammar.py): each word's form, the
# summary (a tuple of small factors) and the features of the phrase term.
empty_summary = grammar.empty_summary
add_to_summary = grammar.add_to_summary


def word_form(lex, w):
    """The word's form in the phrase summary (grammar.forms())."""
    cat = category(w)
    if w.kind == "func":
        return grammar.function_form(w.spelling.lower(), w.role)
    if w.kind != "word" or w.possessive:
        return cat
    return grammar.content_form(lex.wordnet, w.spelling.lower(), cat)


def summary(words):
    s = empty_summary()
    for w in words:
        s = add_to_summary(s, w.form)
    return s


def term_features(s):
    """The features of a phrase's summary: {name: count}; none for a phrase
    of one word."""
    noun, verb, mod, func = s[0][:4]
    if noun + verb + mod + func <= 1:
        return {}
    return grammar.term_features(s)


def phrase_term(s, params=PARAMS):
    return weigh(term_features(s), params)


def repeats(words):
    """How many of the words repeat a word before them ("is is")."""
    return len(words) - len(set(w.letters for w in words))


def phrase_cost(words, params=PARAMS):
    return (sum(w.cost for w in words) + params["repeat"] * repeats(words)
            + phrase_term(summary(words), params))


# The order words are written in, best-first view: by their part, then the
# shorter first (then by spelling, so the order is fixed).
DISPLAY_RANK = {"conj": 0, "subj": 1, "aux": 2, "adv": 3, "art": 4, "det": 4,
                "a": 5, "r": 5, "n": 6, "name": 6, "abbr": 6, "v": 7,
                "prep": 8, "obj": 9, "letter": 10}


def display_key(w):
    return (DISPLAY_RANK[w.category], len(w.letters), w.spelling)


def display_order(words):
    """The phrase's words in reading order: sorted by display_key, then two
    small rules: each article or determiner goes right before a noun of its
    own while nouns last ("no hat a smile"), and with a preposition and no
    object pronoun, the last of two or more nouns follows the preposition
    ("I'm a dot in place")."""
    words = sorted(words, key=display_key)
    dets = [w for w in words if w.category in ("art", "det")]
    nouns = [w for w in words if DISPLAY_RANK[w.category] == 6]
    preps = [w for w in words if w.category == "prep"]
    moved = None
    if preps and len(nouns) >= 2 and not any(w.category == "obj" for w in words):
        moved = nouns.pop()
    if len(dets) >= 2 and len(nouns) >= len(dets):
        rest = [w for w in words if w not in dets and w is not moved]
        out = []
        pending = list(dets)
        for w in rest:
            if w in nouns and pending:
                out.append(pending.pop(0))
            out.append(w)
        words = out
    else:
        words = [w for w in words if w is not moved]
    if moved is not None:
        at = max(i for i, w in enumerate(words) if w.category == "prep") + 1
        words.insert(at, moved)
    return words


def display(words):
    """How a phrase is written in the best-first view: the words in reading
    order, each as the spelling the score read it as ("is", not "I's")."""
    return " ".join(w.spelling for w in display_order(words))
