#include "arrangementfilter.h"
#include "keptstretches.h"
#include "oracle.h"
#include "progresstext.h"
#include "runlook.h"
#include "searchengine.h"
#include "testpacer.h"
#include "testsupport.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// The calls a test looks at: every one, or a sparse, fixed pattern that leaves long
// stretches between two looks.
std::vector<std::uint64_t> lookCalls(std::uint64_t calls, bool everyCall)
{
    std::vector<std::uint64_t> chosen;
    for (std::uint64_t call = 1; call <= calls; ++call)
        if (everyCall || call % 37 == 0 || call % 101 == 1 || call + 3 > calls)
            chosen.push_back(call);
    return chosen;
}

void checkCompleteRun(const SearchEngine &engine, const Oracle::Walk &expected, const TestPacer &pump)
{
    const int n = engine.length();
    CHECK(printable(listSoFar(engine)) == printable(Oracle::joined(expected.lines)));
    CHECK(engine.foundCount() == expected.lines.size());
    CHECK(engine.totalCount().text() == u16(std::to_string(expected.lines.size())));
    CHECK(digits(engine.currentPass()) == std::to_string(expected.passes.size() + 1));
    CHECK(pump.calls() == expected.pumpCalls);
    // Round to the identity, wrapped once.
    CHECK(engine.odometer()[0] == 1);
    for (int i = 1; i <= n; ++i)
        CHECK(engine.odometer()[i] == i);
}

const char *const shortWords[] = {"AAB",    "ABA",    "BAA",    "AABB",   "ABAB",  "ABBA",   "AAAB",
                                  "ABCA",   "AAAAB",  "AABBC",  "ABCAB",  "A B A", "AAAAAB", "AABBCC",
                                  "ABCABC", "AAABBB", "MISSIS", "ABCDEA", "ABCD",  "Q"};
const char *const longerWords[] = {"AAAAAAB", "AABBCCD", "ABACADA", "ZZZZZZZ", "BANANAS", "ABCDEFA", "ABCDEFG"};

// Looks at every servicing of `pump` against the literal search: the first difference
// it finds (empty for none) and how many servicings there were.
struct ServicingCheck {
    ServicingCheck(TestPacer &pump, const SearchEngine &engine, const Oracle::Walk &expected)
    {
        pump.onService = [this, &pump, &engine, &expected] {
            ++servicings;
            if (firstDifference.empty())
                firstDifference = differenceAt(pump.calls(), engine, expected, true);
        };
    }
    ServicingCheck(const ServicingCheck &) = delete; // the pump's handler refers to this one
    ServicingCheck &operator=(const ServicingCheck &) = delete;

    std::string firstDifference;
    std::size_t servicings = 0;
};

} // namespace

// The engine against the search done step by step: the same list, the same pass and
// counts at every pump call someone looks at, the same endings, however it skips.
TEST_CASE("hooks see the literal search's pass and counts at their exact call")
{
    struct Row {
        const char *word;
        TestPacer::Servicing servicing;
        bool everyCall;
    };
    std::vector<Row> rows;
    for (const char *word : shortWords) {
        rows.push_back({word, TestPacer::Servicing::Never, true});
        rows.push_back({word, TestPacer::Servicing::Never, false});
        if (std::string(word).size() <= 5)
            rows.push_back({word, TestPacer::Servicing::EveryCall, false});
    }
    for (const char *word : longerWords)
        rows.push_back({word, TestPacer::Servicing::Never, false});

    for (const Row &row : rows) {
        CAPTURE(row.word);
        CAPTURE(row.everyCall);
        CAPTURE(int(row.servicing));
        const Oracle::Walk expected = Oracle::walk(u16(row.word));
        TestPacer pump(row.servicing);
        SearchEngine engine(u16(row.word));
        std::string firstDifference;
        std::size_t looks = 0;
        const std::vector<std::uint64_t> calls = lookCalls(expected.pumpCalls, row.everyCall);
        for (std::uint64_t call : calls) {
            pump.atCall(call, [&, call] {
                ++looks;
                if (firstDifference.empty())
                    firstDifference = differenceAt(call, engine, expected, std::string(row.word).size() <= 5);
            });
        }
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        CHECK(firstDifference == "");
        CHECK(looks == calls.size());
        checkCompleteRun(engine, expected, pump);
    }
}

