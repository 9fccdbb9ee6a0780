/*
 * Checks PhraseList against a brute-force reference and on its own behaviour. plainWords reduces
 * the list to one word per letter sequence, reference applies minLength, exclude, contain and
 * maxWords, and enumerate lists every multiset of the fitting words that uses the letters up
 * exactly. Phrases are compared as their words sorted and joined by blanks, so the order within a
 * phrase is free; other tests check the stream's order, unranking with phraseAt, chunked writes,
 * pattern search both ways, counts past 64 bits, cancellation, build progress, and accents saved
 * composed or decomposed.
 */
#include "buildprogress.h"
#include "letters.h"
#include "letterwords.h"
#include "phraselist.h"
#include "testsupport.h"
#include "textcoding.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

// Phrases against a brute-force reference: every multiset of the list's fitting words,
// enumerated word by word, kept when its letters are exactly the word's.

namespace {

// The reference's words: one per letter sequence, spelled as the first of its spellings in
// lower case (I, I'm, I'll, I'd, I've with the capital), or the first where none is; its
// letters by the plain rule for the ASCII fixtures (upper-cased, non-letters dropped), or
// lettersOf for the others (tested on its own below).
struct PlainWord {
    std::string spelling;
    std::u32string letters;
};

std::vector<PlainWord> plainWords(const std::string &list, bool foldAccents)
{
    const auto usual = [](const std::string &spelling) {
        std::string low = spelling;
        for (char &c : low)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char *own : {"i", "i'm", "i'll", "i'd", "i've"})
            if (low == own)
                return spelling == "I" + low.substr(1);
        return spelling == low;
    };
    std::vector<PlainWord> words;
    std::map<std::u32string, std::size_t> seen;
    std::istringstream stream(list);
    std::string line;
    while (std::getline(stream, line)) {
        // The CR is dropped so a list with CRLF line ends reads the same as one with LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::u32string letters = lettersOf(line, foldAccents);
        // Lines with no letters, blank ones among them, give no word.
        if (letters.empty())
            continue;
        // The first line with a letter sequence adds it; a later one takes over the spelling only
        // when the kept one is not usual and the new one is, e.g. in caseList "Tea" is kept until
        // "tea" replaces it, and "tea" then stays.
        const auto [at, added] = seen.try_emplace(letters, words.size());
        if (added)
            words.push_back({line, letters});
        else if (!usual(words[at->second].spelling) && usual(line))
            words[at->second].spelling = line;
    }
    return words;
}

// A sorted copy lets std::includes and std::set_difference treat the letters as multisets.
std::u32string sorted(std::u32string text)
{
    std::sort(text.begin(), text.end());
    return text;
}

// Every phrase as its words' spellings sorted and joined by blanks.
void enumerate(const std::vector<PlainWord> &words, std::size_t from, const std::u32string &left,
               std::vector<std::string> &chosen, int wordsLeft, std::multiset<std::string> &out)
{
    // The letters are used up, so the chosen words form a phrase, recorded in the sorted form
    // sortedWords also gives.
    if (left.empty()) {
        std::vector<std::string> phrase = chosen;
        std::sort(phrase.begin(), phrase.end());
        std::string text;
        for (const std::string &w : phrase)
            text += (text.empty() ? "" : " ") + w;
        out.insert(text);
        return;
    }
    // Unlimited runs pass -1, which only decreases and so never stops the search here.
    if (wordsLeft == 0)
        return;
    // Recursing with `at` rather than at + 1 lets a word repeat, and choosing words in
    // nondecreasing index order finds each multiset once.
    for (std::size_t at = from; at < words.size(); ++at) {
        // remove the word's letters from `left` if they are there
        std::u32string rest;
        const std::u32string need = sorted(words[at].letters);
        // On sorted letters this is multiset containment, e.g. DIMOORRTY includes MOOR and leaves
        // DIRTY.
        if (!std::includes(left.begin(), left.end(), need.begin(), need.end()))
            continue;
        std::set_difference(left.begin(), left.end(), need.begin(), need.end(), std::back_inserter(rest));
        chosen.push_back(words[at].spelling);
        enumerate(words, at, rest, chosen, wordsLeft - 1, out);
        chosen.pop_back();
    }
}

struct Case {
    const char *name;
    std::u16string word;
    std::string list;
    PhraseOptions options;
};

