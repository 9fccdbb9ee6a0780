// Benchmarks of the search beside its peers, all in one run:
//   - whole runs of the Start/Stop command on a window (offscreen, statistics and live
//     display off), the engine alone, and the odometer alone;
//   - the plain C++ peer: std::next_permutation over the word's characters, each line
//     appended with "\r\n" to a freshly allocated 8-bit buffer (so it pays for the first
//     touch of its memory, as the search does);
//   - the Python peer: more_itertools.distinct_permutations joined into one string, timed
//     inside the system interpreter (/usr/bin/python3 with python3-more-itertools);
//   - the peer that stores nothing: std::next_permutation counting the lines, beside the
//     engine alone for words with repeated letters;
//   - the engine alone on words of any length (40 and 2001 characters);
//   - stopLatency: Stop clicked once a fifteen-letter run has found 20 M lines, to
//     "Aborted!" painted on the status line, beside idleClickLatency, a click on the idle
//     window to its status painted.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build-bench --target bench_search -j2
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_search --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command)
#include "application.h"
#include "eventpump.h"
#include "frmmain.h"
#include "odometer.h"
#include "qtbenchmarkmain.h"
#include "searchengine.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t factorial(int n)
{
    std::uint64_t result = 1;
    for (int i = 2; i <= n; ++i)
        result *= std::uint64_t(i);
    return result;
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
}

// A whole run of the Start/Stop command, statistics and live display off.
void searchRun(benchmark::State &state, const char *word)
{
    frmMain window;
    window.chkShowStats.setValue(0);
    window.txtWord.setText(QString::fromLatin1(word));
    for (auto _ : state) {
        window.cmdAction_Click();
        benchmark::DoNotOptimize(window.txtReturn.text().size());
    }
    state.counters["lines"] = double(window.txtReturn.text().size() + 2) / double(qstrlen(word) + 2);
    state.SetLabel(window.lblStatus.caption().toStdString());
}

// The engine alone, with the pump on its time slice.
void engineRun(benchmark::State &state, const std::string &word)
{
    std::uint64_t lines = 0;
    for (auto _ : state) {
        SearchEngine engine(std::u16string(word.begin(), word.end()));
        engine.run(Runtime::EventPump::instance());
        lines = engine.foundCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}

// The engine's first `lines` lines of a word whose whole list no benchmark could wait
// for: the run stops at the first loop test that finds them reached.
void engineFirstLines(benchmark::State &state, const std::string &word, std::uint64_t lines)
{
    Runtime::EventPump &pump = Runtime::EventPump::instance();
    std::uint64_t found = 0;
    for (auto _ : state) {
        SearchEngine engine(std::u16string(word.begin(), word.end()));
        pump.setKeepGoing([&] { return engine.foundCount() < lines; });
        engine.run(pump);
        pump.setKeepGoing({});
        found = engine.foundCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["lines"] = double(found);
}

// The loop that stores nothing, over the first `lines` arrangements only.
void countingFirstLines(benchmark::State &state, const std::string &word, std::uint64_t lines)
{
    std::string letters(word);
    std::uint64_t counted = 0;
    for (auto _ : state) {
        std::sort(letters.begin(), letters.end());
        counted = 0;
        std::uint64_t firsts = 0;
        do {
            ++counted;
            firsts += std::uint8_t(letters[0]);
        } while (counted < lines && std::next_permutation(letters.begin(), letters.end()));
        benchmark::DoNotOptimize(firsts);
    }
    state.counters["lines"] = double(counted);
}

// The peer that stores nothing: every distinct arrangement by std::next_permutation,
// counted and its first letter summed, so the loop cannot be dropped.
void countingNextPermutation(benchmark::State &state, const char *word)
{
    std::string letters(word);
    std::uint64_t lines = 0;
    for (auto _ : state) {
        std::sort(letters.begin(), letters.end());
        lines = 0;
        std::uint64_t firsts = 0;
        do {
            ++lines;
            firsts += std::uint8_t(letters[0]);
        } while (std::next_permutation(letters.begin(), letters.end()));
        benchmark::DoNotOptimize(firsts);
    }
    state.counters["lines"] = double(lines);
}

// The plain C++ peer: every distinct arrangement by std::next_permutation (which skips
// repeats itself), appended to a fresh buffer sized for the whole list.
void plainNextPermutation(benchmark::State &state, const char *word)
{
    const std::size_t n = qstrlen(word);
    std::string letters(word);
    std::sort(letters.begin(), letters.end());
    std::uint64_t lines = 0;
    do
        ++lines;
    while (std::next_permutation(letters.begin(), letters.end()));
    for (auto _ : state) {
        std::unique_ptr<char[]> buffer(new char[lines * (n + 2)]);
        char *out = buffer.get();
        std::sort(letters.begin(), letters.end());
        do {
            *out++ = '\r';
            *out++ = '\n';
            out = std::copy(letters.begin(), letters.end(), out);
        } while (std::next_permutation(letters.begin(), letters.end()));
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = double(lines);
}

// The Python peer, timed inside the interpreter around the listing and the join.
void pythonPeer(benchmark::State &state, const std::string &word)
{
    const QString script =
        QStringLiteral("import sys, time\n"
                       "from more_itertools import distinct_permutations\n"
                       "start = time.perf_counter()\n"
                       "text = '\\r\\n'.join(''.join(p) for p in distinct_permutations(sys.argv[1]))\n"
                       "print(time.perf_counter() - start, text.count('\\n') + 1)\n");
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, QString::fromStdString(word)});
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            state.SkipWithError("python3 with more_itertools did not run");
            return;
        }
        const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(fields.value(0).toDouble());
        state.counters["lines"] = fields.value(1).toDouble();
    }
}

