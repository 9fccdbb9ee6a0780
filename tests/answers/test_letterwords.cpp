/*
 * Tests how typed text becomes letters (`lettersOf`), how a word list read from a stream is
 * filtered against those letters (`readLetterWords`), and how the kept words are ranked and shown
 * as words within (`wordsWithin`, `markedSpelling`). The flow runs in that order: the word's
 * letters come first, then reading keeps the entries that fit them under the chosen blanks and
 * accent folding, then words within ranks the kept entries. Where a table of cases is not enough,
 * results are compared with a plain reference: a map count of letters and a set of sequences
 * already seen. `LongLine` builds a very long stream as it is read, so huge lines can be tested
 * without holding them in memory.
 */
#include "letters.h"
#include "letterwords.h"
#include "testsupport.h"
#include "textcoding.h"
#include "wordswithin.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

// Letters, the reading of word lists and words within, against plain references.

namespace {

// Keeps the spellings in the order reading or listing returned them, so the tests also check that
// order.
std::vector<std::string> spellings(const std::vector<LetterWord> &words)
{
    std::vector<std::string> out;
    for (const LetterWord &w : words)
        out.push_back(w.spelling);
    return out;
}

// The test word is UTF-16 and is converted to UTF-8 before taking its letters, with the same
// accent folding the reading uses; only the kept words are returned, and the reading's counts are
// dropped.
std::vector<LetterWord> read(std::u16string_view word, const std::string &list, LetterWordOptions options = {})
{
    std::istringstream stream(list);
    return readLetterWords(lettersOf(utf8FromUtf16(word), options.foldAccents), options, stream).words;
}

// Whether `letters` fits the word's with at most `blanks` others: counted by a map.
bool plainFits(const std::u32string &letters, const std::u32string &word, int blanks)
{
    // Each of the word's letters adds one to its count and each of the entry's letters takes one
    // away; every step below zero is a letter the word lacks. For example, TEAS against EAT takes
    // S to -1, so one excess letter fits with one blank; TEEE against EAT takes E to -1 and then
    // -2, which needs two blanks.
    std::map<char32_t, int> left;
    for (const char32_t c : word)
        ++left[c];
    int excess = 0;
    for (const char32_t c : letters)
        if (--left[c] < 0)
            ++excess;
    return excess <= blanks;
}

} // namespace

TEST_CASE("letters: upper-cased as the window does, non-letters dropped, accents folded on request")
{
    struct Row {
        const char *name;
        std::u16string text;
        bool fold;
        std::u32string letters;
    };
    const Row rows[] = {
        {"blanks and capitals", u"Clint Eastwood", false, U"CLINTEASTWOOD"},
        {"apostrophe", u"o'clock", false, U"OCLOCK"},
        {"typographic apostrophe and dash", u"o\u2019clock\u2013x", false, U"OCLOCKX"},
        {"digits and punctuation", u"a1-b2.c3!?", false, U"ABC"},
        {"accents kept", u"\u00E9l\u00E8ve", false, U"\u00C9L\u00C8VE"},
        {"accents folded", u"\u00E9l\u00E8ve", true, U"ELEVE"},
        {"decomposed accent folded", u"e\u0301t\u0065\u0300", true, U"ETE"},
        {"decomposed accent is its letter", u"e\u0301t\u0065\u0300", false, U"\u00C9T\u00C8"},
        {"decomposed and composed agree", u"cafe\u0301 caf\u00E9", false, U"CAF\u00C9CAF\u00C9"},
        {"marks in another order", u"a\u0323\u0302 a\u0302\u0323", false, U"\u1EAC\u1EAC"},
        {"a mark with no composite stays a letter", u"q\u0301", false, U"Q\u0301"},
        {"a mark with no composite, folded", u"q\u0301", true, U"Q"},
        {"Hangul in jamo", u"\u1112\u1161\u11AB", false, U"\uD55C"},
        {"upper-casing that decomposes", u"\u0390", false, U"\u03AA\u0301"},
        {"upper-casing that decomposes, spelled decomposed", u"\u03B9\u0308\u0301", false, U"\u03AA\u0301"},
        {"sharp s", u"stra\u00DFe", false, U"STRASSE"},
        {"sharp s folded", u"Stra\u00DFe", true, U"STRASSE"},
        {"Greek folded", u"\u03AC\u03BB\u03C6\u03B1", true, U"\u0391\u039B\u03A6\u0391"},
        {"ligature stays", u"\u0153uvre", true, U"\u0152UVRE"},
        {"Cyrillic", u"\u0451\u0436", true, U"\u0415\u0416"},
        {"empty", u"", false, U""},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        CHECK(lettersOf(utf8FromUtf16(row.text), row.fold) == row.letters);
    }
}