std::multiset<std::string> reference(const Case &row)
{
    // Filtering by minLength and exclude applies to free words only; contained words below are
    // looked up in the whole list.
    std::vector<PlainWord> all = plainWords(row.list, row.options.foldAccents);
    std::vector<PlainWord> words;
    std::set<std::u32string> excluded;
    for (const std::string &text : row.options.exclude)
        excluded.insert(lettersOf(text, row.options.foldAccents));
    for (const PlainWord &w : all)
        if (int(w.letters.size()) >= row.options.minLength && !excluded.count(w.letters))
            words.push_back(w);
    std::u32string left = sorted(lettersOf(utf8FromUtf16(row.word), row.options.foldAccents));
    std::vector<std::string> chosen;
    for (const std::string &text : row.options.contain) {
        const std::u32string letters = lettersOf(text, row.options.foldAccents);
        const auto listed =
            std::find_if(all.begin(), all.end(), [&](const PlainWord &w) { return w.letters == letters; });
        // A contained word takes the listed spelling of its letters where there is one, else the
        // text as given, e.g. the unlisted "tiy" stays "tiy".
        chosen.push_back(listed != all.end() ? listed->spelling : text);
        const std::u32string need = sorted(letters);
        std::u32string rest;
        // A contained word the letters lack leaves no phrase at all.
        if (!std::includes(left.begin(), left.end(), need.begin(), need.end()))
            return {};
        std::set_difference(left.begin(), left.end(), need.begin(), need.end(), std::back_inserter(rest));
        left = rest;
    }
    std::multiset<std::string> out;
    // With nothing left and nothing chosen, an empty word or one of no letters gives no phrases,
    // not one empty phrase.
    if (left.empty() && chosen.empty())
        return out;
    // maxWords 0 means no limit and becomes -1; otherwise contained words spend part of it, e.g.
    // at most 3 with ROOM and O contained leaves 1.
    const int wordsLeft = row.options.maxWords > 0 ? row.options.maxWords - int(chosen.size()) : -1;
    // More contained words than allowed, as with 2 contained and at most 1, gives no phrases.
    if (row.options.maxWords > 0 && wordsLeft < 0)
        return out;
    enumerate(words, 0, left, chosen, wordsLeft, out);
    return out;
}

PhraseList build(const Case &row)
{
    // The same letters, with the row's folding, go to readLetterWords and to PhraseList.
    const std::u32string letters = lettersOf(utf8FromUtf16(row.word), row.options.foldAccents);
    std::istringstream stream(row.list);
    const LetterWordReading reading = readLetterWords(letters, {0, row.options.foldAccents}, stream);
    return PhraseList(letters, reading.words, row.options);
}

