#include "arrangementlist.h"
#include "linepattern.h"
#include "plainmatch.h"
#include "testsupport.h"

#include <optional>
#include <vector>

namespace {

std::u16string settingText(const std::u16string &word, const std::vector<std::int32_t> &setting)
{
    std::u16string text;
    for (std::size_t place = 1; place < setting.size(); ++place)
        text += word[std::size_t(setting[place]) - 1];
    return text;
}

// The lines of the list, walked.
std::vector<std::u16string> linesOf(const std::u16string &word)
{
    const ArrangementList list(word);
    std::vector<std::int32_t> setting(word.size() + 1, 0);
    list.unrank(0, setting.data());
    std::vector<std::u16string> lines;
    do
        lines.push_back(settingText(word, setting));
    while (list.step(setting.data()));
    return lines;
}

// Every answer of the pattern against a scan of the lines: the count, the count before
// each line, the next match from each line (with limits), the previous match of each.
void checkAgainstScan(const std::u16string &word, const std::vector<std::u16string> &lines, const std::u16string &pattern)
{
    CAPTURE(printable(word));
    CAPTURE(printable(pattern));
    const LinePattern matcher(word, pattern);
    std::vector<bool> matches;
    for (const std::u16string &line : lines)
        matches.push_back(plainMatch(pattern, line));
    std::uint64_t total = 0;
    for (const bool match : matches)
        total += match;
    // Two stars are refused, though a plain reading could match them.
    if (matcher.problem() == LinePattern::Problem::TwoStars) {
        REQUIRE(matcher.count() == 0);
        REQUIRE(matcher.firstAtOrAfter(0, lines.size()) == std::nullopt);
        return;
    }
    if (matcher.problem() != LinePattern::Problem::None)
        REQUIRE(total == 0);
    REQUIRE(matcher.count() == total);
    const std::uint64_t end = lines.size();
    // By line: the first match at or after it.
    std::vector<std::optional<std::uint64_t>> nextFrom(end + 2);
    for (std::uint64_t line = end; line-- > 0;)
        nextFrom[line] = matches[line] ? std::optional<std::uint64_t>(line) : nextFrom[line + 1];
    const ArrangementList list(word);
    std::vector<std::int32_t> setting(word.size() + 1, 0);
    std::uint64_t before = 0;
    std::optional<std::uint64_t> previous;
    for (std::uint64_t line = 0; line <= end + 1; ++line) {
        CAPTURE(line);
        REQUIRE(matcher.countBefore(line) == before);
        const std::optional<std::uint64_t> next = nextFrom[line];
        for (const std::uint64_t limit : {end, line + 1, line + 2, end / 2})
            REQUIRE(matcher.firstAtOrAfter(line, limit) == (next && *next < limit ? next : std::nullopt));
        if (line < end && matches[line])
            previous = line;
        REQUIRE(matcher.lastAtOrBefore(line) == previous);
        if (line < end) {
            before += matches[line];
            list.unrank(line, setting.data());
            REQUIRE(matcher.matchesSetting(setting.data()) == matches[line]);
        }
    }
}

} // namespace

TEST_CASE("patterns over small words count and find what a scan finds")
{
    struct Row {
        const char *word;
        std::vector<const char *> patterns;
    };
    const Row rows[] = {
        {"TEA", {"TEA", "AET", "T??", "?E?", "???", "*", "T*", "*A", "E*T", "*TEA", "TEA*", "??", "????", "T?*", "X??", "TT?", "**", "T*A*"}},
        {"BANANA", {"B*", "*B", "?A?A?A", "A*A", "NN*", "*N?N*", "AAAB??", "BANANA", "NANABA", "AAAA??", "?????", "*NNN", "Q*"}},
        {"SISSIPPI", {"S*", "*I", "S?S*", "????SS??", "PP*II", "III*", "IIII*", "*S?", "SISSIPPI", "IPPISSIS"}},
        {"A\rB\nA", {"A*", "\r*\n", "?\n*", "A\rB\nA", "\n\n*"}},
    };
    for (const Row &row : rows) {
        const std::u16string word = u16(row.word);
        const std::vector<std::u16string> lines = linesOf(word);
        for (const char *pattern : row.patterns)
            checkAgainstScan(word, lines, u16(pattern));
    }
}