// The path users run: nobody looks at single calls, so words of distinct letters go in
// batches and words with repeats skip whole stretches; the pump services at the end of
// every block it is handed. Each servicing sees exactly what the step-by-step search
// shows at that call: the pass, the status line, the bar's share, the found count and
// the list so far.
TEST_CASE("every servicing of the batched and skipping run sees the literal search")
{
    std::vector<const char *> words(std::begin(shortWords), std::end(shortWords));
    words.insert(words.end(), std::begin(longerWords), std::end(longerWords));
    words.insert(words.end(), {"ABCDEF", "ABCDE", "AB", "BA", "A"});
    for (const char *word : words) {
        CAPTURE(word);
        const Oracle::Walk expected = Oracle::walk(u16(word));
        TestPacer pump(TestPacer::Servicing::EndOfBlock);
        SearchEngine engine(u16(word));
        ServicingCheck check(pump, engine, expected);
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        CHECK(check.firstDifference == "");
        CHECK(check.servicings > 0);
        checkCompleteRun(engine, expected, pump);
    }
}

// Someone looking at one call splits the stretch that holds it, while the pump services
// at the end of every block, the split ones too: each servicing still sees the literal
// search. (A fuzzer's find: a part of one pass counted its line before its advance.)
TEST_CASE("servicings at block ends beside a hook see the literal search")
{
    struct Row {
        const char *word;
        std::uint64_t hookCall;
    };
    for (const Row row : {Row{"AABC", 256}, Row{"AABC", 201}, Row{"ABAB", 100}, Row{"MISSIS", 30000},
                          Row{"AAABBB", 5000}, Row{"AABBCCD", 400000}}) {
        CAPTURE(row.word);
        CAPTURE(row.hookCall);
        const Oracle::Walk expected = Oracle::walk(u16(row.word));
        TestPacer pump(TestPacer::Servicing::EndOfBlock);
        SearchEngine engine(u16(row.word));
        ServicingCheck check(pump, engine, expected);
        bool hookRan = false;
        pump.atCall(row.hookCall, [&] { hookRan = true; });
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        CHECK(check.firstDifference == "");
        CHECK(hookRan);
        CHECK(check.servicings > 1);
        checkCompleteRun(engine, expected, pump);
    }
}

// Stop given at a pump call: the pass in hand still keeps its candidate, and the run
// ends at the next loop test, or as done when that pass was the last.
TEST_CASE("Stop at any call ends as the literal search does")
{
    for (const char *word : {"AAB", "ABAB", "AAAAB", "AABBC", "MISSIS", "AAABBB", "BANANAS", "ABCDE"}) {
        const Oracle::Walk expected = Oracle::walk(u16(word));
        std::vector<std::uint64_t> stopCalls = {1, 2, expected.pumpCalls - 1, expected.pumpCalls};
        for (const Oracle::Pass &pass : expected.passes) {
            if (stopCalls.size() > 60)
                break;
            stopCalls.push_back(pass.lastCall);     // the last call of a pass
            stopCalls.push_back(pass.lastCall + 1); // the first of the next
        }
        for (std::uint64_t call = 7; call < expected.pumpCalls; call = call * 3 / 2 + 5)
            stopCalls.push_back(call);
        for (std::uint64_t call : stopCalls) {
            if (call < 1 || call > expected.pumpCalls)
                continue;
            CAPTURE(word);
            CAPTURE(call);
            TestPacer pump;
            SearchEngine engine(u16(word));
            pump.atCall(call, [&] { pump.stop(); });
            const SearchEngine::Ending ending = engine.run(pump);

            const std::size_t pass = expected.passOfCall(call);
            const Oracle::Pass &want = expected.passes[pass - 1];
            if (pass == expected.passes.size()) {
                CHECK(ending == SearchEngine::Ending::Done);
                CHECK(listSoFar(engine) == Oracle::joined(expected.lines));
                continue;
            }
            const std::int64_t found = want.found + (want.keptAfter ? 1 : 0);
            CHECK(ending == SearchEngine::Ending::Aborted);
            CHECK(engine.foundCount() == std::uint64_t(found));
            CHECK(engine.totalCount().text() == u16(std::to_string(want.total)));
            CHECK(engine.currentPass() == pass + 1);
            CHECK(listSoFar(engine) == Oracle::joined(expected.lines, std::size_t(found)));
        }
    }
}

