#include "arrangementlist.h"
#include "exactcount.h"
#include "listarithmetic.h"
#include "testsupport.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

using Setting = std::vector<std::int32_t>; // elements 1..n; element 0 unused

// The kept settings of a word in the order the search discovers them, found the plain
// way: every ordering of the positions, in lexicographic order, kept when equal
// characters keep their positions increasing. A surrogate pair is one character.
std::vector<Setting> keptSettingsByWalking(const std::u16string &units)
{
    const std::u32string word = charactersOf(units);
    const int n = int(word.size());
    // By position: the nearest earlier position holding the same character, or 0.
    std::vector<std::int32_t> earlierTwin(std::size_t(n) + 1, 0);
    for (int position = 1; position <= n; ++position)
        for (int earlier = 1; earlier < position; ++earlier)
            if (word[std::size_t(earlier) - 1] == word[std::size_t(position) - 1])
                earlierTwin[std::size_t(position)] = earlier;
    Setting setting(std::size_t(n) + 1, 0);
    std::iota(setting.begin() + 1, setting.end(), 1);
    std::vector<int> placeOf(std::size_t(n) + 1, 0);
    std::vector<Setting> kept;
    do {
        for (int place = 1; place <= n; ++place)
            placeOf[std::size_t(setting[std::size_t(place)])] = place;
        bool keeps = true;
        for (int position = 1; position <= n && keeps; ++position) {
            const std::int32_t twin = earlierTwin[std::size_t(position)];
            keeps = twin == 0 || placeOf[std::size_t(twin)] < placeOf[std::size_t(position)];
        }
        if (keeps)
            kept.push_back(setting);
    } while (std::next_permutation(setting.begin() + 1, setting.end()));
    return kept;
}

// Every word of n characters up to the naming of its letters: A first, and each letter
// either one seen before or the next new one.
std::vector<std::u16string> everyPattern(int n)
{
    std::vector<std::u16string> words{u""};
    for (int place = 0; place < n; ++place) {
        std::vector<std::u16string> longer;
        for (const std::u16string &word : words) {
            const char16_t newest = word.empty() ? u'@' : *std::max_element(word.begin(), word.end());
            for (char16_t letter = u'A'; letter <= newest + 1; ++letter)
                longer.push_back(word + letter);
        }
        words = std::move(longer);
    }
    return words;
}

// n! / (k1! k2! ...), exactly.
ExactCount multinomial(const std::map<char32_t, int> &counts)
{
    ExactCount result = 1;
    ExactCount total = 0;
    for (const auto &[unit, count] : counts) {
        for (ExactCount j = 1; j <= ExactCount(count); ++j) {
            ++total;
            // result * total is divisible by j; divide first where they share factors.
            ExactCount a = result, b = j;
            while (b != 0) {
                const ExactCount r = a % b;
                a = b;
                b = r;
            }
            result = result / a * (total / (j / a));
        }
    }
    return result;
}

// The line of a kept setting: for each place, the completions of every smaller choice.
ExactCount rankOf(const std::u16string &units, const Setting &setting)
{
    const std::u32string word = charactersOf(units);
    const int n = int(word.size());
    std::map<char32_t, int> remaining;
    for (char32_t unit : word)
        ++remaining[unit];
    std::vector<bool> used(std::size_t(n) + 1, false);
    ExactCount rank = 0;
    for (int place = 1; place <= n; ++place) {
        const std::int32_t chosen = setting[std::size_t(place)];
        std::map<char32_t, bool> seen;
        for (std::int32_t position = 1; position < chosen; ++position) {
            const char32_t unit = word[std::size_t(position) - 1];
            if (used[std::size_t(position)] || seen[unit])
                continue;
            seen[unit] = true; // the smallest unused position of its character: a choice
            --remaining[unit];
            rank += multinomial(remaining);
            ++remaining[unit];
        }
        used[std::size_t(chosen)] = true;
        --remaining[word[std::size_t(chosen) - 1]];
    }
    return rank;
}

Setting unranked(const ArrangementList &list, std::uint64_t line)
{
    Setting setting(std::size_t(list.length()) + 1, 0);
    list.unrank(line, setting.data());
    return setting;
}

