// libFuzzer target over the engine: each input is a word and a few operations on it.
//
// Input: byte 0 picks the operation (and for runs against the literal search the longest
// word), byte 1 the word's length (1..40 characters), byte 2 its alphabet (1..6
// characters from a pool with CR, LF, a blank, Latin-1 and non-Latin-1 letters and a
// surrogate pair, which is one character), the next bytes its characters, the rest steer
// the operation.
// - Runs against the literal search (words of up to 7 units, no CR or LF): a test pacer
//   services at every block end and hooks look at chosen calls; at the looks chosen by
//   the input the pass, found count, progress line and list so far must be the literal
//   search's; a Stop at a chosen call must end as the literal search does.
// - Runs of any word with at most a few thousand lines: the lines are the distinct
//   arrangements (std::next_permutation's), counted as the exact multinomial.
// - Round trips: unrank(k) stepped once is unrank(k + 1); the stretch between two kept
//   settings measures rank(next) - rank(x) passes; the quick kept step agrees with it;
//   lineCount() is the multinomial, saturated.
// - Lines near powers of two, 2^64 among them, of words whose lists reach past them: the
//   line unranked ranks back, follows the line before by a step, and the encoder's slice
//   from it (plain, and filtered by '*') holds those lines.
// - Word lists (operation bytes from 0xF0): the input's last bytes are a list, read as
//   lettrune-list and the window read one (WordListStream) from a file and through a
//   pipe written by another thread, and from memory: the three readings, of letter words
//   and of the lines that are words, must be one; every spelling kept is UTF-8 and has the
//   letters it is kept under, and they fit the word's with the blanks asked for.
// A mismatch prints the word and aborts, which libFuzzer reports with the input.
#include "arrangementlist.h"
#include "exactcount.h"
#include "keptstretches.h"
#include "letters.h"
#include "letterwords.h"
#include "linerank.h"
#include "listencoder.h"
#include "oracle.h"
#include "runlook.h"
#include "searchengine.h"
#include "testpacer.h"
#include "text16.h"
#include "textcoding.h"
#include "uppercase.h"
#include "wordliststream.h"
#include "wordmatch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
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
    // The bytes not read yet, all of them.
    std::string rest()
    {
        const std::string bytes(reinterpret_cast<const char *>(m_data) + m_at, m_size - m_at);
        m_at = m_size;
        return bytes;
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
    std::map<char32_t, int> counts;
    for (char32_t character : charactersOf(word))
        ++counts[character];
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
    static const char32_t pool[] = {U'A',      U'B',      U'C',      U'\r', U'\n',        U' ',
                                    U'\u00C9', U'\u0416', U'\u4E2D', U'D',  U'\U0001F600'};
    constexpr int poolSize = int(sizeof pool / sizeof pool[0]);
    const int length = 1 + bytes.next() % 40;
    const int kinds = 1 + bytes.next() % 6;
    const int offset = bytes.next() % poolSize;
    std::u16string word;
    for (int i = 0; i < length; ++i) {
        char32_t character = pool[(offset + bytes.next() % kinds) % poolSize];
        if (!lineBreaks && (character == U'\r' || character == U'\n'))
            character = U'E';
        appendCode(word, character);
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
    TestPacer pump(mode % 3 == 0   ? TestPacer::Servicing::EndOfBlock
                   : mode % 3 == 1 ? TestPacer::Servicing::Never
                                   : TestPacer::Servicing::EveryCall);
    if (mode % 3 == 2 && expected.pumpCalls > 50000)
        return; // every call serviced: short walks only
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
        check(engine.currentPass() == pass + 1, word, "pass after Stop");
        check(engine.totalCount().text() == u16(std::to_string(want.total)), word, "total after Stop");
        check(listSoFar(engine) == Oracle::joined(expected.lines, std::size_t(found)), word, "list after Stop");
        return;
    }
    check(ending == SearchEngine::Ending::Done, word, "a run must end as Done");
    check(listSoFar(engine) == Oracle::joined(expected.lines), word, "the whole list");
    check(engine.currentPass() == expected.passes.size() + 1, word, "the last pass");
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
    std::u32string sorted = charactersOf(word);
    std::sort(sorted.begin(), sorted.end());
    std::set<std::u16string> distinct;
    do {
        std::u16string line;
        for (const char32_t character : sorted)
            appendCode(line, character);
        distinct.insert(line);
    } while (std::next_permutation(sorted.begin(), sorted.end()));
    const std::u16string text = listSoFar(engine);
    const std::size_t n = word.size(); // units, the same in every line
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
    const int n = list.length();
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
        check(stepped == (line + 1 < list.lineCount()) || list.lineCount() == UINT64_MAX, word,
              "step at the last line");
        if (stepped && line + 1 < list.lineCount()) {
            std::vector<std::int32_t> unranked(std::size_t(n) + 1, 0);
            list.unrank(line + 1, unranked.data());
            check(std::equal(unranked.begin() + 1, unranked.end(), following.begin() + 1), word,
                  "unrank(k) stepped is unrank(k + 1)");
        }
        if (!stretches)
            continue;
        const KeptStretches::Stretch stretch = stretches->following(x.data(), true);
        check(stretch.toKept == stepped, word, "the stretch finds a kept setting exactly when the list steps");
        if (stretch.toKept) {
            check(std::equal(following.begin() + stretch.from, following.end(), stretches->next() + stretch.from), word,
                  "the stretch leads to the next line");
            check(stretch.passes == stretches->rank(following.data()) - stretches->rank(x.data()), word,
                  "passes as ranks");
        }
        // The way to a later line: passes as ranks, settings as the readings' difference.
        list.unrank(line + bytes.wide() % (list.lineCount() - line), later.data());
        const KeptStretches::Way way = stretches->between(x.data(), later.data());
        check(way.passes == stretches->rank(later.data()) - stretches->rank(x.data()), word,
              "the way's passes as ranks");
        check(way.settings == saturated(reading(later) - reading(x)), word, "the way's settings as readings");
    }
}