// Splits on whitespace, sorts and rejoins with blanks, the form enumerate records, so the two
// multisets compare directly.
std::string sortedWords(const std::string &phrase)
{
    std::vector<std::string> words;
    std::istringstream stream(phrase);
    for (std::string w; stream >> w;)
        words.push_back(w);
    std::sort(words.begin(), words.end());
    std::string text;
    for (const std::string &w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

// "or" and "roomy" appear twice, so repeated entries are part of the fixture.
const std::string smallList =
    "dirty\nroom\ndormitory\nrid\nmoo\ntory\nroomy\ndirt\ntoy\nmy\nor\ndo\nit\ntim\nry\nTRY\nmiry\ndory\n"
    "o\nor\nrot\ntor\nort\ndor\nrod\nyo\nmid\nroomy\nI\na\n";
// Spellings that differ only in case share letters, e.g. "Tea" and "tea", and count as one word.
const std::string caseList = "Tea\ntea\neat\nate\nETA\nt\ne\na\nat\nta\nte\nto\nsea\nseat\neast\nteas\nSate\nsat\n";
const std::string accentList = "\xC3\xA9t\xC3\xA9\n"
                               "ete\n"
                               "\xC3\xA9\n"
                               "e\n"
                               "t\xC3\xA9\n"
                               "te\n"
                               "stra\xC3\x9F"
                               "e\n"
                               "rast\n"
                               "see\n"
                               "tees\n";
// "clock" and "clo-ck" share letters, as do "o'clock" and "OCLOCK", so each pair is one word in
// the reference.
const std::string apostropheList = "o'clock\nclock\no\nlock\ncol\nclo-ck\nOCLOCK\nk\nc\ncock\nl o\n";

const std::string manyKindsList = "abcdefghijklm\nnopqrstuvwxyz\nab\nba\nabcdef\nghijklm\n"
                                  "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\n\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA\n"
                                  "\xCE\xB1\xCE\xB2\n\xCE\xB3\xCE\xB4\xCE\xB5\nnop\nqrstuvwxyz\nqrst\nuvwxyz\na\nb\n";

// Remainders past 2^62 mixed-radix values: the keys are hashes of the letters. Words of
// the first thirteen letters, of the last thirteen, the whole alphabet, and pieces of
// the first half in two spellings each.
const std::string wideList = "abcdefghijklm\nnopqrstuvwxyz\nabcdefghijklmnopqrstuvwxyz\nab\nba\ncdefghijklm\n"
                             "mlkjihgfedc\n";
const std::u16string alphabet = u"abcdefghijklmnopqrstuvwxyz";

std::vector<Case> cases()
{
    // Options are written as {minLength, maxWords, contain, exclude, foldAccents}, as the row
    // names show.
    return {
        {"dormitory, any length", u"dormitory", smallList, {}},
        {"dormitory, min 3", u"dormitory", smallList, {3, 0, {}, {}, false}},
        {"dormitory, at most 2 words", u"dormitory", smallList, {1, 2, {}, {}, false}},
        {"dormitory, at most 3 words, min 2", u"dormitory", smallList, {2, 3, {}, {}, false}},
        {"dormitory, contain room", u"dormitory", smallList, {1, 0, {"room"}, {}, false}},
        {"dormitory, contain ROOM and O", u"dormitory", smallList, {1, 3, {"ROOM", "o"}, {}, false}},
        {"dormitory, contain an unlisted word", u"dormitory", smallList, {2, 0, {"tiy"}, {}, false}},
        {"dormitory, contain what it lacks", u"dormitory", smallList, {1, 0, {"zoo"}, {}, false}},
        {"dormitory, exclude room and or", u"dormitory", smallList, {1, 0, {}, {"room", "OR"}, false}},
        {"blanks and capitals in the word", u"Dirty  Room!", smallList, {3, 0, {}, {}, false}},
        {"case variants are one word", u"teaseat", caseList, {}},
        {"case variants, at most 3", u"tea tea", caseList, {1, 3, {}, {}, false}},
        {"case variants, contain eat", u"seatate", caseList, {1, 0, {"eat"}, {}, false}},
        {"accents kept", u"\u00E9t\u00E9te", accentList, {}},
        {"accents folded", u"etete", accentList, {1, 0, {}, {}, true}},
        {"accents folded both sides", u"\u00C9T\u00C9te", accentList, {1, 0, {}, {}, true}},
        {"sharp s from upper-casing", u"strassetee", accentList, {}},
        {"apostrophes and hyphens", u"o'clock", apostropheList, {}},
        {"empty list", u"dormitory", "", {}},
        {"empty word", u"", smallList, {}},
        {"word of no letters", u"--- '", smallList, {}},
        {"no words fit", u"xyz", smallList, {}},
        {"contain every letter", u"room", smallList, {1, 0, {"room"}, {}, false}},
        {"contain more than max words", u"room", smallList, {1, 1, {"mo", "or"}, {}, false}},
        // 36 kinds of letter need more than 64 bits of fields: remainders as digit vectors
        {"many kinds of letter",
         u"abcdefghijklmnopqrstuvwxyz\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BAab",
         manyKindsList,
         {}},
        {"many kinds of letter, at most 6 words",
         u"abcdefghijklmnopqrstuvwxyz\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BAab",
         manyKindsList,
         {2, 6, {}, {}, false}},
        // 6^26 remainders, past 2^62
        {"five alphabets", alphabet + alphabet + alphabet + alphabet + alphabet, wideList, {}},
        // 5^26 remainders times 7 for the words left, past 2^62
        {"four alphabets, at most 6 words", alphabet + alphabet + alphabet + alphabet, wideList, {1, 6, {}, {}, false}},
        {"five alphabets, one contained",
         alphabet + alphabet + alphabet + alphabet + alphabet,
         wideList,
         {1, 0, {utf8FromUtf16(alphabet)}, {}, false}},
        // one chain of 1202 remainders
        {"a phrase of 1202 words", std::u16string(1202, u'a'), "a\n", {}},
        {"a phrase of 1202 words or of longer ones", std::u16string(1202, u'a'), "a\naaa\n", {1, 0, {}, {}, false}},
    };
}

} // namespace

TEST_CASE("phrases equal the brute-force reference: count, whole list, order of words")
{
    // For each case: the count, the phrases as a multiset, no index sequence twice, phraseAt(k)
    // equal to the k-th streamed phrase, and cursorAt(count) already at its end.
    for (const Case &row : cases()) {
        CAPTURE(std::string(row.name));
        const PhraseList phrases = build(row);
        const std::multiset<std::string> expected = reference(row);
        CHECK(phrases.count() == expected.size());
        std::multiset<std::string> listed;
        std::set<std::vector<int>> seen;
        std::vector<std::vector<int>> stream;
        for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next()) {
            stream.push_back(cursor.phrase());
            listed.insert(sortedWords(phrases.utf8(cursor.phrase())));
            seen.insert(cursor.phrase());
        }
        CHECK(listed == expected);
        CHECK(seen.size() == stream.size()); // each phrase once
        // unranking every index gives the stream's phrase
        for (std::size_t k = 0; k < stream.size(); ++k)
            CHECK(phrases.phraseAt(k) == stream[k]);
        CHECK(phrases.cursorAt(phrases.count()).atEnd());
        // the words of a phrase in word order after the contained words: most letters first
        const std::size_t contained = phrases.problem() == PhraseList::Problem::None ? row.options.contain.size() : 0;
        const std::size_t free = phrases.wordCount() - contained;
        for (const std::vector<int> &phrase : stream) {
            std::vector<int> rest;
            for (const int w : phrase)
                if (std::size_t(w) < free)
                    rest.push_back(w);
            // Free words within a phrase come in nondecreasing index order, so a multiset has one
            // index sequence.
            CHECK(std::is_sorted(rest.begin(), rest.end()));
        }
        // Free words are numbered by letter count, longest first, so index 0 is a word with the
        // most letters.
        for (std::size_t w = 1; w < free; ++w)
            CHECK(phrases.word(w - 1).letters.size() >= phrases.word(w).letters.size());
    }
}