// A surrogate pair is one character: one wheel of the odometer, one place of a line. The
// run over such words is the literal search over their characters, looked at every call
// and at every servicing.
TEST_CASE("words holding surrogate pairs run as the literal search over their characters")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::uint64_t lines;
        const char *numposs;
    };
    const Row rows[] = {
        {"a pair and two letters", u"\U0001F600AB", 6, "6"},
        {"a pair twice", u"\U0001F600\U0001F600", 1, "2"},
        {"pairs and a repeat", u"\U0001F600A\U0001F600B", 12, "24"},
        {"two kinds of pair, an accent", u"\U00010428\U0001F600\u00C9\U0001F600\U00010428", 30, "120"},
        {"distinct pairs", u"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604", 120, "120"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const Oracle::Walk expected = Oracle::walk(row.word);
        REQUIRE(expected.lines.size() == row.lines);
        for (const bool everyCall : {true, false}) {
            TestPacer pump(everyCall ? TestPacer::Servicing::EveryCall : TestPacer::Servicing::EndOfBlock);
            SearchEngine engine(row.word);
            CHECK(engine.candidateCount().text() == u16(row.numposs));
            ServicingCheck check(pump, engine, expected);
            REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
            CHECK(check.firstDifference == "");
            CHECK(check.servicings > 0);
            checkCompleteRun(engine, expected, pump);
            CHECK(printable(ProgressText::doneLine(engine.totalCount()))
                  == "Done! (" + std::to_string(row.lines) + " combinations found)");
        }
    }
}

// Random words with repeats, up to twelve characters, against the distinct
// arrangements that std::next_permutation lists: the same lines and the same counts.
TEST_CASE("random words list what std::next_permutation lists")
{
    const std::uint32_t seed = testSeed();
    std::mt19937 random(seed);
    const std::u16string alphabet = u"AB C\u00C9\u00DFD";
    for (int round = 0; round < 30; ++round) {
        const int n = 1 + int(random() % 12);
        const int letters = 1 + int(random() % 4);
        std::u16string word;
        for (int i = 0; i < n; ++i)
            word += alphabet[std::size_t(int(random() % std::uint32_t(letters)) + round % 3)];
        std::u16string sorted = word;
        std::sort(sorted.begin(), sorted.end());
        std::set<std::u16string> distinct;
        do {
            distinct.insert(sorted);
        } while (distinct.size() <= 400000 && std::next_permutation(sorted.begin(), sorted.end()));
        if (distinct.size() > 400000)
            continue;

        CAPTURE(printable(word));
        TestPacer pump(round % 2 ? TestPacer::Servicing::EndOfBlock : TestPacer::Servicing::Never);
        SearchEngine engine(word);
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        const std::u16string text = listSoFar(engine);
        std::vector<std::u16string> lines;
        for (std::size_t at = 0; at <= text.size(); at += std::size_t(n) + 2)
            lines.push_back(text.substr(at, std::size_t(n)));
        CHECK(lines.front() == word);
        CHECK(std::set<std::u16string>(lines.begin(), lines.end()) == distinct);
        CHECK(lines.size() == distinct.size());
        CHECK(engine.foundCount() == distinct.size());
        CHECK(engine.totalCount().text() == u16(std::to_string(distinct.size())));
        CHECK(engine.currentPass() == factorial(n) + 1);
        CHECK(pump.calls() == power(n));
    }
}

// A few lines among astronomically many candidates: the run ends when no kept setting
// follows, with exact counts as far as 128 bits go.
TEST_CASE("few lines among many candidates")
{
    struct Row {
        int length;
        std::uint64_t calls;
    };
    for (const Row row : {Row{14, 11112006825558016ull}, Row{25, UINT64_MAX}, Row{34, UINT64_MAX}}) {
        CAPTURE(row.length);
        const std::u16string word = std::u16string(std::size_t(row.length) - 1, u'A') + u'B';
        TestPacer pump(TestPacer::Servicing::EndOfBlock);
        SearchEngine engine(word);
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        std::vector<std::u16string> expected;
        for (int b = row.length - 1; b >= 0; --b)
            expected.push_back(std::u16string(std::size_t(b), u'A') + u'B'
                               + std::u16string(std::size_t(row.length - 1 - b), u'A'));
        CHECK(listSoFar(engine) == Oracle::joined(expected));
        CHECK(engine.totalCount().text() == u16(std::to_string(row.length)));
        CHECK(digits(engine.currentPass()) == digits(factorial(row.length) + 1));
        CHECK(pump.calls() == row.calls);
    }
}

