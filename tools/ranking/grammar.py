"""The order-free grammar of a phrase: each word's form, the phrase's summary
and the features of the phrase term.

A word's form says what it can do in a phrase: its part (noun, verb,
modifier, function word), the number of a noun, the person a present-tense
verb agrees with, what an auxiliary asks for. The summary of a phrase is a
tuple of small independent factors, each a tuple of parts that only grow as
words are added (so the search can bound the term: the least term any
completion can reach is the sum, over the factors, of a lookup in each
factor's table of reachable states):

  shape       how many nouns, verbs, modifiers and function words, whether
              there is a determiner, a subject pronoun, an auxiliary
  agreement   the subject pronouns, the present-tense forms, the nouns' number
  determiners what the determiners want, the nouns' number

term_features(summary) gives the features; score.WEIGHTS weighs them.
"""

# Content words --------------------------------------------------------------

# A content word's form: "n" a noun, "ns" a plural noun ("rooms"), "name",
# "abbr", "v" a verb, "vs" a verb in its third-person -s form ("lays"), "a"
# adjective, "r" adverb, "letter". A verb, adjective or adverb that can also
# be read as a noun says so ("v_n": "shake", "v_ns": "lies", "a_n":
# "queer"): it may be the noun a determiner or a verb wants, and an -s form
# that may be a plural noun asks nothing of the subject.
CONTENT_FORMS = ("n", "ns", "v", "vs", "v_n", "v_ns", "a", "a_n", "a_ns",
                 "r", "r_n", "r_ns", "name", "abbr", "letter")


def noun_number(wordnet, low):
    """"n" when the word may be a singular noun, "ns" a plural one, else
    None."""
    if low in wordnet.senses["n"]:
        return "n"
    if wordnet.base_forms(low, "n"):
        return "ns"
    return None


def content_form(wordnet, low, cat):
    """The form of an ordinary word (lower case) of category cat."""
    number = noun_number(wordnet, low)
    if cat == "n":
        return number or "n"
    if number:
        return cat + "_" + number
    if cat == "v" and low not in wordnet.senses["v"] and low.endswith("s") and \
            wordnet.base_forms(low, "v"):
        return "vs"
    return cat


# Function words -------------------------------------------------------------

# What a function word says, beyond its role:
#   det     1 an article or determiner, 2 one that wants a singular noun
#           ("a", "every"), 3 one that wants a plural ("these")
#   subj    the subject pronoun's person: 1 "I", 2 he/she/it, 3 we/you/they
#           ("who" says nothing)
#   finite  the present-tense form, which agrees with some subjects only:
#           1 third person singular ("is", "does", "it's"), 2 "are",
#           "were", 3 "have", "do", 4 "am"
#   aux     1 an auxiliary that may stand without a verb ("is", "has",
#           "I'm"), 2 one that asks for a verb ("does", "can", "I'll")
_ATTRIBUTES = [
    ("a an this that every each either neither", {"det": 2}),
    ("these those both", {"det": 3}),
    ("i", {"subj": 1}),
    ("i'll i'd", {"subj": 1, "aux": 2}),
    ("i'm", {"subj": 1, "finite": 4, "aux": 1}),
    ("i've", {"subj": 1, "finite": 3, "aux": 1}),
    ("he she it", {"subj": 2}),
    ("he'll he'd she'll she'd it'll it'd", {"subj": 2, "aux": 2}),
    ("he's she's it's", {"subj": 2, "finite": 1, "aux": 1}),
    ("we you they let's", {"subj": 3}),
    ("we'll we'd you'll you'd they'll they'd", {"subj": 3, "aux": 2}),
    ("we're you're they're", {"subj": 3, "finite": 2, "aux": 1}),
    ("we've you've they've", {"subj": 3, "finite": 3, "aux": 1}),
    ("is has isn't hasn't", {"finite": 1, "aux": 1}),
    ("does doesn't", {"finite": 1, "aux": 2}),
    ("are were aren't weren't", {"finite": 2, "aux": 1}),
    ("have haven't", {"finite": 3, "aux": 1}),
    ("do don't", {"finite": 3, "aux": 2}),
    ("am", {"finite": 4, "aux": 1}),
    ("was wasn't had hadn't be been being", {"aux": 1}),
    ("did didn't can could will would shall should may might must can't "
     "won't couldn't wouldn't shouldn't", {"aux": 2}),
]
WORD_ATTRIBUTES = {}
for _words, _attributes in _ATTRIBUTES:
    for _w in _words.split():
        WORD_ATTRIBUTES[_w] = _attributes

