// Benchmarks of the result box's view of a list (offscreen): showing a whole computed list
// of 10 distinct letters (3628800 lines) and of 13 (6227020800 lines, past what an int
// counts) and scrolling to its end; jumping between a list's ends and painting; following
// a list that grows, as live display hands the box ever longer views of the search's
// list; handing over the ten-letter list that vouches for its lines, beside a stored
// copy of it that is scanned; and a click plus a Page Down among lines of a million units
// (a 1 MB word), beside the same among lines of ten; and in the word box, a click, a typed
// letter and an End, each painted, in a word of a million units beside one of ten, with
// Qt's own line edit holding the million-unit word as the peer.
//
//   cmake -S . -B build-view -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build-view --target bench_resultview -j2
//   QT_QPA_PLATFORM=offscreen build-view/bench/bench_resultview
#include "arrangementlist.h"
#include "qtbenchmarkmain.h"
#include "resultbox.h"
#include "resultview.h"
#include "windowedlineedit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <limits>
#include <memory>
#include <type_traits>

using ListView::ResultView;
using ListView::SharedText;

namespace {

// The whole list of the letters, computed as a search shows it.
SharedText wholeList(const std::u16string &letters)
{
    const auto list = std::make_shared<const ArrangementList>(letters);
    return SharedText(list, list->unitsOfLines(list->lineCount()));
}

const SharedText &tenLetters()
{
    static const SharedText list = wholeList(u"ABCDEFGHIJ");
    return list;
}

const SharedText &thirteenLetters()
{
    static const SharedText list = wholeList(u"ABCDEFGHIJKLM");
    return list;
}

// Unequal lines, stored: every break a lone "\n" after lines of 9 to 12 units, so the box
// keeps sparse marks of their starts.
const SharedText &unevenLines()
{
    static const SharedText list = [] {
        const QString ten = tenLetters().toString();
        QString text;
        for (qsizetype line = 0, at = 0; at + 12 <= ten.size(); ++line, at += 12)
            text.append(QStringView(ten).sliced(at, 9 + line % 4)).append(QLatin1Char('\n'));
        return SharedText(text);
    }();
    return list;
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Paints the viewport now, whether or not the platform has exposed the window.
void paint(ResultView &view, QImage &into) { view.viewport()->render(&into); }

// A new whole list shown, Ctrl+End to its last line, and the viewport painted there.
void showAndScrollToEnd(benchmark::State &state, const SharedText &(*list)())
{
    ResultView view;
    view.resize(249, 177); // the window's result box, 3732 x 2652 twips
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const SharedText &text = list();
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
void scrollPage(benchmark::State &state, const SharedText &(*list)())
{
    ResultView view;
    view.resize(249, 177);
    view.show();
    view.setText(list());
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() == bar->maximum() ? 0 : bar->maximum());
        paint(view, image);
    }
}

// The list grows in `views` equal steps at line ends and the box is handed each longer
// view, through the ResultBox and its flush as the event pump does it. The total should
// be close to one whole showing: O(new text) per view, nothing for a computed list.
void growingViews(benchmark::State &state)
{
    const qsizetype views = state.range(0);
    const auto list = std::make_shared<const ArrangementList>(u"ABCDEFGHIJ");
    const auto lines = qsizetype(list->lineCount());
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
            const qsizetype shownLines = std::max<qsizetype>(1, lines * view / views);
            box.setText(SharedText(list, list->unitsOfLines(std::uint64_t(shownLines))));
            box.sync();
        }
    }
    state.counters["lines"] = double(view->lineCount());
    state.counters["units indexed per pass"] =
        double(view->lineIndex().unitsIndexed() - indexedBefore) / double(state.iterations());
}

// A new whole list handed to the box and painted: O(1) when the text vouches for its
// lines (the computed list), a scan of every unit when it does not (a stored copy).
void handOver(benchmark::State &state, bool vouched)
{
    static const SharedText storedCopy(tenLetters().toString());
    const SharedText &text = vouched ? tenLetters() : storedCopy;
    ResultView view;
    view.resize(249, 177);
    view.show();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const qsizetype indexedBefore = view.lineIndex().unitsIndexed();
    for (auto _ : state) {
        view.setText(SharedText());
        view.setText(text);
        paint(view, image);
    }
    state.counters["lines"] = double(view.lineCount());
    state.counters["units indexed per pass"] =
        double(view.lineIndex().unitsIndexed() - indexedBefore) / double(state.iterations());
}

// A click on the second line and a Page Down, each painted, in a box of forty lines of
// `length` units each.
void clickAndPageDown(benchmark::State &state)
{
    const qsizetype length = state.range(0);
    QString text;
    for (int line = 0; line < 40; ++line)
        text.append(QString(length, QLatin1Char('M'))).append(QLatin1String(line + 1 < 40 ? "\r\n" : ""));
    ResultView view;
    view.resize(249, 177);
    view.show();
    view.setText(SharedText(text));
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int lineHeight = view.fontMetrics().lineSpacing();
    for (auto _ : state) {
        QMouseEvent pressEvent(QEvent::MouseButtonPress, QPointF(40, lineHeight * 1.5), QPointF(40, lineHeight * 1.5),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &pressEvent);
        QMouseEvent releaseEvent(QEvent::MouseButtonRelease, QPointF(40, lineHeight * 1.5),
                                 QPointF(40, lineHeight * 1.5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &releaseEvent);
        paint(view, image);
        press(&view, Qt::Key_PageDown, Qt::NoModifier);
        paint(view, image);
        view.verticalScrollBar()->setValue(0);
    }
    state.counters["line units"] = double(length);
}

// A click, a typed letter and End in a word box holding a word of `length` units, each
// painted: the program's box, or Qt's line edit holding the whole word.
template<typename Edit>
void wordBoxClickTypeEnd(benchmark::State &state)
{
    const qsizetype length = state.range(0);
    QString word(length, Qt::Uninitialized);
    for (qsizetype at = 0; at < length; ++at)
        word[at] = QChar(char16_t(u'a' + at % 23));
    Edit edit;
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.resize(240, 24);
    edit.show();
    if constexpr (std::is_same_v<Edit, ListView::WindowedLineEdit>)
        edit.setWord(word);
    else
        edit.setText(word);
    QImage image(edit.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QMouseEvent pressEvent(QEvent::MouseButtonPress, QPointF(60, 12), QPointF(60, 12), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &pressEvent);
        QMouseEvent releaseEvent(QEvent::MouseButtonRelease, QPointF(60, 12), QPointF(60, 12), Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &releaseEvent);
        edit.render(&image);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&edit, &letter);
        edit.render(&image);
        press(&edit, Qt::Key_End, Qt::NoModifier);
        edit.render(&image);
    }
    state.counters["word units"] = double(length);
}

} // namespace

BENCHMARK_TEMPLATE(wordBoxClickTypeEnd, ListView::WindowedLineEdit)
    ->Arg(10)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(wordBoxClickTypeEnd, QLineEdit)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(handOver, vouched_ten_letters, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(handOver, scanned_ten_letters, false)->Unit(benchmark::kMillisecond);
BENCHMARK(clickAndPageDown)->Arg(10)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndScrollToEnd, ten_letters_list, tenLetters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndScrollToEnd, thirteen_letters_list, thirteenLetters)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndScrollToEnd, uneven_lines, unevenLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scrollPage, ten_letters_list, tenLetters)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scrollPage, thirteen_letters_list, thirteenLetters)->Unit(benchmark::kMicrosecond);
BENCHMARK(growingViews)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