// Hooks far into stretches of many millions of passes see the pass their call belongs
// to, as the odometer walked pass by pass finds it, for words within 64-bit counts and
// far beyond them.
TEST_CASE("hooks far into long stretches")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::vector<std::uint64_t> calls;
    };
    const Row rows[] = {
        {"fifteen letters", std::u16string(14, u'A') + u'B', {1, 14, 15, 1000, 1000000, 1000000000, 1000000000000}},
        {"forty-one letters", std::u16string(40, u'A') + u'B', {1, 40, 41, 1000, 1000000, 1000000000}},
        {"forty letters, two of them single", std::u16string(38, u'A') + u"BC", {1, 2, 39, 40, 1000, 3000000}},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const int n = int(row.word.size());
        struct Seen {
            std::uint64_t pass = 0, found = 0;
            ExactCount duplicates = 0;
        };
        std::vector<Seen> expected;
        {
            TestPacer pump;
            PositionOdometer odometer(n);
            ArrangementFilter filter(row.word);
            Seen at{1, 1, 0};
            std::size_t next = 0;
            while (next < row.calls.size()) {
                const bool isNew = at.pass != 1 && filter.isFirstOfItsArrangement(odometer.positions().data());
                if (!isNew)
                    ++at.duplicates;
                odometer.advance(pump);
                while (next < row.calls.size() && row.calls[next] <= pump.calls()) {
                    expected.push_back(at);
                    ++next;
                }
                at.found += isNew ? 1 : 0;
                ++at.pass;
            }
        }
        TestPacer pump;
        SearchEngine engine(row.word);
        std::vector<Seen> seen;
        std::vector<std::u16string> totals;
        for (std::uint64_t call : row.calls)
            pump.atCall(call, [&] {
                seen.push_back({engine.currentPass().convert_to<std::uint64_t>(), engine.foundCount(), 0});
                totals.push_back(engine.totalCount().text());
            });
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        REQUIRE(seen.size() == expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            CAPTURE(row.calls[i]);
            CHECK(seen[i].pass == expected[i].pass);
            CHECK(seen[i].found == expected[i].found);
            CHECK(totals[i] == Count::fromExact(factorial(n) + 1 - expected[i].duplicates).text());
        }
        CHECK(engine.foundCount() == engine.list()->lineCount());
    }
}