ROLES = ("art", "det", "subj", "obj", "aux", "prep", "conj", "adv")


def function_form(low, role):
    """The form of a function word (lower case) of the given role: the role
    and its attributes, as "role" or "role:name=value,...". """
    attributes = dict(WORD_ATTRIBUTES.get(low, {}))
    if role in ("art", "det"):
        attributes.setdefault("det", 1)
    if not attributes:
        return role
    return role + ":" + ",".join("%s=%d" % kv for kv in sorted(attributes.items()))


def _all_function_forms():
    out = []
    import score  # the closed list of function words lives with the score
    for low, role in sorted(score.FUNCTION_WORDS.items()):
        f = function_form(low, role)
        if f not in out:
            out.append(f)
    return out


def attributes(form):
    """{name: value} of a form."""
    role, _, rest = form.partition(":")
    out = {"role": role}
    for item in rest.split(",") if rest else []:
        name, _, value = item.partition("=")
        out[name] = int(value)
    return out


# The factors of the summary --------------------------------------------------

NOUN_FORMS = {"n": 1, "ns": 2, "name": 1, "abbr": 1, "v_n": 1, "v_ns": 2,
              "a_n": 1, "a_ns": 2, "r_n": 1, "r_ns": 2}
GROUP = {"n": "noun", "ns": "noun", "name": "noun", "abbr": "noun",
         "v": "verb", "vs": "verb", "v_n": "verb", "v_ns": "verb",
         "a": "mod", "a_n": "mod", "a_ns": "mod", "r": "mod", "r_n": "mod", "r_ns": "mod"}


def _merge(old, new, mixed):
    """A state part after a word that sets it to `new`: the same, the new
    value, or `mixed` when two differ."""
    if new == 0 or old == new or old == mixed:
        return old
    if old == 0:
        return new
    return mixed


class Shape:
    """(nouns ≤ 2, verbs ≤ 2, modifiers ≤ 2, function words ≤ 3, has a
    determiner, has a subject pronoun, auxiliaries: 1 one that may stand
    alone, 2 one that asks for a verb, 3 both)."""
    name = "shape"
    empty = (0, 0, 0, 0, 0, 0, 0)
    CAPS = (2, 2, 2, 3)

    @staticmethod
    def add(s, form):
        noun, verb, mod, func, det, subj, aux = s
        group = GROUP.get(form)
        if group == "noun":
            noun = min(noun + 1, 2)
        elif group == "verb":
            verb = min(verb + 1, 2)
        elif group == "mod":
            mod = min(mod + 1, 2)
        elif form != "letter":
            a = attributes(form)
            func = min(func + 1, 3)
            det = max(det, 1 if a.get("det") else 0)
            subj = max(subj, 1 if a.get("subj") else 0)
            aux |= a.get("aux", 0)
            if a["role"] == "aux" and not a.get("aux"):
                aux |= 1
        return (noun, verb, mod, func, det, subj, aux)

    @staticmethod
    def features(s):
        noun, verb, mod, func, det, subj, aux = s
        content = noun + verb + mod
        f = {}
        if content + func <= 1:
            return f
        if content == 0:
            f["no_content"] = 1
        if func > content + 1:
            f["func_excess"] = func - content - 1
        if mod > noun:
            f["mod_excess"] = mod - noun
        if det and noun + mod == 0:
            f["art_alone"] = 1
        if subj and verb == 0 and aux == 0:
            f["subj_alone"] = 1
        if aux & 2 and verb == 0:
            f["aux_alone"] = 1
        return f


