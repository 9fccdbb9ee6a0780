// Benchmarks of words within and phrases (the engine alone; `an` runs beside the command
// line in bench/cli/phrases_side_by_side.sh):
//   - count: building the phrase table of "president of the united", minimum length 3,
//     against the lower-case a–z entries of /usr/share/dict/american-english (wamerican):
//     16,273,709 phrases, counted exactly;
//   - go to: phrase k of that list by arithmetic (k spread over the list);
//   - screenful: a cursor on phrase k and the 40 phrases after it, as text;
//   - find: the first two phrases matching "*united*"; a million phrases stepped and
//     tested against a pattern that matches none and lets nothing be skipped;
//   - stream: every phrase of "william shakespeare" (1,461,701) as UTF-8 into a sink;
//   - within: reading wamerican whole against INTERROGATION and listing its words within.
//
//   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build --target bench_phrases -j2
//   build/bench/bench_phrases --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "letters.h"
#include "letterwords.h"
#include "phraselist.h"
#include "wordswithin.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char *const wamerican = "/usr/share/dict/american-english";

// The lower-case a–z entries of wamerican, one a line.
const std::string &plainList()
{
    static const std::string list = [] {
        std::ifstream in(wamerican, std::ios::binary);
        std::string out, line;
        while (std::getline(in, line))
            if (!line.empty() && line.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
                out += line + "\n";
        return out;
    }();
    return list;
}

PhraseList phrasesOf(std::string_view word, int minLength)
{
    const std::u32string letters = lettersOf(word, false);
    std::istringstream list(plainList());
    const LetterWordReading reading = readLetterWords(letters, {}, list);
    PhraseOptions options;
    options.minLength = minLength;
    return PhraseList(letters, reading.words, options);
}

const PhraseList &president()
{
    static const PhraseList list = phrasesOf("president of the united", 3);
    return list;
}

void countPresident(benchmark::State &state)
{
    if (plainList().empty())
        state.SkipWithError("no wamerican");
    for (auto _ : state) {
        const PhraseList list = phrasesOf("president of the united", 3);
        benchmark::DoNotOptimize(list.count());
        state.counters["phrases"] = double(list.count64());
        state.counters["MiB"] = double(list.memoryBytes()) / (1 << 20);
    }
}

void goToPhrase(benchmark::State &state)
{
    const PhraseList &list = president();
    std::uint64_t k = 0;
    for (auto _ : state) {
        k = (k + 7777777) % list.count64();
        benchmark::DoNotOptimize(list.phraseAt(k));
    }
}

void screenful(benchmark::State &state)
{
    const PhraseList &list = president();
    std::uint64_t k = 0;
    for (auto _ : state) {
        k = (k + 7777777) % list.count64();
        PhraseList::Cursor cursor = list.cursorAt(k);
        for (int line = 0; line < 40 && !cursor.atEnd(); ++line, cursor.next())
            benchmark::DoNotOptimize(list.utf8(cursor.phrase()));
    }
}

// The next match of a pattern that matches often enough: from the start and from a match.
void findNext(benchmark::State &state)
{
    const PhraseList &list = president();
    const PhrasePattern pattern("*united*");
    for (auto _ : state) {
        const std::optional<ExactCount> first = list.findNext(pattern, 0);
        benchmark::DoNotOptimize(list.findNext(pattern, *first + 1));
    }
}

// The cost of a find that matches nothing and skips nothing (no phrase has eight words, and
// the pattern has no plain letters to pass stretches over): a million phrases stepped and
// tested.
void findScanMillion(benchmark::State &state)
{
    const PhraseList &list = president();
    const PhrasePattern pattern("* * * * * * * *");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.findNext(pattern, list.count() / 2, nullptr, nullptr, 1000000));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000000);
}

void streamShakespeare(benchmark::State &state)
{
    const PhraseList list = phrasesOf("william shakespeare", 3);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        list.write(0, std::nullopt, false, [&bytes](std::string_view chunk) {
            bytes += chunk.size();
            return true;
        });
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(list.count64()));
    state.SetBytesProcessed(std::int64_t(bytes));
}

void withinInterrogation(benchmark::State &state)
{
    const std::u32string letters = lettersOf("interrogation", false);
    for (auto _ : state) {
        std::ifstream list(wamerican, std::ios::binary);
        if (!list)
            state.SkipWithError("no wamerican");
        const LetterWordReading reading = readLetterWords(letters, {}, list);
        benchmark::DoNotOptimize(wordsWithin(letters, reading.words, {}));
    }
}

} // namespace

BENCHMARK(countPresident)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(goToPhrase)->Unit(benchmark::kMicrosecond);
BENCHMARK(screenful)->Unit(benchmark::kMicrosecond);
BENCHMARK(findNext)->Unit(benchmark::kMillisecond);
BENCHMARK(findScanMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(streamShakespeare)->Unit(benchmark::kMillisecond);
BENCHMARK(withinInterrogation)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
