// Benchmarks of the result box's view of a list (offscreen): showing a whole list of
// 10 distinct letters (3628800 lines) and scrolling to its end, and following a list that
// grows, as live display hands the box ever longer views of the search's buffer.
//
//   cmake -S . -B build-view -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build-view --target bench_resultview -j2
//   QT_QPA_PLATFORM=offscreen build-view/bench/bench_resultview
#include "qtbenchmarkmain.h"
#include "resultbox.h"
#include "resultview.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

using Runtime::ResultView;
using Runtime::SharedText;

namespace {

// Every arrangement of the letters, one a line, laid out as a search lays out its list.
std::shared_ptr<QString> arrangementList(QString letters)
{
    std::sort(letters.begin(), letters.end());
    const qsizetype n = letters.size();
    qsizetype lines = 1;
    for (qsizetype k = 2; k <= n; ++k)
        lines *= k;
    auto list = std::make_shared<QString>();
    list->reserve(lines * (n + 2) - 2);
    list->append(letters);
    while (std::next_permutation(letters.begin(), letters.end())) {
        list->append(QLatin1String("\r\n"));
        list->append(letters);
    }
    return list;
}

const std::shared_ptr<QString> &tenLetters()
{
    static const auto list = arrangementList(QStringLiteral("ABCDEFGHIJ"));
    return list;
}

// Unequal lines: every break a lone "\n" after lines of 9 to 12 units, so the box keeps
// a start per line.
const std::shared_ptr<QString> &unevenLines()
{
    static const auto list = [] {
        auto text = std::make_shared<QString>();
        const std::shared_ptr<QString> &ten = tenLetters();
        for (qsizetype line = 0, at = 0; at + 12 <= ten->size(); ++line, at += 12)
            text->append(QStringView(*ten).sliced(at, 9 + line % 4)).append(QLatin1Char('\n'));
        return text;
    }();
    return list;
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Paints the viewport now, whether or not the platform has exposed the window.
void paint(ResultView &view, QImage &into)
{
    view.viewport()->render(&into);
}

// A new whole list shown, Ctrl+End to its last line, and the viewport painted there.
void showAndScrollToEnd(benchmark::State &state, const std::shared_ptr<QString> &list)
{
    ResultView view;
    view.resize(249, 177);   // the window's result box, 3732 x 2652 twips
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const SharedText text(list, list->size());
    for (auto _ : state) {
        view.setText(SharedText());
        view.setText(text);
        press(&view, Qt::Key_End, Qt::ControlModifier);
        paint(view, image);
        benchmark::DoNotOptimize(view.firstVisibleLine());
    }
    state.counters["lines"] = double(view.lineCount());
    state.counters["stored starts"] = double(view.lineIndex().storedStarts());
    state.counters["first shown"] = double(view.firstVisibleLine());
}

// Jumping between the list's two ends and painting the viewport: the cost of a scroll.
void scrollPage(benchmark::State &state)
{
    ResultView view;
    view.resize(249, 177);
    view.show();
    view.setText(SharedText(tenLetters(), tenLetters()->size()));
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() == bar->maximum() ? 0 : bar->maximum());
        paint(view, image);
    }
}

// The list grows in `views` equal steps at line ends and the box is handed each longer
// view, through the ResultBox and its flush as the event pump does it. The total should
// be close to one whole showing: O(new text) per view.
void growingViews(benchmark::State &state)
{
    const qsizetype views = state.range(0);
    const std::shared_ptr<QString> &list = tenLetters();
    const qsizetype lineUnits = 12;
    const qsizetype lines = (list->size() + 2) / lineUnits;
    QWidget window;
    window.resize(300, 300);
    Runtime::ResultBox box;
    box.create(&window, {0, 2280, 3732, 2652});
    window.show();
    const auto *view = static_cast<ResultView *>(box.widget());
    const qsizetype indexedBefore = view->lineIndex().unitsIndexed();
    for (auto _ : state) {
        box.setText(QString());
        box.sync();
        for (qsizetype view = 1; view <= views; ++view) {
            const qsizetype shownLines = lines * view / views;
            box.setText(SharedText(list, shownLines * lineUnits - 2));
            box.sync();
        }
    }
    state.counters["lines"] = double(view->lineCount());
    state.counters["units indexed per pass"] =
        double(view->lineIndex().unitsIndexed() - indexedBefore) / double(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(showAndScrollToEnd, ten_letters_list, tenLetters())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndScrollToEnd, uneven_lines, unevenLines())->Unit(benchmark::kMillisecond);
BENCHMARK(scrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(growingViews)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
