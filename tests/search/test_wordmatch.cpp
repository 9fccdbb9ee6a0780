/*
 * Checks wordsOfList, which reads a newline-separated UTF-8 list and yields the entries that are
 * arrangements of a word, each with its line among the word's arrangements. found drains it into
 * (entry, line) pairs. lineOfText gets the expected lines from ArrangementList and lineOf, so the
 * rows give arrangements as text, not ranks. Upper-casing and UTF-8/UTF-16 conversion, on which
 * the matching rests, are checked at the end.
 */
#include "arrangementlist.h"
#include "linerank.h"
#include "testsupport.h"
#include "textcoding.h"
#include "uppercase.h"
#include "wordmatch.h"

#include <sstream>

namespace {

using Found = std::vector<std::pair<std::string, ExactCount>>;

// Pairs are kept in the order wordsOfList yields them, which the first case shows is by line, not
// list order.
Found found(std::u16string_view word, const std::string &wordList)
{
    std::istringstream stream(wordList);
    Found out;
    for (const WordLine &entry : wordsOfList(word, stream))
        out.emplace_back(entry.word, entry.line);
    return out;
}

// lineOf's result is dereferenced unchecked, so the caller must pass an arrangement of the word.
ExactCount lineOfText(std::u16string_view word, std::u16string_view arrangement)
{
    return *lineOf(ArrangementList(std::u16string(word)), arrangement);
}

} // namespace

TEST_CASE("the words of a list are found on their lines, once a line")
{
    // TEA's lines: TEA TAE ETA EAT ATE AET.
    const std::string list = "ate\nEat\neat\neta\nTea\ntea\nteas\nte\ntee\nat e\nTEA\r\n";
    CHECK(found(u"TEA", list) == Found{{"Tea", 0}, {"eta", 2}, {"Eat", 3}, {"ate", 4}});
    CHECK(found(u"TEA", "").empty());
    CHECK(found(u"XYZ", list).empty());
}