TEST_CASE("reading a list keeps the entries that fit, one word per letter sequence, in its usual spelling")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::string list;
        LetterWordOptions options;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"case variants", u"tea", "Tea\ntea\nTEA\neat\nate\nteat\nat\n\n-\n", {}, {"tea", "eat", "ate", "at"}},
        {"lower case after capitals, the place kept",
         u"dormitory",
         "Moor\ndirty\nmoor\nDirty\nMOOR\nRT\n",
         {},
         {"moor", "dirty", "RT"}},
        {"the first of several lower-case spellings", u"cant", "Cant\ncan't\ncant\n", {}, {"can't"}},
        {"I keeps its capital", u"mid", "i\nI\nI'd\nid\nID\nMi\n", {}, {"I", "I'd", "Mi"}},
        {"I's is no contraction of I", u"is", "I's\nis\n", {}, {"is"}},
        {"carriage returns and a last line without end", u"tea", "tea\r\neat\r\nate", {}, {"tea", "eat", "ate"}},
        {"apostrophes",
         u"o'clock",
         "o'clock\nOCLOCK\nclock\nlock's\ncocks\nc-o-c-k\n",
         {},
         {"o'clock", "clock", "c-o-c-k"}},
        {"accents kept apart", u"ete", "\xC3\xA9t\xC3\xA9\nete\ntee\n", {}, {"ete", "tee"}},
        {"accents folded", u"ete", "\xC3\xA9t\xC3\xA9\nete\ntee\n", {1 - 1, true}, {"\xC3\xA9t\xC3\xA9", "tee"}},
        {"one blank", u"tea", "teas\ntea\nseat\nseats\nzeta\n", {1, false}, {"teas", "tea", "seat", "zeta"}},
        {"two blanks", u"tea", "teas\nseats\nzeta\nzetas\n", {2, false}, {"teas", "seats", "zeta", "zetas"}},
        {"empty list", u"tea", "", {}, {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        CHECK(spellings(read(row.word, row.list, row.options)) == row.words);
    }
}

// Each row gives the expected count of rejected lines; a line that is not valid UTF-8 is counted
// and dropped even when its letters would fit.
TEST_CASE("entries that are not UTF-8 are left out and counted: none stands for a word spelled well")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::string list;
        int blanks;
        std::vector<std::string> words;
        std::uint64_t notUtf8;
    };
    const Row rows[] = {
        {"a stray byte",
         u"ab",
         "a\xFF"
         "b\nba\n",
         0,
         {"ba"},
         1},
        {"a mangled spelling before the good one",
         u"tea",
         "tea\n\xFF\xFE"
         "eat\nat\xC3"
         "e\nate\n",
         0,
         {"tea", "ate"},
         2},
        {"overlong, surrogate and past U+10FFFF",
         u"tea",
         "t\xC0\xA5"
         "a\ne\xED\xA0\x80"
         "at\nta\xF4\x90\x80\x80"
         "e\neta\n",
         1,
         {"eta"},
         3},
        {"a truncated sequence at the end of a line", u"tea", "tea\xC3\neat\xE2\x82\n", 0, {}, 2},
        {"well-formed accents and pairs stay",
         u"\u00E9t\u00E9",
         "\xC3\xA9t\xC3\xA9\n\xF0\x9F\x98\x80t\xC3\xA9\n",
         1,
         {"\xC3\xA9t\xC3\xA9", "\xF0\x9F\x98\x80t\xC3\xA9"},
         0},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        std::istringstream stream(row.list);
        // Folding is off here, and every kept spelling is checked to be valid UTF-8.
        const LetterWordReading reading =
            readLetterWords(lettersOf(utf8FromUtf16(row.word), false), {row.blanks, false}, stream);
        CHECK(spellings(reading.words) == row.words);
        CHECK(reading.notUtf8 == row.notUtf8);
        for (const LetterWord &word : reading.words)
            CHECK(isUtf8(word.spelling));
    }
}