// Notes when the status line is painted with a text that starts as given.
class OutcomePaint : public QObject {
public:
    OutcomePaint(const frmMain &window, QString outcome) : m_window(window), m_outcome(std::move(outcome)) {}
    Clock::time_point paintedAt{};
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && m_window.lblStatus.caption().startsWith(m_outcome)) {
            painted = true;
            paintedAt = Clock::now();
        }
        return false;
    }

private:
    const frmMain &m_window;
    QString m_outcome;
};

// The program's start with no word on the command line, then the window on screen.
void showWindow(frmMain &window)
{
    Runtime::App::setCommandLineText(QString());
    window.Form_Load();
    window.Show();
    QWidget *top = window.form.widget();
    for (int wait = 0; wait < 500 && !(top->windowHandle() && top->windowHandle()->isExposed()); ++wait)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.chkShowStats.setValue(0);
}

// The peer of Stop: a click on an idle window (Send to Clipboard after a three-letter
// run) until "Sent to clipboard" is painted.
void idleClickLatency(benchmark::State &state)
{
    frmMain window;
    showWindow(window);
    window.txtWord.setText(QStringLiteral("TEA"));
    window.cmdAction_Click();
    OutcomePaint paint(window, QStringLiteral("Sent to clipboard"));
    window.lblStatus.widget()->installEventFilter(&paint);
    for (auto _ : state) {
        window.lblStatus.setCaption(QStringLiteral("Ready"));
        QCoreApplication::processEvents();
        paint.painted = false;
        const Clock::time_point clickedAt = Clock::now();
        QTimer::singleShot(0, window.cmdCopy.widget(), [&window] { window.cmdCopy.click(); });
        while (!paint.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(paint.paintedAt - clickedAt).count());
    }
}

// Stop clicked once a fifteen-letter run has found 20 M lines, until "Aborted!" is
// painted: the click waits for the pump's next servicing (a time slice at most), the run
// ends at its next loop test, the result box takes the list so far and the window
// repaints.
void stopLatency(benchmark::State &state)
{
    const qsizetype linesHeld = qsizetype(state.range(0));
    frmMain window;
    showWindow(window);
    window.txtWord.setText(QStringLiteral("ABCDEFGHIJKLMNO"));
    OutcomePaint paint(window, QStringLiteral("Aborted!"));
    window.lblStatus.widget()->installEventFilter(&paint);

    double worstMs = 0;
    double held = 0;
    for (auto _ : state) {
        paint.painted = false;
        Clock::time_point clickedAt{};
        // Polls the list while the run services events; once it is long enough, posts
        // the click, which the next servicing delivers.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (window.state.searching == 0
                || window.txtReturn.toolTip().section(QLatin1Char(' '), 0, 0).toLongLong() < linesHeld)
                return;
            poll.stop();
            clickedAt = Clock::now();
            QTimer::singleShot(0, window.cmdAction.widget(), [&window] { window.cmdAction.click(); });
        });
        poll.start();
        window.cmdAction_Click();
        // As the event loop does: wait for events, bringing the widgets up to date first.
        while (!paint.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double latencyMs = std::chrono::duration<double, std::milli>(paint.paintedAt - clickedAt).count();
        worstMs = std::max(worstMs, latencyMs);
        held = double(window.txtReturn.text().size() + 2) / 17;
        state.SetIterationTime(latencyMs / 1000);
    }
    state.counters["worst ms"] = worstMs;
    state.counters["lines held"] = held;
    state.SetLabel(window.lblStatus.caption().toStdString());
}

} // namespace