TEST_CASE("where every class has one word the phrases are in dictionary order of their word sequences")
{
    const Case row{
        "dormitory", u"dormitory", "dirty\nroom\ndormitory\nrid\nmoo\ntory\nroomy\ndirt\ntoy\nmy\no\ndo\nit\nry\n", {}};
    const PhraseList phrases = build(row);
    REQUIRE(phrases.count() >= 4);
    std::vector<std::vector<int>> stream;
    for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next())
        stream.push_back(cursor.phrase());
    CHECK(std::is_sorted(stream.begin(), stream.end()));
    // The first phrase in dictionary order starts with index 0, the longest word, here "dormitory"
    // alone.
    CHECK(phrases.utf8(stream.front()) == "dormitory");
}

TEST_CASE("a class of several members takes more copies first, then member tuples in order")
{
    // TEA TEA: classes {AET: ate, eat, eta, tea} (one spelling each), the two-word phrases
    // are the 10 multisets of 2 of the 4 members.
    const Case row{"tea tea", u"teatea", "tea\neat\nate\neta\n", {}};
    const PhraseList phrases = build(row);
    // Four members taken two at a time with repeats: 4 · 5 / 2 = 10 multisets.
    REQUIRE(phrases.count() == 10);
    std::vector<std::string> texts;
    for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next())
        texts.push_back(phrases.utf8(cursor.phrase()));
    CHECK(texts
          == std::vector<std::string>{"ate ate", "ate eat", "ate eta", "ate tea", "eat eat", "eat eta", "eat tea",
                                      "eta eta", "eta tea", "tea tea"});
}