// Entries are made from a small alphabet that includes an apostrophe, a blank and a hyphen, 0 to 8
// characters each. A few are replaced by lines over the 64 KiB limit: one of letters only, and one
// of hyphens ending in ab, whose letters would fit but whose length rules it out.
TEST_CASE("reading agrees with a plain fit for random entries, across blocks and with long lines")
{
    std::mt19937 random(testSeed());
    std::string list;
    std::vector<std::string> entries;
    for (int i = 0; i < 30000; ++i) {
        std::string entry;
        const int length = int(random() % 9);
        for (int j = 0; j < length; ++j)
            entry += "abcdeRST' -"[random() % 11];
        if (i % 5000 == 17)
            entry = std::string(70000, 'a'); // longer than an entry may be
        if (i % 7000 == 3)
            entry = std::string(100000, '-') + "ab";
        entries.push_back(entry);
        list += entry + "\n";
    }
    for (const int blanks : {0, 1, 2}) {
        CAPTURE(blanks);
        const std::u32string word = lettersOf("abracadabrast", false);
        std::vector<std::string> expected;
        std::set<std::u32string> seen;
        for (const std::string &entry : entries) {
            const std::u32string letters = lettersOf(entry, false);
            // The reference keeps an entry only if it has letters, is at most 64 KiB, fits with
            // the blanks, and its letter sequence has not been seen yet. Empty and all-punctuation
            // entries drop out on the first test.
            if (!letters.empty() && entry.size() <= 64 * 1024 && plainFits(letters, word, blanks)
                && seen.insert(letters).second)
                expected.push_back(entry);
        }
        std::istringstream stream(list);
        const LetterWordReading reading = readLetterWords(word, {blanks, false}, stream);
        CHECK(spellings(reading.words) == expected);
        // `entries` counts every line read, including those left out, so it equals all 30000.
        CHECK(reading.entries == entries.size());
    }
}

// The flag is set before reading starts, so reading reports cancelled with no entries counted.
TEST_CASE("reading stops at the cancel flag")
{
    std::string list;
    for (int i = 0; i < 100000; ++i)
        list += "tea\n";
    std::atomic<bool> cancel{true};
    std::istringstream stream(list);
    const LetterWordReading reading = readLetterWords(lettersOf("tea", false), {}, stream, &cancel);
    CHECK(reading.cancelled);
    CHECK(reading.entries == 0);
}

// The first argument is the candidate's letters and the second is the word; only letters beyond
// the word's count against the blanks.
TEST_CASE("lettersFit counts the letters beyond the word's against the blanks")
{
    CHECK(lettersFit(U"TEA", U"EAT", 0));
    CHECK(!lettersFit(U"TEAS", U"EAT", 0));
    CHECK(lettersFit(U"TEAS", U"EAT", 1));
    CHECK(!lettersFit(U"TEEE", U"EAT", 1));
    CHECK(lettersFit(U"TEEE", U"EAT", 2));
}