// Lines near a power of two of a word whose list reaches past it (2^64 the one where 64
// bits end): each unranked line ranks back, is the step from the line before, and the
// encoder's slices from it (plain, and filtered by '*') hold those lines.
void nearPowersOfTwo(const std::u16string &word, Bytes &bytes)
{
    const auto list = std::make_shared<const ArrangementList>(word);
    const WordTally tally(word);
    const LineRanker ranker(word);
    const ExactCount lines = multinomial(word);
    const int bits = int(boost::multiprecision::msb(lines));
    if (bits < 2)
        return;
    // 2^64 when the list reaches past it, one time in two; else a power the input picks.
    const int power = bits > 64 && bytes.next() % 2 == 0 ? 64 : 1 + bytes.next() % bits;
    const ExactCount below = (ExactCount(1) << power) - 1; // below the list's count: 2^power <= lines
    const unsigned back = bytes.next() % 3;                // 2^power - 1, - 2 or - 3, where there are such lines
    const ExactCount first = below >= back ? ExactCount(below - back) : below;
    const std::uint64_t count = 1 + bytes.next() % 6;
    const int n = list->length();
    std::vector<std::int32_t> setting(std::size_t(n) + 1, 0), unranked(std::size_t(n) + 1, 0);
    unrankAnyLine(*list, tally, first, setting.data());
    std::u16string expected;
    ExactCount line = first;
    for (std::uint64_t i = 0; i < count && line < lines; ++i, ++line) {
        if (i > 0) {
            check(list->step(setting.data()), word, "a step before the last line");
            unrankAnyLine(*list, tally, line, unranked.data());
            check(setting == unranked, word, "unrank(k) stepped is unrank(k + 1), near a power of two");
        }
        const std::u16string text = settingText(word, setting);
        check(ranker.lineOf(text) == line, word, "the line near a power of two ranks back");
        expected += text + u"\n";
    }
    ListEncoder plain(list, first, count, ListEncoder::Separator::Lf);
    ListEncoder filtered(list, first, count, ListEncoder::Separator::Lf,
                         std::make_shared<const LinePattern>(word, u"*"));
    std::string utf8(std::size_t(plain.totalBytes()), '\0');
    check(plain.fill(utf8.data(), utf8.size()) == utf8.size(), word, "the encoder's bytes as counted");
    check(utf8 == utf8FromUtf16(expected), word, "the encoder's slice near a power of two");
    std::string filteredBytes(utf8.size() + 1, '\0');
    check(filtered.fill(filteredBytes.data(), filteredBytes.size()) == utf8.size(), word, "'*' filters nothing out");
    check(filteredBytes.substr(0, utf8.size()) == utf8, word, "'*' keeps the lines as they are");
}