TEST_CASE("a slice streamed from any phrase equals the stepped list, in chunks, with either line end")
{
    const Case row{"dormitory", u"dormitory", smallList, {}};
    const PhraseList phrases = build(row);
    std::vector<std::string> all;
    for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next())
        all.push_back(phrases.utf8(cursor.phrase()));
    REQUIRE(all.size() > 20);
    struct Slice {
        std::size_t from;
        std::optional<std::uint64_t> lines;
        bool crlf;
    };
    // From 0 with no line limit writes all; from all.size() - 2 with 10 lines writes just 2; from
    // all.size(), or with 0 lines, writes nothing.
    for (const Slice slice : {Slice{0, std::nullopt, false}, Slice{5, 7, true}, Slice{all.size() - 2, 10, false},
                              Slice{all.size(), 3, false}, Slice{3, 0, false}}) {
        CAPTURE(slice.from);
        std::string expected;
        const std::size_t end = slice.lines ? std::min(all.size(), slice.from + *slice.lines) : all.size();
        for (std::size_t k = slice.from; k < end; ++k)
            expected += all[k] + (slice.crlf ? "\r\n" : "\n");
        std::string got;
        const std::uint64_t written =
            phrases.write(slice.from, slice.lines, slice.crlf, [&got](std::string_view chunk) {
                got += chunk;
                return true;
            });
        CHECK(got == expected);
        // write returns the number of lines written, e.g. 7 from phrase 5 and 0 from all.size().
        CHECK(written == end - std::min(end, slice.from));
    }
    // a sink that refuses stops the stream
    int chunks = 0;
    // The sink returns false on its first call, ++chunks < 1 being 1 < 1, so exactly one chunk
    // arrives.
    phrases.write(0, std::nullopt, false, [&chunks](std::string_view) { return ++chunks < 1; });
    CHECK(chunks == 1);
}

TEST_CASE("find goes to the next and the previous phrase whose text matches, case-blind")
{
    const Case row{"dormitory", u"dormitory", smallList, {}};
    const PhraseList phrases = build(row);
    std::vector<std::string> all;
    for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next())
        all.push_back(phrases.upperText(cursor.phrase()));
    for (const std::string pattern : {"dirty room", "*room*", "?o* *", "*T? *", "x*", "* * * *"}) {
        CAPTURE(pattern);
        const PhrasePattern compiled(pattern);
        for (std::size_t from = 0; from <= all.size(); ++from) {
            std::optional<ExactCount> next, previous;
            for (std::size_t k = from; k < all.size() && !next; ++k)
                if (compiled.matches(all[k]))
                    next = k;
            // k-- > 0 tests before decrementing, so previous is sought strictly before `from`,
            // from from - 1 down to 0.
            for (std::size_t k = from; k-- > 0 && !previous;)
                if (compiled.matches(all[k]))
                    previous = k;
            CHECK(phrases.findNext(compiled, from) == next);
            CHECK(phrases.findPrevious(compiled, from) == previous);
            // within a span of 3 phrases
            CHECK(phrases.findNext(compiled, from, nullptr, nullptr, 3)
                  == (next && *next < from + 3 ? next : std::nullopt));
            // The span of 3 admits next in [from, from + 3) and previous in [from - 3, from).
            CHECK(phrases.findPrevious(compiled, from, nullptr, nullptr, 3)
                  == (previous && *previous + 3 >= from ? previous : std::nullopt));
        }
    }
    // The flag is set before the search starts, so findNext returns no value.
    std::atomic<bool> cancel{true};
    bool cancelled = false;
    CHECK(!phrases.findNext(PhrasePattern("x*"), 0, &cancel, &cancelled));
}

TEST_CASE("a count past 64 bits is exact, and its phrases unrank")
{
    // 'A' × 1000 from the words A, AA, ..., A×60: the partitions of 1000 into parts of at
    // most 60, about 10^26.
    std::string list;
    for (int length = 1; length <= 60; ++length)
        list += std::string(std::size_t(length), 'a') + "\n";
    const std::u32string letters = lettersOf(std::string(1000, 'a'), false);
    std::istringstream stream(list);
    const PhraseList phrases(letters, readLetterWords(letters, {}, stream).words, {});
    // ways[n] counts partitions of n into parts of at most 60; taking parts in the outer loop
    // counts each multiset once, e.g. ways[3] = 2 after parts 1 and 2 (1+1+1 and 1+2).
    std::vector<ExactCount> ways(1001, 0);
    ways[0] = 1;
    for (int part = 1; part <= 60; ++part)
        for (int n = part; n <= 1000; ++n)
            ways[std::size_t(n)] += ways[std::size_t(n - part)];
    CHECK(phrases.count() == ways[1000]);
    CHECK(phrases.count() > UINT64_MAX);
    // count64 is held at UINT64_MAX once the count passes it.
    CHECK(phrases.count64() == UINT64_MAX);
    // the first phrase: as many of the longest word as fit
    std::string first;
    // 16 words of 60 A's make 960 letters and a word of 40 A's ends the first phrase: as many long
    // words as fit.
    for (int w = 0; w < 16; ++w)
        first += std::string(60, 'a') + " ";
    CHECK(phrases.utf8(phrases.phraseAt(0)) == first + std::string(40, 'a'));
    // The last phrase is 1000 one-letter words joined by 999 blanks, 1999 bytes.
    CHECK(phrases.utf8(phrases.phraseAt(phrases.count() - 1)).size() == 1999); // 1000 × "a"
    // find steps back over several stretches to the first phrase, and forward past 2^64
    const PhrasePattern firstOnly(first + std::string(40, 'a'));
    // The first phrase's text is unique, so from 50000 findPrevious must reach index 0, and from 1
    // no match lies within 20000 phrases.
    CHECK(phrases.findPrevious(firstOnly, 50000) == ExactCount(0));
    CHECK(!phrases.findNext(firstOnly, 1, nullptr, nullptr, 20000));
    const PhrasePattern allA("A* A"); // a phrase ending in the word "a"
    const std::optional<ExactCount> endsInA = phrases.findNext(allA, phrases.count() / 2);
    REQUIRE(endsInA);
    CHECK(*endsInA > UINT64_MAX);
    CHECK(phrases.utf8(phrases.phraseAt(*endsInA)).substr(phrases.utf8(phrases.phraseAt(*endsInA)).size() - 2) == " a");
    // stepping from a phrase past 2^64 agrees with unranking the next one
    const ExactCount middle = phrases.count() / 2;
    // Starting mid-count, past 2^64, each cursor step must agree with phraseAt at the next index.
    PhraseList::Cursor cursor = phrases.cursorAt(middle);
    for (int step = 1; step <= 50; ++step) {
        cursor.next();
        CHECK(cursor.phrase() == phrases.phraseAt(middle + step));
    }
}

