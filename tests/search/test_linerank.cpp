#include "arrangementlist.h"
#include "linerank.h"
#include "listarithmetic.h"
#include "testsupport.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Every word of n characters up to the naming of its characters (the first is kind 0,
// each next one a kind seen before or the next new one), spelt with `alphabet`'s characters.
std::vector<std::u16string> everyPattern(int n, const std::u32string &alphabet)
{
    std::vector<std::vector<int>> shapes{{}};
    for (int place = 0; place < n; ++place) {
        std::vector<std::vector<int>> longer;
        for (const std::vector<int> &shape : shapes) {
            const int newest = shape.empty() ? -1 : *std::max_element(shape.begin(), shape.end());
            for (int kind = 0; kind <= newest + 1; ++kind) {
                longer.push_back(shape);
                longer.back().push_back(kind);
            }
        }
        shapes = std::move(longer);
    }
    std::vector<std::u16string> words;
    for (const std::vector<int> &shape : shapes) {
        std::u16string word;
        for (const int kind : shape)
            appendCode(word, alphabet[std::size_t(kind)]);
        words.push_back(word);
    }
    return words;
}

std::u16string lineText(const ArrangementList &list, std::uint64_t line)
{
    std::vector<std::int32_t> setting(std::size_t(list.length()) + 1, 0);
    list.unrank(line, setting.data());
    return settingText(list.word(), setting);
}

// A random number below `bound`, from 64-bit pieces.
ExactCount randomBelow(std::mt19937_64 &random, const ExactCount &bound)
{
    ExactCount value = 0;
    for (ExactCount reach = 1; reach < bound * 1024; reach <<= 64)
        value = (value << 64) + ExactCount(random());
    return value % bound;
}

} // namespace

// Two spellings, so that nothing hangs on the order of the units' values: line breaks and
// characters past Latin-1 first, then the other way round; and a third with surrogate
// pairs, each one character. Every line of every word up to seven characters; of the 9.9
// million lines of the words of eight, every 13th and the last (all of them take minutes
// in the sanitized build).
TEST_CASE("every line of every short word ranks back to its line")
{
    const std::u32string alphabets[] = {U"\r\n\u03A9A\u65E5b\u00E9Z", U"Z\u00E9b\u65E5A\u03A9\n\r",
                                        U"\U0001F600A\U00010428\u00E9\U0001F601\u65E5\rZ"};
    for (const std::u32string &alphabet : alphabets) {
        for (int n = 1; n <= (alphabet[0] > 0xFFFF ? 7 : 8); ++n) {
            for (const std::u16string &word : everyPattern(n, alphabet)) {
                const ArrangementList list(word);
                const LineRanker ranker(word);
                CAPTURE(printable(word));
                REQUIRE(exactLineCount(list) == list.lineCount());
                std::vector<std::int32_t> setting(std::size_t(n) + 1, 0);
                list.unrank(0, setting.data());
                std::int64_t firstDifference = -1;
                const std::uint64_t stride = n < 8 ? 1 : 13;
                for (std::uint64_t line = 0; line < list.lineCount() && firstDifference < 0; ++line) {
                    if ((line % stride == 0 || line + 1 == list.lineCount())
                        && ranker.lineOf(settingText(word, setting)) != ExactCount(line))
                        firstDifference = std::int64_t(line);
                    list.step(setting.data());
                }
                CHECK(firstDifference == -1);
            }
        }
    }
}

TEST_CASE("random lines of long words rank back to their line")
{
    std::mt19937_64 random(testSeed());
    for (int round = 0; round < 400; ++round) {
        const std::u16string word = randomWord(random, round);
        const ArrangementList list(word);
        const std::uint64_t count = list.lineCount();
        const std::uint64_t line = count == UINT64_MAX ? random() : random() % count;
        CAPTURE(printable(word));
        CAPTURE(line);
        CHECK(lineOf(list, lineText(list, line)) == ExactCount(line));
    }
}

// Past 2^64 lines the list's own unranking stops; these are unranked by counting alone,
// each a kept setting whose rank is the line asked for.
TEST_CASE("lines past 2^64 unrank and rank back")
{
    std::mt19937_64 random(testSeed());
    for (int round = 0; round < 200; ++round) {
        const int n = 22 + int(random() % 60);
        const int letters = 2 + int(random() % 30);
        std::u16string word;
        for (int i = 0; i < n; ++i)
            word += char16_t(u'A' + random() % std::uint64_t(letters));
        const ArrangementList list(word);
        const WordTally tally(word);
        const ExactCount count = exactLineCount(list);
        const ExactCount line = round == 0 ? count - 1 : randomBelow(random, count);
        CAPTURE(printable(word));
        CAPTURE(line.str());
        std::vector<std::int32_t> setting(std::size_t(n) + 1, 0);
        unrankAnyLine(list, tally, line, setting.data());
        std::vector<std::int32_t> sorted(setting.begin() + 1, setting.end());
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            REQUIRE(sorted[std::size_t(i)] == i + 1);
        // Kept: equal characters keep their positions in increasing order.
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b)
                if (word[std::size_t(setting[std::size_t(a)]) - 1] == word[std::size_t(setting[std::size_t(b)]) - 1])
                    REQUIRE(setting[std::size_t(a)] < setting[std::size_t(b)]);
        CHECK(lineOf(list, settingText(word, setting)) == line);
    }
}

TEST_CASE("what is not an arrangement of the word has no line")
{
    struct Row {
        const char *name;
        std::u16string word, text;
    };
    const Row rows[] = {
        {"shorter", u"TEA", u"TE"},
        {"longer", u"TEA", u"TEAS"},
        {"empty", u"TEA", u""},
        {"a letter the word lacks", u"TEA", u"TEX"},
        {"too many of a letter", u"TEA", u"TTE"},
        {"other case", u"TEA", u"tea"},
        {"a line break the word lacks", u"A\rB", u"A\nB"},
        {"a pair for two letters", u"TEA", u"T\U0001F600"},
        {"half of a pair", u"T\U0001F600A",
         u"T\xD83D"
         u"A"},
        {"a pair's units apart", u"\U0001F600A",
         u"\xD83D"
         u"A\xDE00"},
        {"two pairs for one", u"\U0001F600A", u"\U0001F600\U0001F600"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        CHECK_FALSE(lineOf(ArrangementList(row.word), row.text).has_value());
    }
    CHECK(lineOf(ArrangementList(u"TEA"), u"AET") == ExactCount(5));
    CHECK(lineOf(ArrangementList(u"\U0001F600AB"), u"AB\U0001F600") == ExactCount(3));
    CHECK(lineOf(ArrangementList(u"\U0001F600\U0001F600"), u"\U0001F600\U0001F600") == ExactCount(0));
}

TEST_CASE("the exact line count is the multinomial of the word")
{
    CHECK(exactLineCount(ArrangementList(u"MISSISSIPPI")) == 34650);
    CHECK(exactLineCount(ArrangementList(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ")).str() == "403291461126605635584000000");
    CHECK(exactLineCount(ArrangementList(std::u16string(40, u'A') + u"B")) == 41);
    CHECK(exactLineCount(ArrangementList(u"\U0001F600AB")) == 6);
    CHECK(exactLineCount(ArrangementList(u"\U0001F600\U0001F600")) == 1);
}
