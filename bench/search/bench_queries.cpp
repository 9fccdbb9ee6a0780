// Benchmarks of the list's queries beside their plain peers, all in one run:
//   - rank: the line of an arrangement of thirteen letters (LineRanker), beside the peer
//     that finds it by stepping std::next_permutation from the first line (over a range
//     of 10^7 lines, so the peer's cost per line shows);
//   - next match: a jump to the next line matching a pattern in thirteen letters;
//   - words: the words of a thirteen-letter word in /usr/share/dict/words;
//   - encode: the lines of ten distinct letters as UTF-8 with line feeds into a 64 KiB
//     buffer, ListEncoder beside the plain loop (std::next_permutation over the letters,
//     each line copied into the buffer, the buffer handed on when full). Bytes per second.
//
//   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build --target bench_queries -j2
//   build/bench/bench_queries --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "arrangementlist.h"
#include "linepattern.h"
#include "linerank.h"
#include "listencoder.h"
#include "wordmatch.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::u16string thirteen = u"ABCDEFGHIJKLM";

void rankThirteen(benchmark::State &state)
{
    const LineRanker ranker(thirteen);
    for (auto _ : state)
        benchmark::DoNotOptimize(ranker.lineOf(u"GLMKAJBHCEDIF"));
}

// The peer: step from line 0 until the arrangement comes; here over 10^7 lines, a
// small share of the 6227020800 the last arrangement would need.
void rankByStepping(benchmark::State &state)
{
    for (auto _ : state) {
        std::string line = "ABCDEFGHIJKLM";
        const std::string wanted = "MLKJIHGFEDCBA"; // the last line: the loop stops at 10^7 first
        std::uint64_t steps = 0;
        while (line != wanted && steps < 10000000) {
            std::next_permutation(line.begin(), line.end());
            ++steps;
        }
        benchmark::DoNotOptimize(steps);
    }
}

void nextMatchThirteen(benchmark::State &state)
{
    const LinePattern pattern(thirteen, u"?K*E?A");
    std::uint64_t line = 3000000000;
    for (auto _ : state) {
        const std::optional<std::uint64_t> found = pattern.firstAtOrAfter(line + 1, 6227020800);
        line = found ? *found : 0;
        benchmark::DoNotOptimize(line);
    }
}

void countThirteen(benchmark::State &state)
{
    const LinePattern pattern(thirteen, u"?K*E?A");
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.countBefore(4000000000));
}

void wordsOfThirteen(benchmark::State &state)
{
    for (auto _ : state) {
        std::ifstream list("/usr/share/dict/words", std::ios::binary);
        if (!list) {
            state.SkipWithError("no /usr/share/dict/words");
            return;
        }
        benchmark::DoNotOptimize(wordsOfList(u"INTERROGATION", list));
    }
}

constexpr std::size_t bufferSize = 64 * 1024;

void encodeTenLetters(benchmark::State &state)
{
    const auto list = std::make_shared<const ArrangementList>(u"ABCDEFGHIJ");
    std::vector<char> buffer(bufferSize);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        ListEncoder encoder(list, 0, list->lineCount(), ListEncoder::Separator::Lf);
        while (const std::size_t got = encoder.fill(buffer.data(), buffer.size())) {
            benchmark::DoNotOptimize(buffer.data());
            bytes += got;
        }
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

void plainLoopTenLetters(benchmark::State &state)
{
    std::vector<char> buffer(bufferSize);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::string line = "ABCDEFGHIJ";
        std::size_t used = 0;
        do {
            if (used + line.size() + 1 > buffer.size()) {
                benchmark::DoNotOptimize(buffer.data());
                bytes += used;
                used = 0;
            }
            std::memcpy(buffer.data() + used, line.data(), line.size());
            used += line.size();
            buffer[used++] = '\n';
        } while (std::next_permutation(line.begin(), line.end()));
        benchmark::DoNotOptimize(buffer.data());
        bytes += used;
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

} // namespace

BENCHMARK(rankThirteen);
BENCHMARK(rankByStepping)->Unit(benchmark::kMillisecond);
BENCHMARK(nextMatchThirteen);
BENCHMARK(countThirteen);
BENCHMARK(wordsOfThirteen)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeTenLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(plainLoopTenLetters)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