TEST_CASE("building stops at the cancel flag and reports it")
{
    const std::u32string letters = lettersOf("dormitory", false);
    std::istringstream stream(smallList);
    const auto words = readLetterWords(letters, {}, stream).words;
    std::atomic<bool> cancel{true};
    // the flag is polled every 1024 remainders: a big enough word reaches it
    std::string list;
    // Every two-letter entry, and each one-letter entry 26 times, against 34 letters, so the build
    // reaches far more remainders than the poll interval.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            list += std::string{a, b} + "\n" + std::string{a} + "\n";
    const std::u32string many = lettersOf("abcdefghijklmnopqrstuvwxyzabcdefgh", false);
    std::istringstream big(list);
    // The flag is set before the build, so it stops with Cancelled, a zero count and a cursor
    // already at its end.
    const PhraseList cancelled(many, readLetterWords(many, {}, big).words, {}, &cancel);
    CHECK(cancelled.problem() == PhraseList::Problem::Cancelled);
    CHECK(cancelled.count() == 0);
    CHECK(cancelled.cursorAt(0).atEnd());
    std::vector<double> shares;
    // The flag is still set, yet this small build is never polled and finishes with no problem.
    const PhraseList whole(letters, words, {}, &cancel,
                           [&shares](double share) { shares.push_back(share); }); // too small to be polled
    CHECK(whole.problem() == PhraseList::Problem::None);
    // progress rises to 1
    REQUIRE(!shares.empty());
    CHECK(std::is_sorted(shares.begin(), shares.end()));
    CHECK(shares.front() > 0);
    CHECK(shares.back() == 1.0);
}

TEST_CASE("building reports its progress as the remainders are built, not when the first words are done")
{
    // With the words A and B, the remainders are every (a, b) up to 63 each, and the
    // first class chosen at the top (B) builds all of them below it: progress told by the
    // top's classes came at 1/2, with nearly everything built.
    const std::u32string letters(63, U'A');
    // 63 A's and 63 B's from the words A and B: 64 · 64 remainders, and exactly one phrase, 63 of
    // each word.
    const std::u32string word = letters + std::u32string(63, U'B');
    std::istringstream stream("a\nb\n");
    const auto words = readLetterWords(word, {}, stream).words;
    std::vector<double> shares;
    const PhraseList phrases(word, words, {}, nullptr, [&shares](double share) { shares.push_back(share); });
    REQUIRE(phrases.problem() == PhraseList::Problem::None);
    CHECK(phrases.count() == 1);
    // At least 10 reports, the first at most 0.1, each strictly higher than the last by at most
    // 0.1, the last 1.0.
    REQUIRE(shares.size() >= 10);
    CAPTURE(shares.front());
    CHECK(shares.front() <= 0.1);
    for (std::size_t i = 1; i < shares.size(); ++i) {
        CAPTURE(i);
        CHECK(shares[i] > shares[i - 1]);
        CHECK(shares[i] - shares[i - 1] <= 0.1);
    }
    CHECK(shares.back() == 1.0);
}