std::u16string textOf(const ArrangementList &list, std::uint64_t lines)
{
    std::u16string text(std::size_t(list.unitsOfLines(lines)), u'?');
    list.read(0, std::int64_t(text.size()), text.data());
    return text;
}

} // namespace

TEST_CASE("the number of lines is the number of distinct arrangements")
{
    struct Row {
        const char *word;
        std::uint64_t lines;
    };
    const Row rows[] = {
        {"A", 1},
        {"ABCD", 24},
        {"AAB", 3},
        {"MISSISSIPPI", 34650},
        {"ZZZZZZ", 1},
        {"BOOKKEEPER", 151200},
        {"ABCDEFGHIJKLM", 6227020800},
        {"ABCDEFGHIJKLMNOPQRST", 2432902008176640000},
        {"ABCDEFGHIJKLMNOPQRSTU", UINT64_MAX}, // 21! is past 64 bits
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", UINT64_MAX},
    };
    for (const Row &row : rows) {
        CAPTURE(row.word);
        CHECK(ArrangementList(u16(row.word)).lineCount() == row.lines);
    }
}

// Unranking and stepping against the walk, for every line of every word of up to eight
// characters, whatever letters repeat where.
TEST_CASE("every line of every short word is the walk's")
{
    // Every pattern of letters, and words whose pairs are one character each.
    std::vector<std::vector<std::u16string>> byLength(9);
    for (int n = 1; n <= 8; ++n)
        byLength[std::size_t(n)] = everyPattern(n);
    for (const std::u16string &word : {std::u16string(u"\U0001F600"), std::u16string(u"\U0001F600\U0001F600"),
                                       std::u16string(u"\U0001F600AB"), std::u16string(u"\U0001F600A\U0001F600\u00C9A"),
                                       std::u16string(u"\U00010428\U0001F600\U00010428\U0001F600B")})
        byLength[charactersOf(word).size()].push_back(word);
    for (int n = 1; n <= 8; ++n) {
        for (const std::u16string &word : byLength[std::size_t(n)]) {
            const std::vector<Setting> walked = keptSettingsByWalking(word);
            const ArrangementList list(word);
            CAPTURE(printable(word));
            REQUIRE(list.lineCount() == walked.size());
            // The first line where unranking, stepping or the step's answer differs.
            std::int64_t firstDifference = -1;
            Setting stepped = unranked(list, 0);
            Setting setting(std::size_t(n) + 1, 0);
            for (std::size_t line = 0; line < walked.size() && firstDifference < 0; ++line) {
                list.unrank(line, setting.data());
                const bool more = list.step(stepped.data());
                if (setting != walked[line] || more != (line + 1 < walked.size())
                    || (more && stepped != walked[line + 1]))
                    firstDifference = std::int64_t(line);
            }
            CHECK(firstDifference == -1);
        }
    }
}

// Random lines of random words up to the longest a run counts exactly: each is a kept
// setting, its rank counted the plain way is the line asked for, and a step leads to
// the next line.
TEST_CASE("random lines of long words unrank exactly")
{
    std::mt19937_64 random(testSeed());
    for (int round = 0; round < 400; ++round) {
        const std::u16string word = randomWord(random, round);
        const ArrangementList list(word);
        const std::uint64_t count = list.lineCount();
        const std::uint64_t line = count == UINT64_MAX ? random() : random() % count;
        CAPTURE(printable(word));
        CAPTURE(line);
        const Setting setting = unranked(list, line);
        Setting sorted(setting.begin() + 1, setting.end());
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < list.length(); ++i)
            REQUIRE(sorted[std::size_t(i)] == i + 1);
        REQUIRE(rankOf(word, setting) == ExactCount(line));
        if (line + 1 < count) {
            Setting next = setting;
            REQUIRE(list.step(next.data()));
            REQUIRE(next == unranked(list, line + 1));
        }
    }
}

