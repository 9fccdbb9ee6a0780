// Benchmarks of the result box's tools on the thirteen-letter list (6,227,020,800 lines),
// offscreen, each to the line painted: going to a line (the typed number handed to the
// go-to strip and Enter), beside Ctrl+End, the jump the box had before; finding a typed
// arrangement and the next match of a pattern from a line; and the words of a word list
// among the lines (wamerican), for thirteen letters beside four, and through the find
// strip's Words.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build-bench --target bench_finding -j2
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_finding
#include "arrangementlist.h"
#include "findbar.h"
#include "gotobar.h"
#include "qtbenchmarkmain.h"
#include "resulttools.h"
#include "resultview.h"
#include "wordmatch.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <fstream>

using namespace ListView;

namespace {

const char *const wordList = "/usr/share/dict/words";

SharedText wholeList(const std::u16string &letters)
{
    const auto list = std::make_shared<const ArrangementList>(letters);
    return SharedText(list, list->unitsOfLines(list->lineCount()));
}

const SharedText &thirteenLetters()
{
    static const SharedText list = wholeList(u"ABCDEFGHIJKLM");
    return list;
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The window's result box, 3732 x 2652 twips, with its tools, showing the list.
struct Box {
    ResultView view;
    ResultTools *tools = new ResultTools(&view);
    QImage image;

    explicit Box(const SharedText &text)
    {
        view.resize(249, 177);
        view.show();
        view.setText(text);
        image = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void paint() { view.viewport()->render(&image); }
};

// Ctrl+G, the number typed into the strip, Enter, and the box painted at that line.
void goToLine(benchmark::State &state)
{
    Box box(thirteenLetters());
    const QString typed = QString::number(state.range(0));
    QLineEdit *field = box.tools->goToBar()->field();
    for (auto _ : state) {
        box.view.goToLine(0);
        box.tools->openGoTo();
        field->setText(typed);
        press(field, Qt::Key_Return);
        box.paint();
        benchmark::DoNotOptimize(box.view.cursorPosition());
    }
    state.counters["caret line"] = double(box.view.cursorLine() + 1);
}

// The peer: Ctrl+End to the last line and the box painted there.
void controlEnd(benchmark::State &state)
{
    Box box(thirteenLetters());
    for (auto _ : state) {
        box.view.goToLine(0);
        press(&box.view, Qt::Key_End, Qt::ControlModifier);
        box.paint();
    }
    state.counters["caret line"] = double(box.view.cursorLine() + 1);
}

// The pattern in the find strip, Enter from `from`, and the box painted at the match.
void findFrom(benchmark::State &state, const QString &pattern, qsizetype from)
{
    Box box(thirteenLetters());
    box.tools->openFind();
    FindBar *bar = box.tools->findBar();
    bar->field()->setText(pattern);
    for (auto _ : state) {
        box.view.goToLine(from);
        bar->findNext();
        box.paint();
    }
    state.counters["match line"] = double(box.view.cursorLine() + 1);
}

// One pass over the word list for a word of the given letters.
void wordsOfWordList(benchmark::State &state, const std::u16string &letters)
{
    std::size_t words = 0;
    for (auto _ : state) {
        std::ifstream file(wordList, std::ios::binary);
        words = wordsOfList(letters, file).size();
    }
    state.counters["words"] = double(words);
}

// Words in the find strip: the word list read, the list of words shown.
void wordsButton(benchmark::State &state, const std::u16string &letters)
{
    Box box(wholeList(letters));
    box.tools->openFind();
    FindBar *bar = box.tools->findBar();
    for (auto _ : state) {
        bar->showWords();
        bar->wordsList()->hide();
    }
    state.counters["words"] = double(bar->wordsList()->count());
}

} // namespace

BENCHMARK(goToLine)->Arg(1)->Arg(3'000'000'001)->Arg(6'227'020'800)->Unit(benchmark::kMillisecond);
BENCHMARK(controlEnd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFrom, arrangement_MLKJIHGFEDCBA, QStringLiteral("MLKJIHGFEDCBA"), 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFrom, arrangement_in_the_middle, QStringLiteral("GMLKJIHFEDCBA"), 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFrom, next_M_L_star_from_3e9, QStringLiteral("M?L*"), 3'000'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findFrom, next_star_AB_from_3e9, QStringLiteral("*AB"), 3'000'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordsOfWordList, thirteen_letters, u"ABCDEFGHIJKLM")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordsOfWordList, four_letters, u"TEAS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordsButton, thirteen_letters, u"ABCDEFGHIJKLM")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wordsButton, staple, u"STAPLE")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
