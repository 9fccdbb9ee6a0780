/*
 * Tests LinePattern, which answers questions about a word's arrangement list for a pattern where ?
 * takes one character and * a run. It counts the matching lines and the matches before a line. It
 * finds the next match at or after a line below a limit, and the last at or before one. For small
 * words, linesOf walks the list from rank 0 with unrank and step, and checkAgainstScan compares
 * every answer with a line-by-line plainMatch. Generated patterns over short words, including
 * surrogate pairs, go through the same scan. Long words whose lists pass 2^64 lines are checked
 * against factorial arithmetic and against each other, and further cases cover why a pattern
 * cannot match and backslash escapes.
 */
#include "arrangementlist.h"
#include "linepattern.h"
#include "patternsyntax.h"
#include "plainmatch.h"
#include "testsupport.h"

#include <optional>
#include <vector>

namespace {

// The lines of the list, walked.
std::vector<std::u16string> linesOf(const std::u16string &word)
{
    const ArrangementList list(word);
    std::vector<std::int32_t> setting(std::size_t(list.length()) + 1, 0);
    list.unrank(0, setting.data());
    std::vector<std::u16string> lines;
    do
        lines.push_back(settingText(word, setting));
    while (list.step(setting.data()));
    return lines;
}

// Every answer of the pattern against a scan of the lines: the count, the count before
// each line, the next match from each line (with limits), the previous match of each.
void checkAgainstScan(const std::u16string &word, const std::vector<std::u16string> &lines,
                      const std::u16string &pattern)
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
    // Any problem other than two stars means no line can match, so the scan must find none too.
    if (matcher.problem() != LinePattern::Problem::None)
        REQUIRE(total == 0);
    REQUIRE(matcher.count() == total);
    const std::uint64_t end = lines.size();
    // By line: the first match at or after it.
    std::vector<std::optional<std::uint64_t>> nextFrom(end + 2);
    // line-- > 0 runs from end - 1 down to 0 without wrapping the unsigned counter, filling each
    // slot from the one after it.
    for (std::uint64_t line = end; line-- > 0;)
        nextFrom[line] = matches[line] ? std::optional<std::uint64_t>(line) : nextFrom[line + 1];
    const ArrangementList list(word);
    std::vector<std::int32_t> setting(std::size_t(list.length()) + 1, 0);
    std::uint64_t before = 0;
    std::optional<std::uint64_t> previous;
    // Lines run one past the end to check answers outside the list.
    for (std::uint64_t line = 0; line <= end + 1; ++line) {
        CAPTURE(line);
        REQUIRE(matcher.countBefore(line) == before);
        const std::optional<std::uint64_t> next = nextFrom[line];
        // The limit is exclusive: a match counts only if it lies below it. With end / 2, the limit
        // may fall at or below the line itself, and then no match is expected.
        for (const std::uint64_t limit : {end, line + 1, line + 2, end / 2})
            REQUIRE(matcher.firstAtOrAfter(line, limit) == (next && *next < limit ? next : std::nullopt));
        // previous is updated before the check because lastAtOrBefore includes the line itself.
        if (line < end && matches[line])
            previous = line;
        REQUIRE(matcher.lastAtOrBefore(line) == previous);
        if (line < end) {
            // before grows only after the check because countBefore excludes the line itself.
            before += matches[line];
            // Each line is unranked into a setting, and matchesSetting must agree with the scan on
            // it.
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
        {"TEA",
         {"TEA", "AET", "T??", "?E?", "???", "*", "T*", "*A", "E*T", "*TEA", "TEA*", "??", "????", "T?*", "X??", "TT?",
          "**", "T*A*"}},
        {"BANANA",
         {"B*", "*B", "?A?A?A", "A*A", "NN*", "*N?N*", "AAAB??", "BANANA", "NANABA", "AAAA??", "?????", "*NNN", "Q*"}},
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
// each of those shortened by one or two with a '*' put anywhere. Patterns are made of
// characters: a surrogate pair is one, and a half of one is a character the word lacks.
TEST_CASE("every pattern over short words counts and finds what a scan finds")
{
    const std::u16string words[] = {u"ABBA", u"L\u00C9V\u00C9L", u"TEA\u65E5", u"\U0001F600A\U0001F600\u00C9",
                                    u"\U0001F600\U0001F601B"};
    for (const std::u16string &word : words) {
        const std::vector<std::u16string> lines = linesOf(word);
        const std::u32string characters = charactersOf(word);
        // The alphabet starts with ?, an absent Z and a lone high surrogate, then adds each
        // distinct character of the word. ABBA thus has five symbols and 625 full-length patterns.
        std::u32string alphabet = U"?Z\xD83D";
        for (const char32_t character : characters)
            if (alphabet.find(character) == std::u32string::npos)
                alphabet += character;
        std::vector<std::u32string> patterns{U""};
        for (std::size_t length = 1; length <= characters.size(); ++length) {
            std::vector<std::u32string> longer;
            for (const std::u32string &pattern : patterns) {
                if (pattern.size() + 1 == length)
                    for (const char32_t character : alphabet)
                        longer.push_back(pattern + character);
                if (pattern.size() + 2 >= characters.size() && pattern.size() + 1 == length)
                    longer.push_back(pattern);
            }
            patterns.insert(patterns.end(), longer.begin(), longer.end());
        }
        // Turns each code point back into UTF-16 with appendCode, so characters past the BMP
        // become pairs in the pattern.
        const auto units = [](const std::u32string &text) {
            std::u16string out;
            for (const char32_t character : text)
                appendCode(out, character);
            return out;
        };
        for (const std::u32string &pattern : patterns) {
            // Full-length patterns are checked as they are; those one or two shorter get a '*' at
            // each position from front to back.
            if (pattern.size() == characters.size()) {
                checkAgainstScan(word, lines, units(pattern));
            } else if (pattern.size() + 2 >= characters.size()) {
                for (std::size_t at = 0; at <= pattern.size(); ++at)
                    checkAgainstScan(word, lines, units(pattern.substr(0, at) + U"*" + pattern.substr(at)));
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
    // wordHolds is how many of the offending character the word has. TEEA holds 2 E, while EE*E
    // asks for 3. TE*AS is too long even with an empty star, since it needs four fixed characters.
    const Row rows[] = {
        {"fits", u"TEA", u"?E?", P::None, u"", 0},
        {"too short", u"TEA", u"T?", P::WrongLength, u"", 0},
        {"too long", u"TEA", u"T???", P::WrongLength, u"", 0},
        {"too long around a star", u"TEA", u"TE*AS", P::WrongLength, u"", 0},
        {"a letter the word lacks", u"TEA", u"TEX", P::MissingCharacter, u"X", 0},
        {"a character past the BMP", u"TEAS", u"T\U0001F600??", P::MissingCharacter, u"\U0001F600", 0},
        {"a pair is one character", u"TE\U0001F600", u"T\U0001F600\U0001F600", P::TooManyOf, u"\U0001F600", 1},
        {"half of a pair", u"T\U0001F600A", u"T\xD83D*", P::MissingCharacter, u"\xD83D", 0},
        {"a pair fits one place", u"T\U0001F600A", u"?\U0001F600?", P::None, u"", 0},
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
        // Lines follow the word's own letter order. ?E? matches TEA at 0 and AET at 5, and ?😀?
        // over T😀A matches T😀A at 0 and A😀T at 5, so both fitting rows count 2.
        CHECK(pattern.count() == (row.problem == P::None ? 2 : 0));
        // TEA's lines: TEA TAE ETA EAT ATE AET.
        CHECK(pattern.firstAtOrAfter(1, 100)
              == (row.problem == P::None ? std::optional<std::uint64_t>(5) : std::nullopt));
    }
}

// Thirteen distinct letters, and a word whose list is past 2^64 lines: the counts and the
// jumps agree with the plain multinomials and with each other.
TEST_CASE("patterns over long words count by arithmetic and find their matches")
{
    // Thirteen distinct letters give 13! = 6227020800 lines. M* fixes M in front, so 12! =
    // 479001600 lines match. M is the word's last letter, so they form the final block, from 12 *
    // 12! to 13! - 1.
    const LinePattern first(u"ABCDEFGHIJKLM", u"M*");
    CHECK(first.count() == 479001600);
    CHECK(first.firstAtOrAfter(0, UINT64_MAX) == std::uint64_t(12) * 479001600);
    CHECK(first.lastAtOrBefore(UINT64_MAX) == std::uint64_t(6227020800) - 1);
    // The block is contiguous, so five lines into it exactly five matches come before.
    CHECK(first.countBefore(std::uint64_t(12) * 479001600 + 5) == 5);

    const std::u16string long_ = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // 26 letters give 26! lines, past 2^64. *ZY fixes the last two letters, leaving 24! matches.
    const LinePattern tail(long_, u"*ZY");
    CHECK(tail.count().str() == "620448401733239439360000"); // 24!
    // The last match lies past 2^64 and cannot be asked for; the first ones can.
    const std::optional<std::uint64_t> firstMatch = tail.firstAtOrAfter(0, UINT64_MAX);
    REQUIRE(firstMatch.has_value());
    CHECK(tail.countBefore(*firstMatch) == 0);
    // Match numbers start at 0, so match 0 is the first match's line.
    CHECK(tail.lineOfMatch(0) == *firstMatch);
    const std::optional<std::uint64_t> second = tail.firstAtOrAfter(*firstMatch + 1, UINT64_MAX);
    REQUIRE(second.has_value());
    CHECK(tail.countBefore(*second) == 1);
    // The last match at or before the line just ahead of the second is the first, so nothing lies
    // between them.
    CHECK(tail.lastAtOrBefore(*second - 1) == firstMatch);

    // Lines at and past 2^64 have exact numbers: '*' matches each of them, and the first
    // match of '*ZY' from 2^64 on is a line ending in ZY with no match between.
    const LinePattern any(long_, u"*");
    const ExactCount wide = ExactCount(1) << 64;
    for (const ExactCount &line : {ExactCount(wide - 1), wide, ExactCount(wide + 1), ExactCount(wide << 1)}) {
        CAPTURE(line.str());
        // '*' matches every line, so n lines come before line n, and the first match from n is n
        // itself. A limit equal to the line is an empty range.
        CHECK(any.countBefore(line) == line);
        CHECK(any.firstAtOrAfter(line, line + 12) == line);
        CHECK(any.firstAtOrAfter(line, line) == std::nullopt);
    }
    const std::optional<ExactCount> pastWide = tail.firstAtOrAfter(wide, wide << 1);
    REQUIRE(pastWide.has_value());
    // Equal counts before both lines mean no match lies between 2^64 and the one found.
    CHECK(tail.countBefore(*pastWide) == tail.countBefore(wide));
    const ArrangementList list(long_);
    std::vector<std::int32_t> setting(27, 0);
    // unrankAnyLine takes a rank past 2^64. The 27 slots follow the length-plus-one layout used
    // above.
    unrankAnyLine(list, WordTally(long_), *pastWide, setting.data());
    CHECK(settingText(long_, setting).substr(24) == u"ZY");
}

TEST_CASE("a backslash makes ?, * and itself plain characters of a pattern")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::u16string pattern;
        ExactCount count;
    };
    // \?* over A?B takes a literal ? first and matches ?AB and ?BA, so 2. \A? over A\B matches
    // only \AB, so 1. A lone trailing backslash is itself.
    const Row rows[] = {
        {"an escaped ? is no wild card", u"A?B", u"\\?*", 2},
        {"an escaped * is no run", u"A*B", u"?\\*?", 2},
        {"an escaped backslash", u"A\\B", u"\\\\??", 2},
        {"a backslash before another character is itself", u"A\\B", u"\\A?", 1},
        {"a lone backslash at the end is itself", u"AB\\", u"??\\", 2},
        {"the word itself, escaped", u"?*\\", u"\\?\\*\\\\", 1},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const LinePattern pattern(row.word, row.pattern);
        CHECK(pattern.problem() == LinePattern::Problem::None);
        CHECK(pattern.count() == row.count);
    }
    // escapedPattern puts a backslash before each ?, * and backslash.
    CHECK(escapedPattern(u"A?*\\B") == u"A\\?\\*\\\\B");
    const LinePattern plain(u"?*\\", escapedPattern(u"\\*?"));
    CHECK(plain.count() == 1);
    CHECK(plain.lineOfMatch(0) == 5);
}
