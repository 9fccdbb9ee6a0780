// Benchmarks of the search: the odometer alone, and whole runs of the Start/Stop
// command on a window (offscreen), with the event pump servicing on its time slice.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build-bench --target bench_search -j2
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_search
#include "eventpump.h"
#include "qtbenchmarkmain.h"
#include "frmmain.h"
#include "odometer.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <benchmark/benchmark.h>

namespace {

std::uint64_t power(int n)
{
    std::uint64_t result = 1;
    for (int i = 0; i < n; ++i)
        result *= std::uint64_t(n);
    return result;
}

std::uint64_t factorial(int n)
{
    std::uint64_t result = 1;
    for (int i = 2; i <= n; ++i)
        result *= std::uint64_t(i);
    return result;
}

// Time over passes, in nanoseconds: a rate of (passes / 1e9) per second, inverted.
benchmark::Counter nanosecondsPerPass(int n, const benchmark::State &state)
{
    return benchmark::Counter(double(factorial(n)) * double(state.iterations()) / 1e9,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The odometer alone: n! advances, n^n examined settings.
void odometerWalk(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto &pump = Runtime::EventPump::instance();
    pump.setServicing(Runtime::EventPump::Servicing::Never);
    for (auto _ : state) {
        PositionOdometer odometer(n);
        const std::uint64_t passes = factorial(n);
        for (std::uint64_t pass = 0; pass < passes; ++pass)
            odometer.advance(pump);
        benchmark::DoNotOptimize(odometer.positions().data());
    }
    pump.setServicing(Runtime::EventPump::Servicing::TimeSlice);
    state.counters["settings/s"] = benchmark::Counter(double(power(n)) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["ns/pass"] = nanosecondsPerPass(n, state);
}

// A whole run of the Start/Stop command, statistics and live display off.
void searchRun(benchmark::State &state, const char *word)
{
    frmMain window;
    window.chkShowStats.setValue(0);
    window.txtWord.setText(QString::fromLatin1(word));
    const int n = int(qstrlen(word));
    for (auto _ : state) {
        window.cmdAction_Click();
        benchmark::DoNotOptimize(window.txtReturn.text().size());
    }
    state.counters["settings/s"] = benchmark::Counter(double(power(n)) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["ns/pass"] = nanosecondsPerPass(n, state);
    state.SetLabel(window.lblStatus.caption().toStdString());
}

// How long a Stop click waits: a timer due 200 ms into a twelve-letter run clicks Stop;
// the time from when it was due to the run's return is the latency the user feels (the
// pump's time slice plus the rest of the pass in hand).
void stopLatency(benchmark::State &state)
{
    frmMain window;
    window.chkShowStats.setValue(0);
    window.txtWord.setText(QStringLiteral("ABCDEFGHIJKL"));
    double worstMs = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(200);
        QTimer::singleShot(200, window.cmdAction.widget(), [&window] { window.cmdAction.click(); });
        window.cmdAction_Click();
        const double latencyMs = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
        worstMs = std::max(worstMs, latencyMs);
        state.SetIterationTime(latencyMs / 1000);
    }
    state.counters["worst ms"] = worstMs;
    state.SetLabel(window.lblStatus.caption().toStdString());
}

} // namespace

BENCHMARK(stopLatency)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(odometerWalk)->Arg(8)->Arg(9)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchRun, eight_distinct, "ABCDEFGH")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchRun, nine_distinct, "ABCDEFGHI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchRun, ten_distinct, "ABCDEFGHIJ")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(searchRun, mississippi, "MISSISSIPPI")->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