TEST_CASE("build progress is the larger of remainders and memory, rising, 1 only when done")
{
    std::vector<double> shares;
    // 1000 remainders there can be; memory from nothing to a budget of 100000 bytes
    BuildProgress progress([&shares](double share) { shares.push_back(share); }, 1000, 0, 100000);
    progress.reached(100, 0);      // a tenth of the remainders
    progress.reached(150, 50000);  // half the memory
    progress.reached(800, 0);      // most remainders
    progress.reached(500, 10000);  // built again in exact counts: below what is shown
    progress.reached(0, 80050);    // less than a thousandth further
    progress.reached(0, 80200);    // a thousandth and more
    progress.reached(999, 100000); // everything, but not done
    progress.reached(2000, 200000);
    // Each share is the larger of remainders / 1000 and bytes / 100000: 0.1, 0.5, 0.8; then 0.5 is
    // below 0.8 and 0.8005 under a thousandth above it, so neither is told; 0.802 is; 0.999 or
    // 1.0, and 2.0, are held at 0.99 until done.
    CHECK(shares == std::vector<double>{0.1, 0.5, 0.8, 0.802, 0.99});
    progress.done();
    // A second done reports nothing more, so 1.0 appears once.
    progress.done();
    CHECK(shares == std::vector<double>{0.1, 0.5, 0.8, 0.802, 0.99, 1.0});
}

TEST_CASE("a contained word the letters lack is a problem with no phrases")
{
    // "rooms" needs an S that "room" lacks.
    const Case row{"lacks", u"room", smallList, {1, 0, {"rooms"}, {}, false}};
    const PhraseList phrases = build(row);
    CHECK(phrases.problem() == PhraseList::Problem::ContainMissing);
    CHECK(phrases.count() == 0);
}

TEST_CASE("random small lists and words agree with the brute-force reference, every phrase unranked")
{
    // Random rows: 3 to 16 entries of 1 to 4 characters, a word of 2 to 9 characters without the
    // apostrophe, minLength 1 or 2, maxWords 0 to 3, and contain or exclude drawn from "aabbcd".
    std::mt19937 random(testSeed());
    const std::string alphabet = "aabbcdeE'";
    for (int round = 0; round < 150; ++round) {
        std::string list;
        const int entries = 3 + int(random() % 14);
        for (int i = 0; i < entries; ++i) {
            const int length = 1 + int(random() % 4);
            for (int j = 0; j < length; ++j)
                list += alphabet[random() % alphabet.size()];
            list += "\n";
        }
        std::u16string word;
        const int length = 2 + int(random() % 8);
        for (int j = 0; j < length; ++j)
            word += char16_t(alphabet[random() % (alphabet.size() - 1)]);
        Case row{"random", word, list, {}};
        row.options.minLength = 1 + int(random() % 2);
        row.options.maxWords = int(random() % 4);
        if (random() % 4 == 0)
            row.options.contain.push_back(std::string(1, alphabet[random() % 6]));
        if (random() % 4 == 0)
            row.options.exclude.push_back(std::string(1, alphabet[random() % 6]));
        CAPTURE(list);
        CAPTURE(utf8FromUtf16(word));
        CAPTURE(row.options.minLength);
        CAPTURE(row.options.maxWords);
        const PhraseList phrases = build(row);
        const std::multiset<std::string> expected = reference(row);
        REQUIRE(phrases.count() == expected.size());
        std::multiset<std::string> listed;
        std::vector<std::string> texts;
        std::uint64_t k = 0;
        for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next(), ++k) {
            listed.insert(sortedWords(phrases.utf8(cursor.phrase())));
            texts.push_back(phrases.upperText(cursor.phrase()));
            CHECK(phrases.phraseAt(k) == cursor.phrase());
        }
        CHECK(listed == expected);
        // find, with a pattern holding a run of plain letters, from every phrase both ways
        std::string pattern = "*";
        for (int j = 0, n = 1 + int(random() % 3); j < n; ++j)
            pattern += "ABCDE ?"[random() % 7];
        pattern += random() % 2 ? "*" : "";
        const PhrasePattern compiled(pattern);
        CAPTURE(pattern);
        for (std::size_t from = 0; from <= texts.size(); ++from) {
            std::optional<ExactCount> next, previous;
            for (std::size_t at = from; at < texts.size() && !next; ++at)
                if (compiled.matches(texts[at]))
                    next = at;
            for (std::size_t at = from; at-- > 0 && !previous;)
                if (compiled.matches(texts[at]))
                    previous = at;
            CHECK(phrases.findNext(compiled, from) == next);
            CHECK(phrases.findPrevious(compiled, from) == previous);
        }
    }
}

