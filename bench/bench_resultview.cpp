// Benchmarks of the result box's view of a list (offscreen): showing a whole list of
// 10 distinct letters (3628800 lines) and scrolling to its end; following a list that
// grows, as live display hands the box ever longer views of the search's buffer; handing
// over a 10-million-line Latin-1 list that vouches for its uniform lines, beside the same
// list scanned; and a click plus a Page Down among lines of a million units (a 1 MB word),
// beside the same among lines of ten; and in the word box, a click, a typed letter and an
// End, each painted, in a word of a million units beside one of ten, with Qt's own line
// edit holding the million-unit word as the peer.
//
//   cmake -S . -B build-view -DCMAKE_BUILD_TYPE=Release -DLETTRUNE_BENCH=ON
//   cmake --build build-view --target bench_resultview -j2
//   QT_QPA_PLATFORM=offscreen build-view/bench/bench_resultview
#include "qtbenchmarkmain.h"
#include "resultbox.h"
#include "resultview.h"
#include "windowedlineedit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <type_traits>
#include <benchmark/benchmark.h>
#include <memory>

using ListView::ResultView;
using ListView::SharedText;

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

// Ten million lines of ten letters as Latin-1 (120 MB), as a search keeps them.
const std::shared_ptr<QByteArray> &tenMillionLatin1Lines()
{
    static const auto list = [] {
        constexpr qsizetype lines = 10'000'000;
        auto text = std::make_shared<QByteArray>();
        text->reserve(lines * 12);
        for (qsizetype line = 0; line < lines; ++line)
            text->append("ABCDEFGHIJ\r\n", line + 1 < lines ? 12 : 10);
        return text;
    }();
    return list;
}

// A new whole list handed to the box and painted: O(1) when the text vouches for its
// lines, a scan of every unit when it does not.
void handOver(benchmark::State &state, bool vouched)
{
    const std::shared_ptr<QByteArray> &list = tenMillionLatin1Lines();
    const SharedText text(std::shared_ptr<const QByteArray>(list), list->size(), vouched ? 10 : -1);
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
    auto text = std::make_shared<QByteArray>();
    for (int line = 0; line < 40; ++line)
        text->append(QByteArray(length, 'M')).append(line + 1 < 40 ? "\r\n" : "");
    ResultView view;
    view.resize(249, 177);
    view.show();
    view.setText(SharedText(std::shared_ptr<const QByteArray>(text), text->size()));
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int lineHeight = view.fontMetrics().lineSpacing();
    for (auto _ : state) {
        QMouseEvent pressEvent(QEvent::MouseButtonPress, QPointF(40, lineHeight * 1.5), QPointF(40, lineHeight * 1.5),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &pressEvent);
        QMouseEvent releaseEvent(QEvent::MouseButtonRelease, QPointF(40, lineHeight * 1.5), QPointF(40, lineHeight * 1.5),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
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
template <typename Edit>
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

BENCHMARK_TEMPLATE(wordBoxClickTypeEnd, ListView::WindowedLineEdit)->Arg(10)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(wordBoxClickTypeEnd, QLineEdit)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(handOver, vouched_10M_lines, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(handOver, scanned_10M_lines, false)->Unit(benchmark::kMillisecond);
BENCHMARK(clickAndPageDown)->Arg(10)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndScrollToEnd, ten_letters_list, tenLetters())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showAndScrollToEnd, uneven_lines, unevenLines())->Unit(benchmark::kMillisecond);
BENCHMARK(scrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(growingViews)->Arg(1)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runBenchmarksWithWidgets(argc, argv); }