// Every pattern of the word's length over its letters, '?' and an absent letter, and
// each of those shortened by one or two with a '*' put anywhere.
TEST_CASE("every pattern over short words counts and finds what a scan finds")
{
    for (const std::u16string &word : {std::u16string(u"ABBA"), std::u16string(u"L\u00C9V\u00C9L"), std::u16string(u"TEA\u65E5")}) {
        const std::vector<std::u16string> lines = linesOf(word);
        std::u16string alphabet = u"?Z";
        for (const char16_t unit : word)
            if (alphabet.find(unit) == std::u16string::npos)
                alphabet += unit;
        std::vector<std::u16string> patterns{u""};
        for (std::size_t length = 1; length <= word.size(); ++length) {
            std::vector<std::u16string> longer;
            for (const std::u16string &pattern : patterns) {
                if (pattern.size() + 1 == length)
                    for (const char16_t unit : alphabet)
                        longer.push_back(pattern + unit);
                if (pattern.size() + 2 >= word.size() && pattern.size() + 1 == length)
                    longer.push_back(pattern);
            }
            patterns.insert(patterns.end(), longer.begin(), longer.end());
        }
        for (const std::u16string &pattern : patterns) {
            if (pattern.size() == word.size()) {
                checkAgainstScan(word, lines, pattern);
            } else if (pattern.size() + 2 >= word.size()) {
                for (std::size_t at = 0; at <= pattern.size(); ++at)
                    checkAgainstScan(word, lines, pattern.substr(0, at) + u"*" + pattern.substr(at));
            }
        }
    }
}

TEST_CASE("a pattern that cannot match says why")
{
    struct Row {
        const char *name;
        std::u16string word, pattern;
        LinePattern::Problem problem;
        std::u16string offending;
        int wordHolds;
    };
    using P = LinePattern::Problem;
    const Row rows[] = {
        {"fits", u"TEA", u"?E?", P::None, u"", 0},
        {"too short", u"TEA", u"T?", P::WrongLength, u"", 0},
        {"too long", u"TEA", u"T???", P::WrongLength, u"", 0},
        {"too long around a star", u"TEA", u"TE*AS", P::WrongLength, u"", 0},
        {"a letter the word lacks", u"TEA", u"TEX", P::MissingCharacter, u"X", 0},
        {"a character past the BMP", u"TEAS", u"T\U0001F600?", P::MissingCharacter, u"\U0001F600", 0},
        {"lower case", u"TEA", u"tea", P::MissingCharacter, u"t", 0},
        {"too many of a letter", u"TEEA", u"EE*E", P::TooManyOf, u"E", 2},
        {"two stars", u"TEA", u"T**", P::TwoStars, u"", 0},
        {"two stars before a missing letter", u"TEA", u"*X*", P::TwoStars, u"", 0},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const LinePattern pattern(row.word, row.pattern);
        CHECK(pattern.problem() == row.problem);
        CHECK(pattern.offendingCharacter() == row.offending);
        CHECK(pattern.wordHolds() == row.wordHolds);
        CHECK(pattern.count() == (row.problem == P::None ? 2 : 0));
        // TEA's lines: TEA TAE ETA EAT ATE AET.
        CHECK(pattern.firstAtOrAfter(1, 100) == (row.problem == P::None ? std::optional<std::uint64_t>(5) : std::nullopt));
    }
}

// Thirteen distinct letters, and a word whose list is past 2^64 lines: the counts and the
// jumps agree with the plain multinomials and with each other.
TEST_CASE("patterns over long words count by arithmetic and find their matches")
{
    const LinePattern first(u"ABCDEFGHIJKLM", u"M*");
    CHECK(first.count() == 479001600);
    CHECK(first.firstAtOrAfter(0, UINT64_MAX) == std::uint64_t(12) * 479001600);
    CHECK(first.lastAtOrBefore(UINT64_MAX) == std::uint64_t(6227020800) - 1);
    CHECK(first.countBefore(std::uint64_t(12) * 479001600 + 5) == 5);

    const std::u16string long_ = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const LinePattern tail(long_, u"*ZY");
    CHECK(tail.count().str() == "620448401733239439360000");   // 24!
    // The last match lies past 2^64 and cannot be asked for; the first ones can.
    const std::optional<std::uint64_t> firstMatch = tail.firstAtOrAfter(0, UINT64_MAX);
    REQUIRE(firstMatch.has_value());
    CHECK(tail.countBefore(*firstMatch) == 0);
    CHECK(tail.lineOfMatch(0) == *firstMatch);
    const std::optional<std::uint64_t> second = tail.firstAtOrAfter(*firstMatch + 1, UINT64_MAX);
    REQUIRE(second.has_value());
    CHECK(tail.countBefore(*second) == 1);
    CHECK(tail.lastAtOrBefore(*second - 1) == firstMatch);
}
