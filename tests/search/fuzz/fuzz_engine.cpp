// libFuzzer target over the engine: each input is a word and a few operations on it.
//
// Input: byte 0 picks the operation (and for runs against the literal search the longest
// word), byte 1 the word's length (1..40), byte 2 its
// alphabet (1..6 units from a pool with CR, LF, a blank, Latin-1 and non-Latin-1
// letters), the next bytes its units, the rest steer the operation.
// - Runs against the literal search (words of up to 7 units, no CR or LF): a test pacer
//   services at every block end and hooks look at chosen calls; at the looks chosen by
//   the input the pass, found count, progress line and list so far must be the literal
//   search's; a Stop at a chosen call must end as the literal search does.
// - Runs of any word with at most a few thousand lines: the lines are the distinct
//   arrangements (std::next_permutation's), counted as the exact multinomial.
// - Round trips: unrank(k) stepped once is unrank(k + 1); the stretch between two kept
//   settings measures rank(next) - rank(x) passes; the quick kept step agrees with it;
//   lineCount() is the multinomial, saturated.
// A mismatch prints the word and aborts, which libFuzzer reports with the input.
#include "arrangementlist.h"
#include "exactcount.h"
#include "keptstretches.h"
#include "oracle.h"
#include "runlook.h"
#include "searchengine.h"
#include "testpacer.h"
#include "text16.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The input's bytes, read in turn; zeros once they run out.
class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint64_t wide()
    {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | next();
        return value;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

[[noreturn]] void fail(const std::u16string &word, const std::string &what)
{
    std::fprintf(stderr, "word '%s': %s\n", printable(word).c_str(), what.c_str());
    std::abort();
}

void check(bool holds, const std::u16string &word, const std::string &what)
{
    if (!holds)
        fail(word, what);
}

ExactCount multinomial(const std::u16string &word)
{
    std::map<char16_t, int> counts;
    for (char16_t unit : word)
        ++counts[unit];
    ExactCount result = 1;
    int total = 0;
    for (const auto &[unit, count] : counts)
        for (int j = 1; j <= count; ++j)
            result = result * ++total / j;
    return result;
}

// A setting (elements 1..n) read as base-n digits, exactly.
ExactCount reading(const std::vector<std::int32_t> &setting)
{
    const int n = int(setting.size()) - 1;
    ExactCount total = 0;
    for (int i = 1; i <= n; ++i)
        total = total * n + (setting[std::size_t(i)] - 1);
    return total;
}

std::u16string makeWord(Bytes &bytes, bool lineBreaks)
{
    static const char16_t pool[] = {u'A', u'B', u'C', u'\r', u'\n', u' ', u'\u00C9', u'\u0416', u'\u4E2D', u'D'};
    const int length = 1 + bytes.next() % 40;
    const int kinds = 1 + bytes.next() % 6;
    const int offset = bytes.next() % 10;
    std::u16string word;
    for (int i = 0; i < length; ++i) {
        char16_t unit = pool[(offset + bytes.next() % kinds) % 10];
        if (!lineBreaks && (unit == u'\r' || unit == u'\n'))
            unit = u'E';
        word += unit;
    }
    return word;
}

// The literal search walks every setting: remember the walks of the words seen (small
// alphabets repeat them often).
const Oracle::Walk &literalWalk(const std::u16string &word)
{
    static std::map<std::u16string, Oracle::Walk> walks;
    if (walks.size() > 4096)
        walks.clear();
    const auto found = walks.find(word);
    return found != walks.end() ? found->second : walks.emplace(word, Oracle::walk(word)).first->second;
}

// The engine against the literal search, looking where the input says.
void runAgainstOracle(const std::u16string &word, Bytes &bytes)
{
    const Oracle::Walk &expected = literalWalk(word);
    const std::uint8_t mode = bytes.next();
    TestPacer pump(mode % 3 == 0 ? TestPacer::Servicing::EndOfBlock
                                 : mode % 3 == 1 ? TestPacer::Servicing::Never : TestPacer::Servicing::EveryCall);
    if (mode % 3 == 2 && expected.pumpCalls > 50000)
        return;   // every call serviced: short walks only
    SearchEngine engine(word);
    std::string difference;
    const std::uint8_t lookMask = bytes.next() | 1;
    std::uint32_t servicing = 0;
    pump.onService = [&] {
        if (difference.empty() && (lookMask >> (servicing++ % 8) & 1))
            difference = differenceAt(pump.calls(), engine, expected, true);
    };
    const int hooks = bytes.next() % 5;
    for (int i = 0; i < hooks; ++i) {
        const std::uint64_t call = 1 + bytes.wide() % expected.pumpCalls;
        pump.atCall(call, [&, call] {
            if (difference.empty())
                difference = differenceAt(call, engine, expected, true);
        });
    }
    const bool stops = bytes.next() % 2 == 1;
    const std::uint64_t stopCall = 1 + bytes.wide() % expected.pumpCalls;
    if (stops)
        pump.atCall(stopCall, [&] { pump.stop(); });

    const SearchEngine::Ending ending = engine.run(pump);
    check(difference.empty(), word, difference);
    if (stops && expected.passOfCall(stopCall) < expected.passes.size()) {
        const std::size_t pass = expected.passOfCall(stopCall);
        const Oracle::Pass &want = expected.passes[pass - 1];
        const std::int64_t found = want.found + (want.keptAfter ? 1 : 0);
        check(ending == SearchEngine::Ending::Aborted, word, "a Stop before the last pass must abort");
        check(engine.foundCount() == std::uint64_t(found), word, "found count after Stop");
        check(engine.numdone() == pass + 1, word, "pass after Stop");
        check(engine.totalCount().text() == u16(std::to_string(want.total)), word, "total after Stop");
        check(listSoFar(engine) == Oracle::joined(expected.lines, std::size_t(found)), word, "list after Stop");
        return;
    }
    check(ending == SearchEngine::Ending::Done, word, "a run must end as Done");
    check(listSoFar(engine) == Oracle::joined(expected.lines), word, "the whole list");
    check(engine.numdone() == expected.passes.size() + 1, word, "the last pass");
    check(pump.calls() == expected.pumpCalls, word, "the settings examined");
}

// A whole run of a word with few lines, of any length.
void runToTheEnd(const std::u16string &word)
{
    const ExactCount lines = multinomial(word);
    if (lines > 3000)
        return;
    TestPacer pump(TestPacer::Servicing::EndOfBlock);
    SearchEngine engine(word);
    check(engine.run(pump) == SearchEngine::Ending::Done, word, "a run must end as Done");
    check(engine.foundCount() == lines, word, "found count against the multinomial");
    check(engine.totalCount().text() == decimalText(lines), word, "total against the multinomial");
    std::u16string sorted = word;
    std::sort(sorted.begin(), sorted.end());
    std::set<std::u16string> distinct;
    do
        distinct.insert(sorted);
    while (std::next_permutation(sorted.begin(), sorted.end()));
    const std::u16string text = listSoFar(engine);
    const std::size_t n = word.size();
    std::set<std::u16string> seen;
    for (std::size_t at = 0; at <= text.size(); at += n + 2)
        seen.insert(text.substr(at, n));
    check(seen == distinct && text.size() == std::size_t(engine.list()->unitsOfLines(engine.foundCount())), word,
          "the lines are the distinct arrangements, once each");
}

// unrank, step, the stretches and the way between two lines, at lines the input picks.
void roundTrips(const std::u16string &word, Bytes &bytes)
{
    const ArrangementList list(word);
    const ExactCount lines = multinomial(word);
    check(list.lineCount() == saturated(lines), word, "lineCount against the multinomial");
    const int n = int(word.size());
    std::vector<std::int32_t> x(std::size_t(n) + 1, 0), following(std::size_t(n) + 1, 0), later(std::size_t(n) + 1, 0);
    const bool repeats = lines != factorials(n).back();
    KeptStretches *stretches = nullptr;
    std::unique_ptr<KeptStretches> owned;
    if (repeats && n >= 2) {
        owned = std::make_unique<KeptStretches>(word);
        stretches = owned.get();
    }
    for (int round = 0; round < 4; ++round) {
        const std::uint64_t line = bytes.wide() % list.lineCount();
        list.unrank(line, x.data());
        following = x;
        const bool stepped = list.step(following.data());
        check(stepped == (line + 1 < list.lineCount()) || list.lineCount() == UINT64_MAX, word, "step at the last line");
        if (stepped && line + 1 < list.lineCount()) {
            std::vector<std::int32_t> unranked(std::size_t(n) + 1, 0);
            list.unrank(line + 1, unranked.data());
            check(std::equal(unranked.begin() + 1, unranked.end(), following.begin() + 1), word, "unrank(k) stepped is unrank(k + 1)");
        }
        if (!stretches)
            continue;
        const KeptStretches::Stretch stretch = stretches->following(x.data(), true);
        check(stretch.toKept == stepped, word, "the stretch finds a kept setting exactly when the list steps");
        if (stretch.toKept) {
            check(std::equal(following.begin() + stretch.from, following.end(), stretches->next() + stretch.from), word,
                  "the stretch leads to the next line");
            check(stretch.passes == stretches->rank(following.data()) - stretches->rank(x.data()), word, "passes as ranks");
        }
        // The way to a later line: passes as ranks, settings as the readings' difference.
        list.unrank(line + bytes.wide() % (list.lineCount() - line), later.data());
        const KeptStretches::Way way = stretches->between(x.data(), later.data());
        check(way.passes == stretches->rank(later.data()) - stretches->rank(x.data()), word, "the way's passes as ranks");
        check(way.settings == saturated(reading(later) - reading(x)), word, "the way's settings as readings");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    const std::uint8_t operation = bytes.next();
    switch (operation % 3) {
    case 0: {
        // Seven units cost the literal search a second: one word in sixteen.
        const std::size_t longest = operation / 3 % 16 == 0 ? 7 : 1 + operation / 3 % 6;
        std::u16string word = makeWord(bytes, false);
        word.resize(std::min(word.size(), longest));
        runAgainstOracle(word, bytes);
        break;
    }
    case 1:
        runToTheEnd(makeWord(bytes, true));
        break;
    default:
        roundTrips(makeWord(bytes, true), bytes);
        break;
    }
    return 0;
}