TEST_CASE("words within: longest first, then by letters; letters left over; blanks marked")
{
    const std::string list = "dirty\nroom\ndormitory\nrid\nmoo\nroomy\nDirt\ntoy\nmy\nI\nrooms\nstormy\n";
    const std::u32string letters = lettersOf("dormitory", false);
    std::istringstream stream(list);
    const auto words = readLetterWords(letters, {2, false}, stream).words;
    struct Row {
        const char *name;
        WithinOptions options;
        std::vector<std::string> expected; // spelling (marked) and letters left
    };
    // Each result is written as spelling, a colon, and the word's letters left over in their
    // order. For example, DORMITORY minus DIRTY leaves OMOR. A question mark stands for an unused
    // blank, and a bracketed letter is one a blank supplies. Options are minimum length, blanks,
    // and whole words; the minimum counts blank letters too, as room[s] reaches 5.
    const Row rows[] = {
        {"all",
         {1, 0, false},
         {"dormitory:", "dirty:OMOR", "roomy:DITR", "Dirt:OMORY", "room:DITRY", "moo:DRITRY", "rid:OMTORY",
          "toy:DRMIOR", "my:DORITOR", "I:DORMTORY"}},
        {"min 4", {4, 0, false}, {"dormitory:", "dirty:OMOR", "roomy:DITR", "Dirt:OMORY", "room:DITRY"}},
        {"one blank", {5, 1, false}, {"dormitory:?", "[s]tormy:DIOR", "dirty:OMOR?", "room[s]:DITRY", "roomy:DITR?"}},
        {"two blanks", {6, 2, false}, {"dormitory:??", "[s]tormy:DIOR?"}},
        {"whole words", {1, 0, true}, {"dormitory:"}},
        {"whole words with a blank", {1, 1, true}, {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        std::vector<std::string> got;
        for (const WordWithin &w : wordsWithin(letters, words, row.options)) {
            std::u16string left;
            // Leftover code points are built into UTF-16, then converted to UTF-8 so they can be
            // compared as text.
            for (const char32_t c : w.lettersLeft)
                appendCode(left, c);
            got.push_back(markedSpelling(w, false) + ":" + utf8FromUtf16(left));
        }
        CHECK(got == row.expected);
        // On a mismatch, each result is printed so the difference can be seen.
        if (got != row.expected)
            for (const std::string &g : got)
                MESSAGE(g);
    }
}

TEST_CASE("a list saved decomposed reads as one saved composed, and its blanks mark whole letters")
{
    // cafe and U+0301, as macOS saves names; the word typed composed, decomposed, or plain.
    const std::string list = "cafe\xCC\x81\nface\nfac\xCC\xA7"
                             "ade\nac\xCC\xA7\n";
    struct Row {
        const char *name;
        std::u16string word;
        bool fold;
        int blanks;
        std::vector<std::string> within; // marked, longest first
    };
    // A blank's brackets cover the whole accented letter, base and combining mark together, as in
    // caf[e and U+0301].
    const Row rows[] = {
        {"typed composed", u"caf\u00E9", false, 0, {"cafe\xCC\x81"}},
        {"typed decomposed", u"cafe\u0301", false, 0, {"cafe\xCC\x81"}},
        {"typed plain, accents folded", u"cafe", true, 0, {"cafe\xCC\x81", "face", "ac\xCC\xA7"}},
        {"typed plain, accents kept", u"cafe", false, 0, {"face"}},
        {"a blank for the accented letter", u"caf", false, 1, {"caf[e\xCC\x81]", "fac[e]", "a[c\xCC\xA7]"}},
        {"a blank for the accented letter, spelled in two",
         u"fade",
         false,
         2,
         {"fa[c\xCC\xA7][a]de", "[c]af[e\xCC\x81]", "fa[c]e", "a[c\xCC\xA7]"}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const std::u32string letters = lettersOf(utf8FromUtf16(row.word), row.fold);
        std::istringstream stream(list);
        const auto words = readLetterWords(letters, {row.blanks, row.fold}, stream).words;
        std::vector<std::string> got;
        for (const WordWithin &w : wordsWithin(letters, words, {1, row.blanks, false}))
            got.push_back(markedSpelling(w, row.fold));
        CHECK(got == row.within);
        if (got != row.within)
            for (const std::string &g : got)
                MESSAGE(g);
    }
}

// ß upper-cases to SS, so two blanks supply the two letters, and one bracket wraps the single
// source character.
TEST_CASE("a blank's mark covers the character whose upper-casing gave it")
{
    const std::u32string letters = lettersOf("strae", false);
    std::istringstream stream("stra\xC3\x9F"
                              "e\n");
    const auto words = readLetterWords(letters, {2, false}, stream).words;
    const auto within = wordsWithin(letters, words, {1, 2, false});
    REQUIRE(within.size() == 1);
    CHECK(markedSpelling(within[0], false) == "stra[\xC3\x9F]e");
}

namespace {

// A stream of `length` bytes of `fill` and then `tail`, made as it is read: a 100 MB
// line without 100 MB of test data.
class LongLine : public std::streambuf {
public:
    // One 64 KiB block of `fill` is reused for every read, so memory stays small whatever `length`
    // is.
    LongLine(std::uint64_t length, char fill, std::string tail)
        : m_left(length), m_block(1 << 16, fill), m_tail(std::move(tail))
    {
    }

protected:
    // Serves the filled block until `m_left` bytes have gone out, the last piece shorter if
    // needed; then serves the tail once; then reports end of stream.
    int_type underflow() override
    {
        if (m_left > 0) {
            const std::size_t size = std::size_t(std::min<std::uint64_t>(m_left, m_block.size()));
            m_left -= size;
            setg(m_block.data(), m_block.data(), m_block.data() + size);
        } else if (!m_tailDone) {
            m_tailDone = true;
            setg(m_tail.data(), m_tail.data(), m_tail.data() + m_tail.size());
        } else {
            return traits_type::eof();
        }
        // A successful underflow must return the first character of the new get area.
        return traits_type::to_int_type(*gptr());
    }

private:
    std::uint64_t m_left;
    std::string m_block;
    std::string m_tail;
    // Makes sure the tail is served once, so the next underflow reaches end of stream.
    bool m_tailDone = false;
};

} // namespace

// Both a letter fill and a punctuation fill are tried. The tail's "ab" ends the huge line itself,
// so that line is one entry and is left out. Then come tea and Ate, three entries in all; Ate
// keeps its capital because no lower-case spelling follows it.
TEST_CASE("a 100 MB line is read through in proportion and left out, the entries after it kept")
{
    for (const char fill : {'a', '-'}) {
        CAPTURE(fill);
        LongLine source(std::uint64_t(100) << 20, fill, "ab\ntea\nAte\n");
        std::istream stream(&source);
        const LetterWordReading reading = readLetterWords(lettersOf("tea", false), {}, stream);
        CHECK(spellings(reading.words) == std::vector<std::string>{"tea", "Ate"});
        CHECK(reading.entries == 3);
    }
}

TEST_CASE("a list of a million entries is read whole")
{
    std::string list;
    for (int i = 0; i < 1000000; ++i)
        list += (i % 1000 == 999 ? "tea" : "x") + std::to_string(i % 7) + "\n";
    std::istringstream stream(list);
    const LetterWordReading reading = readLetterWords(lettersOf("tea", false), {}, stream);
    CHECK(reading.entries == 1000000);
    CHECK(spellings(reading.words)
          == std::vector<std::string>{"tea5"}); // digits are no letters: the first tea (999) is the word
}

// Whole words must use every letter and every blank. With one blank, dormitory adds Y. With two
// blanks nothing qualifies: dormitories adds three letters, and roomy leaves letters unused.
TEST_CASE("whole words with blanks use every letter and every blank")
{
    const std::u32string letters = lettersOf("dormitor", false);
    std::istringstream stream("dormitory\ndormitor\nroomy\ndormitories\n");
    const auto words = readLetterWords(letters, {2, false}, stream).words;
    struct Row {
        int blanks;
        std::vector<std::string> expected;
    };
    for (const Row &row : {Row{0, {"dormitor"}}, Row{1, {"dormitor[y]"}}, Row{2, {}}}) {
        CAPTURE(row.blanks);
        std::vector<std::string> got;
        for (const WordWithin &w : wordsWithin(letters, words, {1, row.blanks, true}))
            got.push_back(markedSpelling(w, false));
        CHECK(got == row.expected);
    }
}