# Which present-tense forms each subject pronoun takes (subj -> finite)
AGREES = {1: {3, 4}, 2: {1}, 3: {2, 3}}
MIXED_SUBJ, MIXED_FINITE, BOTH_NUMBERS = 4, 5, 3


class Agreement:
    """(subject pronouns: 0 none, 1 I, 2 he/she/it, 3 we/you/they, 4 more
    than one; present-tense forms: 0 none, 1 third person singular,
    2 "are", 3 "have"/"do", 4 "am", 5 more than one; nouns: 0 none,
    1 singular, 2 plural, 3 both)."""
    name = "agreement"
    empty = (0, 0, 0)

    @staticmethod
    def add(s, form):
        subj, finite, number = s
        a = attributes(form)
        if form == "vs":
            finite = _merge(finite, 1, MIXED_FINITE)
        subj = _merge(subj, a.get("subj", 0), MIXED_SUBJ)
        finite = _merge(finite, a.get("finite", 0), MIXED_FINITE)
        number = _merge(number, NOUN_FORMS.get(form, 0), BOTH_NUMBERS)
        return (subj, finite, number)

    @staticmethod
    def features(s):
        subj, finite, number = s
        f = {}
        if subj == MIXED_SUBJ:
            f["subj_many"] = 1
        if agreement_fault(subj, finite, number):
            f["agreement"] = 1
        return f


def agreement_fault(subj, finite, number):
    """Whether no subject in the phrase fits its present-tense verbs: a
    subject pronoun must fit them all; with none, a noun may be the
    subject."""
    if finite == 0 or subj == MIXED_SUBJ:
        return False
    if finite == MIXED_FINITE:
        return True
    if subj:
        return finite not in AGREES[subj]
    if finite == 1:
        return number not in (1, BOTH_NUMBERS)
    if finite == 2:
        return number not in (2, BOTH_NUMBERS)
    return finite == 4


class Determiners:
    """(determiners: 0 none, 1 any, 2 one wants a singular noun, 3 one wants
    a plural, 4 both; nouns: 0 none, 1 singular, 2 plural, 3 both)."""
    name = "determiners"
    empty = (0, 0)

    @staticmethod
    def add(s, form):
        det, number = s
        want = attributes(form).get("det", 0)
        if want == 1:
            det = max(det, 1)
        elif want:
            det = want if det <= 1 else _merge(det, want, 4)
        number = _merge(number, NOUN_FORMS.get(form, 0), BOTH_NUMBERS)
        return (det, number)

    @staticmethod
    def features(s):
        det, number = s
        if (det in (2, 4) and number not in (1, 3)) or (det in (3, 4) and number not in (2, 3)):
            return {"det_number": 1}
        return {}


FACTORS = (Shape, Agreement, Determiners)


def empty_summary():
    return tuple(f.empty for f in FACTORS)


def add_to_summary(s, form):
    return tuple(f.add(part, form) for f, part in zip(FACTORS, s))


def term_features(s):
    """The features of a phrase's summary: {name: count}. A phrase of one
    word has none."""
    out = {}
    for f, part in zip(FACTORS, s):
        for k, v in f.features(part).items():
            out[k] = out.get(k, 0) + v
    return out


_FORMS = []


def forms():
    """Every form a word can have."""
    if not _FORMS:
        _FORMS.extend(CONTENT_FORMS)
        _FORMS.extend(_all_function_forms())
    return _FORMS


def reachable_states(factor):
    """Every state of a factor some phrase reaches, numbered so that adding
    a word never lowers the number (its parts only grow: by their sum, then
    as tuples)."""
    seen = {factor.empty}
    todo = [factor.empty]
    while todo:
        s = todo.pop()
        for form in forms():
            n = factor.add(s, form)
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return sorted(seen, key=lambda t: (sum(t), t))