TEST_CASE("a list saved decomposed gives the phrases of a word typed either way")
{
    const std::string decomposed = "cafe\xCC\x81\nau\nlait\nla\nit\n";
    const std::string composed = "caf\xC3\xA9\nau\nlait\nla\nit\n";
    struct Row {
        const char *name;
        std::u16string word;
        std::string list;
        bool fold;
        std::multiset<std::string> expected; // each phrase's words sorted
    };
    // Phrases keep the list's spelling: a decomposed list gives decomposed words whichever way the
    // word was typed.
    const std::multiset<std::string> fromDecomposed{"au cafe\xCC\x81 it la", "au cafe\xCC\x81 lait"};
    // Folding lets the plain word match the decomposed list; without folding its letters differ
    // and no phrase comes out.
    const Row rows[] = {
        {"list decomposed, word composed", u"caf\u00E9 au lait", decomposed, false, fromDecomposed},
        {"list decomposed, word decomposed", u"cafe\u0301 au lait", decomposed, false, fromDecomposed},
        {"list composed, word decomposed",
         u"cafe\u0301 au lait",
         composed,
         false,
         {"au caf\xC3\xA9 it la", "au caf\xC3\xA9 lait"}},
        {"list decomposed, word plain, accents folded", u"cafe au lait", decomposed, true, fromDecomposed},
        {"list decomposed, word plain, accents kept", u"cafe au lait", decomposed, false, {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const Case built{row.name, row.word, row.list, {1, 0, {}, {}, row.fold}};
        const PhraseList phrases = build(built);
        std::multiset<std::string> listed;
        for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next())
            listed.insert(sortedWords(phrases.utf8(cursor.phrase())));
        CHECK(listed == row.expected);
        CHECK(phrases.count() == row.expected.size());
    }
}

TEST_CASE("a small problem is counted whatever its size: many kinds of letter, many words")
{
    // One phrase each: no limit of the table's stands in the way.
    const std::u16string five = alphabet + alphabet + alphabet + alphabet + alphabet;
    const std::string fiveList = utf8FromUtf16(five) + "\n";
    // The text of a phrase of `words` one-letter A words, e.g. 3 gives "a a a".
    const auto manyA = [](int words) {
        std::string text = "a";
        for (int at = 1; at < words; ++at)
            text += " a";
        return text;
    };
    struct Row {
        const char *name;
        std::u16string word;
        std::string list;
        PhraseOptions options;
        std::string phrase;
    };
    const Row rows[] = {
        {"130 letters of 26 kinds", five, fiveList, {}, utf8FromUtf16(five)},
        {"130 letters of 26 kinds, one word", five, fiveList, {1, 1, {}, {}, false}, utf8FromUtf16(five)},
        {"130 letters of 26 kinds, the word contained",
         five,
         fiveList,
         {1, 0, {utf8FromUtf16(five)}, {}, false},
         utf8FromUtf16(five)},
        {"1202 words", std::u16string(1202, u'a'), "a\n", {}, manyA(1202)},
        {"20000 words", std::u16string(20000, u'a'), "a\n", {}, manyA(20000)},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const PhraseList phrases = build({row.name, row.word, row.list, row.options});
        CHECK(phrases.problem() == PhraseList::Problem::None);
        REQUIRE(phrases.count() == 1);
        CHECK(phrases.utf8(phrases.phraseAt(0)) == row.phrase);
        std::string written;
        phrases.write(0, std::nullopt, false, [&written](std::string_view chunk) {
            written += chunk;
            return true;
        });
        // The whole written stream is the one phrase and a single line end.
        CHECK(written == row.phrase + "\n");
    }
}

TEST_CASE("the count's text: plain digits and the noun")
{
    CHECK(phraseCountText(31220) == "31220 phrases");
    CHECK(phraseCountText(1) == "1 phrase");
    CHECK(phraseCountText(0) == "0 phrases");
    // The word is singular only for a count of 1, and 2^70 prints in full digits.
    CHECK(phraseCountText(ExactCount(1) << 70) == "1180591620717411303424 phrases");
}