TEST_CASE("words with other case, accents and apostrophes are characters like any")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::string list;
        std::vector<std::pair<std::string, std::u16string>> expected; // entry, its upper-cased line
    };
    // Each entry is kept when its upper-cased, normalised text is an arrangement of the word.
    // strasse adds nothing because straße already took line STRASSE, and café adds nothing after
    // cafe plus a combining acute. ete misses because E is not É. Marks in another order still
    // match. Lines with a bad byte never match, even against a word holding U+FFFD. A surrogate
    // pair counts as one character, but lone halves around A never match the pair.
    const Row rows[] = {
        {"accents upper-cased",
         u"\u00C9T\u00C9",
         "\xC3\xA9t\xC3\xA9\nete\n\xC3\x89T\xC3\x89\n",
         {{"\xC3\xA9t\xC3\xA9", u"\u00C9T\u00C9"}}},
        {"apostrophes", u"IT'S", "it's\n'tis\ntis\nits\n", {{"it's", u"IT'S"}, {"'tis", u"'TIS"}}},
        {"sharp s to SS",
         u"STRASSE",
         "stra\xC3\x9F"
         "e\nstrasse\n",
         {{"stra\xC3\x9F"
           "e",
           u"STRASSE"}}},
        {"Greek",
         u"\u0391\u0392\u0393",
         "\xCE\xB3\xCE\xB2\xCE\xB1\n",
         {{"\xCE\xB3\xCE\xB2\xCE\xB1", u"\u0393\u0392\u0391"}}},
        {"malformed UTF-8 is no word", u"AB", "a\xFF\nba\n", {{"ba", u"BA"}}},
        {"a list saved decomposed, the word composed",
         u"CAF\u00C9",
         "cafe\xCC\x81\ncaf\xC3\xA9\nface\xCC\x81\n",
         {{"cafe\xCC\x81", u"CAF\u00C9"}, {"face\xCC\x81", u"FAC\u00C9"}}},
        {"a list saved composed, the word decomposed",
         u"CAFE\u0301",
         "caf\xC3\xA9\nfa\xCC\x81"
         "ce\n",
         {{"caf\xC3\xA9", u"CAFE\u0301"},
          {"fa\xCC\x81"
           "ce",
           u"FA\u0301CE"}}},
        {"marks typed in another order",
         u"A\u0323\u0302B",
         "ba\xCC\x82\xCC\xA3\n",
         {{"ba\xCC\x82\xCC\xA3", u"BA\u0323\u0302"}}},
        {"malformed UTF-8 is no word, even where the word holds U+FFFD",
         u"A\uFFFDB",
         "a\xFF"
         "b\nb\xEF\xBF\xBD"
         "a\n",
         {{"b\xEF\xBF\xBD"
           "a",
           u"B\uFFFDA"}}},
        {"a pair is one character",
         u"\U0001F600AB",
         "ab\xF0\x9F\x98\x80\nb\xF0\x9F\x98\x80"
         "a\nab\n\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n",
         {{"ab\xF0\x9F\x98\x80", u"AB\U0001F600"},
          {"b\xF0\x9F\x98\x80"
           "a",
           u"B\U0001F600A"}}},
        {"a pair and lone halves",
         u"\xD83D"
         u"A\xDE00",
         "\xF0\x9F\x98\x80"
         "a\n",
         {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        Found expected;
        // Each expected line is the rank of the upper-cased text among the row word's
        // arrangements.
        for (const auto &[entry, line] : row.expected)
            expected.emplace_back(entry, lineOfText(row.word, line));
        // Whole vectors are compared, so extra, missing or reordered entries all fail.
        CHECK(found(row.word, row.list) == expected);
    }
}

TEST_CASE("entries that are not UTF-8 are counted, and a mangled spelling never hides a good one")
{
    // TEA's lines: TEA TAE ETA EAT ATE AET.
    std::istringstream stream("tea\n\xFF\xFE"
                              "eat\nat\xC3"
                              "e\n\xE1\x80\nate\n");
    // wordsOfList adds one for each malformed entry. Here there are three: the lines starting FF
    // FE, holding a cut-off C3, and the truncated E1 80.
    std::uint64_t notUtf8 = 0;
    Found out;
    for (const WordLine &entry : wordsOfList(u"TEA", stream, &notUtf8))
        out.emplace_back(entry.word, entry.line);
    CHECK(out == Found{{"tea", 0}, {"ate", 4}});
    CHECK(notUtf8 == 3);
}

TEST_CASE("upper-casing follows the window's, special cases included")
{
    struct Row {
        std::u16string text, upper;
    };
    // Full mappings may lengthen text (ß to SS, ŉ to ʼN). Characters past the BMP map as pairs. A
    // lone surrogate is kept when no character before it has changed, and becomes U+FFFD after one
    // has.
    const Row rows[] = {
        {u"tea", u"TEA"},
        {u"stra\u00DFe", u"STRASSE"},
        {u"\u0149", u"\u02BCN"},
        {u"\u00FF\u00E9", u"\u0178\u00C9"},
        {u"\U00010428x", u"\U00010400X"}, // Deseret, past the BMP
        {u"\xD801"
         u"b",
         u"\xD801"
         u"B"}, // a lone surrogate before the first change stays
        {u"a\xD801"
         u"b",
         u"A\uFFFD"
         u"B"}, // after it, it is replaced
        {u"\u65E5\r\n", u"\u65E5\r\n"},
    };
    for (const Row &row : rows) {
        CAPTURE(printable(row.text));
        CHECK(upperCased(row.text) == row.upper);
    }
    CHECK(utf16FromUtf8("t\xC3\xA9\xF0\x9F\x98\x80") == u"t\u00E9\U0001F600");
    // The overlong C0 AF gives two replacements and the encoded surrogate ED A0 80 gives three,
    // one for each rejected byte, before the valid "!".
    CHECK(utf16FromUtf8("\xC0\xAF\xED\xA0\x80!") == u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD!");
    // isUtf8 holds exactly where utf16FromUtf8 replaces nothing
    for (const std::string bytes : {"t\xC3\xA9\xF0\x9F\x98\x80", "", "\xEF\xBF\xBD", "\xC0\xAF", "\xED\xA0\x80",
                                    "\xF4\x90\x80\x80", "\xC3", "a\xE2\x82", "\x80", "\xF4\x8F\xBF\xBF"}) {
        CAPTURE(bytes);
        const std::u16string units = utf16FromUtf8(bytes);
        // "\xEF\xBF\xBD" is a real U+FFFD and round-trips. Code points past U+10FFFF, lone
        // continuations and truncated sequences do not.
        CHECK(isUtf8(bytes) == (utf8FromUtf16(units) == bytes));
    }
}