// A reading of a list as the program makes it, for comparing readings.
std::string readingOf(const std::u16string &word, const std::u32string &letters, const LetterWordOptions &options,
                      std::istream &list)
{
    const LetterWordReading reading = readLetterWords(letters, options, list);
    std::string text =
        std::to_string(reading.entries) + " entries, " + std::to_string(reading.notUtf8) + " not UTF-8\n";
    for (const LetterWord &found : reading.words) {
        check(isUtf8(found.spelling), word, "a spelling kept that is not UTF-8");
        check(found.letters == lettersOf(found.spelling, options.foldAccents), word, "a word's letters");
        check(lettersFit(found.letters, letters, options.blanks), word, "a word that does not fit");
        text += found.spelling + "\n";
    }
    return text;
}

std::string linesOf(const std::u16string &word, std::istream &list)
{
    std::uint64_t notUtf8 = 0;
    std::string text;
    for (const WordLine &found : wordsOfList(word, list, &notUtf8))
        text += decimalDigits(found.line) + "\t" + found.word + "\n";
    return text + std::to_string(notUtf8) + " not UTF-8\n";
}

// The list read through a pipe that another thread writes, as <(...) or /dev/stdin give
// it: WordListStream on /dev/fd/N.
template<class Read>
std::string throughPipe(const std::string &list, const std::u16string &word, Read read)
{
    int ends[2];
    check(::pipe(ends) == 0, word, "a pipe");
    std::thread writer([&list, in = ends[1]] {
        for (std::size_t at = 0; at < list.size();) {
            const ssize_t written = ::write(in, list.data() + at, list.size() - at);
            if (written <= 0)
                break;
            at += std::size_t(written);
        }
        ::close(in);
    });
    std::string text;
    {
        WordListStream stream("/dev/fd/" + std::to_string(ends[0]));
        check(stream.problem().empty(), word, "a pipe that cannot be read: " + stream.problem());
        text = read(stream);
        check(stream.problem().empty(), word, "a pipe read part way: " + stream.problem());
    }
    writer.join();
    ::close(ends[0]);
    return text;
}

// One list read from memory, from a file and through a pipe: the readings must agree.
void wordLists(const std::u16string &word, Bytes &bytes)
{
    const std::uint8_t options = bytes.next();
    const LetterWordOptions reading{options % 3, (options & 4) != 0};
    std::string list = bytes.rest();
    // Longer lists cross the 64 KiB blocks, and the pipe's buffer.
    for (int copies = options >> 4; copies > 0 && list.size() < 40000; --copies)
        list += list;
    const std::u32string letters = lettersOf(utf8FromUtf16(word), reading.foldAccents);
    const std::u16string upper = upperCased(word);

    std::istringstream memory(list);
    const std::string expected = readingOf(word, letters, reading, memory);
    std::istringstream memoryAgain(list);
    const std::string expectedLines = linesOf(upper, memoryAgain);

    static const std::string path = "/tmp/lettrune-fuzz-list-" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << list;
    {
        WordListStream file(path);
        check(readingOf(word, letters, reading, file) == expected, word, "the list read from a file");
        check(file.problem().empty(), word, "a file read part way: " + file.problem());
    }
    {
        WordListStream file(path);
        check(linesOf(upper, file) == expectedLines, word, "the lines that are words, read from a file");
    }
    check(throughPipe(list, word, [&](std::istream &stream) { return readingOf(word, letters, reading, stream); })
              == expected,
          word, "the list read through a pipe");
    check(throughPipe(list, word, [&](std::istream &stream) { return linesOf(upper, stream); }) == expectedLines, word,
          "the lines that are words, read through a pipe");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    const std::uint8_t operation = bytes.next();
    if (operation >= 0xF0) {
        wordLists(makeWord(bytes, false), bytes);
        return 0;
    }
    switch (operation % 4) {
    case 0: {
        // Seven units cost the literal search a second: one word in sixteen.
        const std::size_t longest = operation / 4 % 16 == 0 ? 7 : 1 + operation / 4 % 6;
        std::u16string word = makeWord(bytes, false);
        std::size_t units = 0; // the first `longest` characters
        for (std::size_t characters = 0; units < word.size() && characters < longest; ++characters)
            nextCharacter(word, units);
        word.resize(units);
        runAgainstOracle(word, bytes);
        break;
    }
    case 1:
        runToTheEnd(makeWord(bytes, true));
        break;
    case 3:
        nearPowersOfTwo(makeWord(bytes, true), bytes);
        break;
    default:
        roundTrips(makeWord(bytes, true), bytes);
        break;
    }
    return 0;
}
