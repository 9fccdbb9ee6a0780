// Benchmarks of the Words panel's Phrases view once the count is done, offscreen, each to
// the view painted: the first screenful of a new list, going to phrase k (typed, Enter)
// and the next match of a find from phrase k (Enter, the find's thread, its answer
// queued back). The list: "president of the united", minimum length 3, against the
// lower-case a–z entries of wamerican (16,273,709 phrases), built once outside the
// timing.
//
//   cmake --build build --target bench_wordspanel -j2
//   QT_QPA_PLATFORM=offscreen build/bench/listview/bench_wordspanel --benchmark_repetitions=5
#include "letters.h"
#include "letterwords.h"
#include "phrasemodel.h"
#include "phrasestab.h"
#include "qtbenchmarkmain.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>

using namespace ListView;

namespace {

const char *const wamerican = "/usr/share/dict/american-english";

const PhraseList &president()
{
    static const PhraseList list = [] {
        std::ifstream in(wamerican, std::ios::binary);
        std::string plain, line;
        while (std::getline(in, line))
            if (!line.empty() && line.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
                plain += line + "\n";
        const std::u32string letters = lettersOf(u"president of the united", false);
        std::istringstream stream(plain);
        const LetterWordReading reading = readLetterWords(letters, {}, stream);
        PhraseOptions options;
        options.minLength = 3;
        return PhraseList(letters, reading.words, options);
    }();
    return list;
}

void press(QWidget *widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The Phrases view at the panel's size.
struct Tab {
    PhrasesTab tab;
    QImage image;

    Tab()
    {
        tab.resize(540, 480);
        tab.show();
        image = QImage(tab.view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void paint() { tab.view()->viewport()->render(&image); }
};

bool haveList(benchmark::State &state)
{
    if (president().count64() == 0) {
        state.SkipWithError("no wamerican");
        return false;
    }
    return true;
}

// A new count's list handed to the view, and its first screenful painted.
void firstScreenful(benchmark::State &state)
{
    if (!haveList(state))
        return;
    Tab view;
    for (auto _ : state) {
        view.tab.setList(president());
        view.paint();
    }
    state.counters["phrases"] = double(president().count64());
}

// Phrase k typed into Go to, Enter, and the view painted there.
void goToPhrase(benchmark::State &state)
{
    if (!haveList(state))
        return;
    Tab view;
    view.tab.setList(president());
    const QString typed = QString::number(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        view.tab.selectPhrase(0);
        view.paint();
        state.ResumeTiming();
        view.tab.goToField()->setText(typed);
        press(view.tab.goToField(), Qt::Key_Return);
        view.paint();
    }
}

// From phrase k, Enter in Find: the next match found on the find's thread, shown and
// painted. Patterns: 0 "*FORTUNE*" (a word of the list), 1 "*QUIET*" (no match: the
// word has no Q, so the find passes over the whole list and says so).
void nextMatch(benchmark::State &state)
{
    if (!haveList(state))
        return;
    Tab view;
    view.tab.setList(president());
    const int from = int(state.range(0));
    view.tab.findField()->setText(state.range(1) == 0 ? QStringLiteral("*FORTUNE*") : QStringLiteral("*QUIET*"));
    for (auto _ : state) {
        state.PauseTiming();
        view.tab.selectPhrase(std::uint64_t(from));
        view.paint();
        state.ResumeTiming();
        QEventLoop loop;
        QObject::connect(&view.tab, &PhrasesTab::findEnded, &loop, &QEventLoop::quit);
        press(view.tab.findField(), Qt::Key_Return);
        loop.exec();
        view.paint();
    }
    // How many phrases on the match lies (0 for none found).
    state.counters["distance"] = double(view.tab.currentPhrase() - from);
}

BENCHMARK(firstScreenful)->Unit(benchmark::kMillisecond);
BENCHMARK(goToPhrase)->Arg(2)->Arg(8136855)->Arg(16273709)->Unit(benchmark::kMillisecond);
BENCHMARK(nextMatch)->Args({0, 0})->Args({8136854, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