BENCHMARK(stopLatency)->Arg(20'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(idleClickLatency)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(odometerWalk)->Arg(10)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(searchRun, three_letters, "TEA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(searchRun, eight_distinct, "ABCDEFGH")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(searchRun, ten_distinct, "ABCDEFGHIJ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineRun, ten_distinct, "ABCDEFGHIJ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countingNextPermutation, ten_distinct, "ABCDEFGHIJ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainNextPermutation, ten_distinct, "ABCDEFGHIJ")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(searchRun, twelve_distinct, "ABCDEFGHIJKL")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(countingNextPermutation, twelve_distinct, "ABCDEFGHIJKL")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(countingNextPermutation, thirteen_distinct, "ABCDEFGHIJKLM")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_CAPTURE(searchRun, mississippi, "MISSISSIPPI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainNextPermutation, mississippi, "MISSISSIPPI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonPeer, mississippi, "MISSISSIPPI")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(searchRun, bookkeeper, "BOOKKEEPER")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plainNextPermutation, bookkeeper, "BOOKKEEPER")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonPeer, bookkeeper, "BOOKKEEPER")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(searchRun, fourteen_with_one_b, "AAAAAAAAAAAAAB")->Unit(benchmark::kMicrosecond);

// Repeated letters: the engine alone beside the loop that stores nothing, word by word.
BENCHMARK_CAPTURE(engineRun, mississippi, "MISSISSIPPI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countingNextPermutation, mississippi, "MISSISSIPPI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineRun, bookkeeper, "BOOKKEEPER")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countingNextPermutation, bookkeeper, "BOOKKEEPER")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineRun, aabbccddeeff, "AABBCCDDEEFF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countingNextPermutation, aabbccddeeff, "AABBCCDDEEFF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonPeer, aabbccddeeff, "AABBCCDDEEFF")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineRun, aaabbbcccddde, "AAABBBCCCDDDE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countingNextPermutation, aaabbbcccddde, "AAABBBCCCDDDE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonPeer, aaabbbcccddde, "AAABBBCCCDDDE")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineRun, aabbccddeeffg, "AABBCCDDEEFFG")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(countingNextPermutation, aabbccddeeffg, "AABBCCDDEEFFG")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(engineRun, aabbccddeeffgg, "AABBCCDDEEFFGG")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(countingNextPermutation, aabbccddeeffgg, "AABBCCDDEEFFGG")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(engineRun, twelve_distinct, "ABCDEFGHIJKL")->Unit(benchmark::kMillisecond)->Iterations(1);

// Sixteen letters, more settings than 64 bits count: the first 2^28 lines.
BENCHMARK_CAPTURE(engineFirstLines, sixteen_distinct, "ABCDEFGHIJKLMNOP", 1u << 28)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(countingFirstLines, sixteen_distinct, "ABCDEFGHIJKLMNOP", 1u << 28)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(engineFirstLines, sixteen_paired, "AABBCCDDEEFFGGHH", 1u << 28)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(countingFirstLines, sixteen_paired, "AABBCCDDEEFFGGHH", 1u << 28)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Words of any length: a few lines among more candidates than 64 bits count.
BENCHMARK_CAPTURE(engineRun, forty_a_and_b, std::string(40, 'A') + "B")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pythonPeer, forty_a_and_b, std::string(40, 'A') + "B")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(engineRun, thirty_eight_a_b_c, std::string(38, 'A') + "BC")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(engineRun, two_thousand_a_and_b, std::string(2000, 'A') + "B")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonPeer, two_thousand_a_and_b, std::string(2000, 'A') + "B")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pythonPeer, fourteen_with_one_b, "AAAAAAAAAAAAAB")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