// Words far past 64-bit counts have few lines among astronomically many candidates: the
// run skips to the end at once, with the exact line count, every distinct arrangement
// once, the exact last pass and the pump's count saturated. Every servicing sees a found
// count that holds exactly the lines whose passes lie before the pass in hand (a line
// counts after its own pass's advance), by the lines' ranks among the n! orderings.
TEST_CASE("words of any length end at once with exact counts")
{
    struct Row {
        const char *name;
        std::u16string word;
        std::uint64_t lines;
        const char *done;
    };
    const Row rows[] = {
        {"forty A and a B", std::u16string(40, u'A') + u'B', 41, "Done! (41 combinations found)"},
        {"thirty-eight A, B and C", std::u16string(38, u'A') + u"BC", 1560, "Done! (1560 combinations found)"},
        {"two thousand A and a B", std::u16string(2000, u'A') + u'B', 2001, "Done! (2001 combinations found)"},
        {"carriage returns and a non-Latin-1 unit", std::u16string(30, u'\r') + u"\u0416\u0416\n", 16368,
         "Done! (16368 combinations found)"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        const int n = int(row.word.size());
        std::vector<ExactCount> passOfLine; // by line: the pass that handles it
        {
            const ArrangementList list(row.word);
            KeptStretches stretches(row.word);
            std::vector<std::int32_t> setting(std::size_t(n) + 1, 0);
            for (std::uint64_t line = 0; line < row.lines; ++line) {
                list.unrank(line, setting.data());
                passOfLine.push_back(stretches.rank(setting.data()));
            }
            REQUIRE(std::is_sorted(passOfLine.begin(), passOfLine.end()));
        }
        TestPacer pump(TestPacer::Servicing::EndOfBlock);
        SearchEngine engine(row.word);
        std::size_t servicings = 0;
        bool progressReadable = true;
        bool foundMatchesPass = true;
        pump.onService = [&] {
            ++servicings;
            const std::u16string line = progressLine(engine);
            progressReadable = progressReadable && line.find(u"% done (") != std::u16string::npos;
            const auto before = std::lower_bound(passOfLine.begin(), passOfLine.end(), engine.currentPass());
            foundMatchesPass = foundMatchesPass && engine.foundCount() == std::uint64_t(before - passOfLine.begin());
        };
        REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
        CHECK(engine.foundCount() == row.lines);
        CHECK(printable(ProgressText::doneLine(engine.totalCount())) == row.done);
        CHECK(digits(engine.currentPass()) == digits(factorial(n) + 1));
        CHECK(pump.calls() == UINT64_MAX);
        CHECK(servicings > 0);
        CHECK(progressReadable);
        CHECK(foundMatchesPass);

        std::u16string sorted = row.word;
        std::sort(sorted.begin(), sorted.end());
        std::set<std::u16string> distinct;
        do
            distinct.insert(sorted);
        while (std::next_permutation(sorted.begin(), sorted.end()));
        const std::u16string text = listSoFar(engine);
        std::set<std::u16string> lines;
        for (std::size_t at = 0; at <= text.size(); at += std::size_t(n) + 2)
            lines.insert(text.substr(at, std::size_t(n)));
        CHECK(text.substr(0, std::size_t(n)) == row.word);
        CHECK(lines.size() == row.lines);
        CHECK(lines == distinct);
    }
}

// A word whose characters all differ keeps every candidate: n! lines, n^n calls.
TEST_CASE("a word of different letters keeps every candidate")
{
    TestPacer pump(TestPacer::Servicing::EndOfBlock);
    SearchEngine engine(u"ABCDEFGH");
    REQUIRE(engine.run(pump) == SearchEngine::Ending::Done);
    CHECK(engine.foundCount() == 40320);
    CHECK(engine.list()->unitsOfLines(engine.foundCount()) == 40320 * 10 - 2);
    CHECK(pump.calls() == 16777216);
}

// Words of 16 to 20 different letters: more settings than 64 bits count, but fewer lines,
// so they go in batches too, their settings counted in long double. Every servicing of
// the batches sees the pass and found count that the run walked pass by pass shows at
// the same call, and Stop leaves both at the same permutation.
TEST_CASE("batches of sixteen and twenty different letters see what the walk sees")
{
    for (const char16_t *word : {u"ABCDEFGHIJKLMNOP", u"ABCDEFGHIJKLMNOPQRST"}) {
        CAPTURE(printable(word));
        struct Look {
            std::uint64_t call;
            std::string pass;
            std::uint64_t found;
        };
        std::vector<Look> batched;
        TestPacer batches(TestPacer::Servicing::EndOfBlock);
        SearchEngine engine(word);
        batches.onService = [&] {
            batched.push_back({batches.calls(), digits(engine.currentPass()), engine.foundCount()});
            if (batched.size() == 40)
                batches.stop();
        };
        REQUIRE(engine.run(batches) == SearchEngine::Ending::Aborted);
        REQUIRE(batched.size() == 40);
        CHECK(engine.foundCount() == 40 * 1024);

        TestPacer walk;
        SearchEngine walked(word);
        std::vector<Look> seen;
        for (const Look &look : batched)
            walk.atCall(look.call, [&, call = look.call] {
                seen.push_back({call, digits(walked.currentPass()), walked.foundCount()});
                if (seen.size() == batched.size())
                    walk.stop();
            });
        REQUIRE(walked.run(walk) == SearchEngine::Ending::Aborted);
        REQUIRE(seen.size() == batched.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            CAPTURE(i);
            CHECK(seen[i].pass == batched[i].pass);
            CHECK(seen[i].found == batched[i].found);
        }
        CHECK(walked.odometer().positions() == engine.odometer().positions());
    }
}