// Line 2^64 - 1 is the last a 64-bit line number names: its setting, and the steps into
// and out of it, for words whose lists go on past it.
TEST_CASE("the lines around 2^64 follow each other")
{
    struct Row {
        const char *name;
        std::u16string word;
    };
    const Row rows[] = {
        {"distinct letters", u"ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"repeats and accents", u"\u00C9LAN VITAL \u00C0 LA FRAN\u00C7AISE"},
        {"twenty-one letters", u"ABCDEFGHIJKLMNOPQRSTU"},
        {"pairs and repeats", u"\U0001F600BCDEFGHIJKLMNOPQ\U0001F600STUVWXYZ"},
    };
    const ExactCount wide = ExactCount(1) << 64;
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const ArrangementList list(row.word);
        REQUIRE(list.lineCount() == UINT64_MAX);
        const WordTally tally(row.word);
        Setting setting = unranked(list, UINT64_MAX - 3);
        for (std::uint64_t line = UINT64_MAX - 2; line != 0; ++line) { // up to 2^64 - 1, then round to 0
            CAPTURE(line);
            REQUIRE(list.step(setting.data()));
            CHECK(setting == unranked(list, line));
            CHECK(rankOf(row.word, setting) == ExactCount(line));
        }
        // On past 2^64, where lines are exact numbers.
        for (ExactCount line = wide; line < wide + 3; ++line) {
            CAPTURE(line.str());
            REQUIRE(list.step(setting.data()));
            Setting far(setting.size(), 0);
            unrankAnyLine(list, tally, line, far.data());
            CHECK(setting == far);
            CHECK(rankOf(row.word, setting) == line);
        }
    }
}

TEST_CASE("lines of words longer than any count")
{
    // A thousand A and a B: the B walks from the end to the front.
    const std::u16string many = std::u16string(1000, u'A') + u'B';
    const ArrangementList list(many);
    CHECK(list.lineCount() == 1001);
    for (const std::uint64_t line : {0u, 1u, 500u, 1000u}) {
        CAPTURE(line);
        std::u16string text(1001, u'?');
        list.read(list.unitsOfLines(line + 1) - 1001, 1001, text.data());
        CHECK(text.find(u'B') == std::size_t(1000 - line));
    }

    // Forty different letters: past 2^64 lines, the early ones change only at the end.
    std::u16string letters;
    for (int i = 0; i < 40; ++i)
        letters += char16_t(u'!' + i);
    const ArrangementList wide(letters);
    CHECK(wide.lineCount() == UINT64_MAX);
    const Setting line = unranked(wide, 5); // the sixth ordering of the last three
    for (int place = 1; place <= 37; ++place)
        CHECK(line[std::size_t(place)] == place);
    CHECK(Setting(line.begin() + 38, line.end()) == Setting{40, 39, 38});
}

TEST_CASE("the text reads as the lines joined by CRLF, from anywhere")
{
    for (const std::u16string &word :
         {std::u16string(u"ABC"), std::u16string(u"AAB"), std::u16string(u"MISSIS"), std::u16string(u"A"),
          std::u16string(u"\U0001F600AB"), std::u16string(u"\U0001F600\u00C9\U0001F600\U00010428")}) {
        CAPTURE(printable(word));
        const ArrangementList list(word);
        const std::vector<Setting> walked = keptSettingsByWalking(word);
        std::u16string expected;
        for (const Setting &setting : walked) {
            if (!expected.empty())
                expected += u"\r\n";
            expected += settingText(word, setting);
        }
        CHECK(textOf(list, walked.size()) == expected);
        // Ranges read backwards, one unit at a time, land on the same units.
        bool same = true;
        for (std::int64_t at = std::int64_t(expected.size()) - 1; at >= 0; --at)
            same = same && list.at(at) == expected[std::size_t(at)];
        CHECK(same);
    }
}

TEST_CASE("what the list vouches about its lines")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::int64_t length;
        std::int64_t innerBreaks;
        bool latin1;
    };
    const Row rows[] = {
        {"letters", u"TEA", 3, 0, true},
        {"Latin-1 letters", u"\u00C9\u00DFY", 3, 0, true},
        {"beyond Latin-1", u"\u03A9AB", 3, 0, false},
        {"a surrogate pair, three characters", u"\U0001F600AB", 4, 0, false},
        {"a carriage return", u"T\rA", 3, 1, true},
        {"two line feeds", u"\n\nXY", 4, 2, true},
        {"both kinds of break", u"\r\nX", -1, 0, true},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const ArrangementList list(row.word);
        CHECK(list.lineShape().length == row.length);
        if (row.length >= 0)
            CHECK(list.lineShape().innerBreaks == row.innerBreaks);
        CHECK(list.isLatin1() == row.latin1);
    }
}
