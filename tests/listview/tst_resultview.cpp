#include "arrangementlist.h"
#include "keypresses.h"
#include "resultbox.h"
#include "resultview.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <memory>

using Runtime::ResultBox;
using ListView::ResultView;
using ListView::SharedText;

namespace {

// Every test runs over both storages of a shared text (the global data "latin1"); each
// test function sets this first, and the helpers below build texts in that storage.
bool latin1Storage = false;
#define FETCH_STORAGE()              \
    QFETCH_GLOBAL(bool, latin1);     \
    latin1Storage = latin1

// A buffer that only grows, kept in the storage under test, as a search keeps its list.
class GrowingBuffer {
public:
    explicit GrowingBuffer(const QString &text = QString()) { append(text); }
    void append(const QString &text)
    {
        if (latin1Storage)
            m_latin1->append(text.toLatin1());
        else
            m_utf16->append(text);
    }
    qsizetype size() const { return latin1Storage ? m_latin1->size() : m_utf16->size(); }
    SharedText view(qsizetype length, qsizetype uniformLineLength = -1) const
    {
        return latin1Storage ? SharedText(m_latin1, length, uniformLineLength) : SharedText(m_utf16, length, uniformLineLength);
    }
    SharedText whole() const { return view(size()); }

private:
    std::shared_ptr<QByteArray> m_latin1 = std::make_shared<QByteArray>();
    std::shared_ptr<QString> m_utf16 = std::make_shared<QString>();
};

// A text in the storage under test.
SharedText shared(const QString &text) { return GrowingBuffer(text).whole(); }

bool fitsLatin1(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() < 0x100; });
}


// Lines whose lengths cycle through 1 to 7 units.
QString unevenList(int lines)
{
    QStringList list;
    for (int line = 0; line < lines; ++line)
        list << QString(line % 7 + 1, QChar(u'A' + line % 26));
    return list.join(QLatin1String("\r\n"));
}

QStringList linesOf(const ResultView &view)
{
    QStringList lines;
    for (qsizetype line = 0; line < view.lineCount(); ++line)
        lines << view.line(line);
    return lines;
}

// A view with a size and a place on the (offscreen) screen.
struct ShownView {
    explicit ShownView(const QString &text, QSize size = QSize(320, 200))
    {
        view.resize(size);
        view.setText(shared(text));
        view.show();
    }
    ResultView view;
};

QPoint pointAt(const ResultView &view, qsizetype line, qsizetype column)
{
    const QFontMetrics metrics = view.fontMetrics();
    const int x = ResultView::textMargin + metrics.horizontalAdvance(view.line(line).first(column));
    const int y = int(line - view.firstVisibleLine()) * metrics.lineSpacing() + metrics.lineSpacing() / 2;
    return QPoint(x, y);
}

void mouse(QWidget *viewport, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(viewport, &event);
}

const QString teaList = QStringLiteral("TEA\r\nTAE\r\nETA\r\nEAT");

} // namespace

class tst_ResultView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("latin1");
        QTest::addRow("UTF-16") << false;
        QTest::addRow("Latin-1") << true;
    }

    void lineSplitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("uniform");
        QTest::addRow("empty text") << QString() << QStringList{""} << true;
        QTest::addRow("one line without a break") << "TEA" << QStringList{"TEA"} << true;
        QTest::addRow("CRLF list, no trailing break") << "TEA\r\nTAE\r\nETA" << QStringList{"TEA", "TAE", "ETA"} << true;
        QTest::addRow("trailing CRLF ends with an empty line") << "AB\r\nCD\r\n" << QStringList{"AB", "CD", ""} << true;
        QTest::addRow("only CRLFs") << "\r\n\r\n" << QStringList{"", "", ""} << true;
        QTest::addRow("lone CR") << "AB\rCD" << QStringList{"AB", "CD"} << false;
        QTest::addRow("lone LF") << "AB\nCD" << QStringList{"AB", "CD"} << false;
        QTest::addRow("lone LF at the end") << "AB\n" << QStringList{"AB", ""} << false;
        QTest::addRow("CR at the end of a list") << "AB\r\nCD\r" << QStringList{"AB", "CD", ""} << true;
        QTest::addRow("CR at the end of an uneven line") << "AB\r\nC\r" << QStringList{"AB", "C", ""} << false;
        QTest::addRow("all three kinds") << "A\r\nB\rC\nD" << QStringList{"A", "B", "C", "D"} << false;
        QTest::addRow("LF then CR are two breaks") << "A\n\rB" << QStringList{"A", "", "B"} << false;
        QTest::addRow("CR before CRLF") << "A\r\r\nB" << QStringList{"A", "", "B"} << false;
        QTest::addRow("CRLF lines of different lengths") << "AB\r\nC\r\nDEF" << QStringList{"AB", "C", "DEF"} << false;
        QTest::addRow("lone LF where a list line would be") << "AB\r\n\nB\r\nCD" << QStringList{"AB", "", "B", "CD"} << false;
        QTest::addRow("longer last line keeps the list uniform") << "AB\r\nCD\r\nEFGH" << QStringList{"AB", "CD", "EFGH"} << true;
        QTest::addRow("surrogate pairs and tabs") << QString::fromUtf8("\xF0\x9F\x98\x80\tA\r\nB\xF0\x9F\x98\x80\t")
                                                   << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80\tA"),
                                                                  QString::fromUtf8("B\xF0\x9F\x98\x80\t")}
                                                   << true;
    }

    void lineSplitting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, uniform);
        FETCH_STORAGE();
        if (latin1Storage && !fitsLatin1(text))
            QSKIP("the text is not Latin-1");
        ResultView view;
        view.setText(shared(text));
        QCOMPARE(linesOf(view), lines);
        const ListView::LineIndex &index = view.lineIndex();
        QCOMPARE(index.isUniform(), uniform);
        if (uniform)
            QCOMPARE(index.storedStarts(), qsizetype(0));
        qsizetype longest = 0;
        for (qsizetype line = 0; line < view.lineCount(); ++line) {
            const qsizetype start = index.lineStart(line);
            QCOMPARE(index.lineOf(start), line);
            QCOMPARE(index.lineOf(start + lines[line].size()), line);
            QCOMPARE(text.mid(start, lines[line].size()), lines[line]);
            longest = std::max(longest, lines[line].size());
        }
        QCOMPARE(view.line(index.longestLine()).size(), longest);
    }

    // The box follows a buffer that grows by appending: each longer view is indexed over
    // its new units only, and ends up indexed as a fresh box would index the whole text.
    void growingViews_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("cuts");
        const QString tea = QStringLiteral("TEA\r\nTAE\r\nETA\r\nEAT\r\nATE\r\nAET");
        QTest::addRow("list grown a line at a time") << tea << QList<qsizetype>{3, 8, 13, 18, 23};
        QTest::addRow("list grown mid-line") << tea << QList<qsizetype>{2, 7, 11, 20};
        QTest::addRow("list cut between CR and LF") << tea << QList<qsizetype>{4, 9, 14};
        QTest::addRow("irregular text cut between CR and LF") << QStringLiteral("A\nB\r\nC\r\nD") << QList<qsizetype>{4, 7};
        QTest::addRow("uniform list turning irregular") << QStringLiteral("AB\r\nCD\r\nE\r\nFG") << QList<qsizetype>{8, 11};
        QList<qsizetype> everyUnit;
        const QString mixed = QStringLiteral("AB\r\nCD\rE\n\r\nF\r\r\nGH\n");
        for (qsizetype cut = 1; cut < mixed.size(); ++cut)
            everyUnit << cut;
        QTest::addRow("mixed breaks grown a unit at a time") << mixed << everyUnit;
    }

    void growingViews()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, cuts);
        FETCH_STORAGE();
        cuts << text.size();
        GrowingBuffer buffer;
        ResultView view;
        qsizetype shown = 0;
        for (qsizetype cut : cuts) {
            buffer.append(text.sliced(shown, cut - shown));
            const qsizetype before = view.lineIndex().unitsIndexed();
            const SharedText grown = buffer.view(cut);
            view.setText(grown);
            QCOMPARE(view.lineIndex().unitsIndexed() - before, cut - shown);
            QVERIFY(view.text().sharesBufferWith(grown));
            shown = cut;

            ResultView fresh;
            fresh.setText(shared(text.first(cut)));
            QCOMPARE(linesOf(view), linesOf(fresh));
            QCOMPARE(view.lineIndex().isUniform(), fresh.lineIndex().isUniform());
            QCOMPARE(view.lineIndex().longestLine(), fresh.lineIndex().longestLine());
        }
    }

    // A longer view of the same buffer keeps where the user is; another text starts over.
    void newTextResetsSelectionAndScroll_data()
    {
        QTest::addColumn<bool>("sameBuffer");
        QTest::addRow("longer view of the same buffer") << true;
        QTest::addRow("another buffer of the same text") << false;
    }

    void newTextResetsSelectionAndScroll()
    {
        QFETCH(bool, sameBuffer);
        FETCH_STORAGE();
        const QString full = arrangementList(QStringLiteral("ABCDE"));
        GrowingBuffer buffer(full.first(full.size() / 2));
        ResultView view;
        view.resize(300, 150);
        view.show();
        view.setText(buffer.whole());
        view.verticalScrollBar()->setValue(20);
        view.setSelection(7, 30);
        buffer.append(full.sliced(buffer.size()));
        view.setText(sameBuffer ? buffer.whole() : shared(full));
        QCOMPARE(view.lineCount(), 120);
        QCOMPARE(view.firstVisibleLine(), sameBuffer ? 20 : 0);
        QCOMPARE(view.anchorPosition(), sameBuffer ? 7 : 0);
        QCOMPARE(view.cursorPosition(), sameBuffer ? 30 : 0);
    }

    void keyboardSelectionCopy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("copied");
        const int shiftRight = key(Qt::Key_Right, Qt::ShiftModifier);
        const int shiftLeft = key(Qt::Key_Left, Qt::ShiftModifier);
        const int shiftDown = key(Qt::Key_Down, Qt::ShiftModifier);
        // TEA\r\nTAE\r\nETA\r\nEAT: lines start at 0, 5, 10 and 15.
        QTest::addRow("Shift+Right twice") << teaList << qsizetype(0) << Keys{shiftRight, shiftRight} << "TE";
        QTest::addRow("Shift+Right over a line break") << teaList << qsizetype(3) << Keys{shiftRight} << "\r\n";
        QTest::addRow("Shift+Left over a line break") << teaList << qsizetype(5) << Keys{shiftLeft} << "\r\n";
        QTest::addRow("Shift+Down from a line start") << teaList << qsizetype(0) << Keys{shiftDown} << "TEA\r\n";
        QTest::addRow("Shift+Down twice keeps the column") << teaList << qsizetype(1) << Keys{shiftDown, shiftDown} << "EA\r\nTAE\r\nE";
        QTest::addRow("Shift+Up from the last line") << teaList << qsizetype(17) << Keys{key(Qt::Key_Up, Qt::ShiftModifier)}
                                                      << "A\r\nEA";
        QTest::addRow("Shift+End") << teaList << qsizetype(1) << Keys{key(Qt::Key_End, Qt::ShiftModifier)} << "EA";
        QTest::addRow("Shift+Home from a line end") << teaList << qsizetype(8) << Keys{key(Qt::Key_Home, Qt::ShiftModifier)}
                                                     << "TAE";
        QTest::addRow("Ctrl+Shift+End") << teaList << qsizetype(5)
                                        << Keys{key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier)}
                                        << "TAE\r\nETA\r\nEAT";
        QTest::addRow("Ctrl+Shift+Home") << teaList << qsizetype(10)
                                         << Keys{key(Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier)}
                                         << "TEA\r\nTAE\r\n";
        QTest::addRow("Shift+PageDown stops on the last line") << teaList << qsizetype(1)
                                                                << Keys{key(Qt::Key_PageDown, Qt::ShiftModifier)}
                                                                << "EA\r\nTAE\r\nETA\r\nE";
        QTest::addRow("Shift+PageUp stops on the first line") << teaList << qsizetype(16)
                                                               << Keys{key(Qt::Key_PageUp, Qt::ShiftModifier)}
                                                               << "EA\r\nTAE\r\nETA\r\nE";
        QTest::addRow("Right ends the selection at its end") << teaList << qsizetype(0)
                                                              << Keys{shiftRight, shiftRight, key(Qt::Key_Right), shiftRight}
                                                              << "A";
        QTest::addRow("Down then Shift+End") << teaList << qsizetype(0)
                                             << Keys{key(Qt::Key_Down), key(Qt::Key_End, Qt::ShiftModifier)} << "TAE";
        QTest::addRow("Shift+Down over a short line keeps the column") << QStringLiteral("ABCD\r\nE\r\nFGHI") << qsizetype(3)
                                                                        << Keys{shiftDown, shiftDown} << "D\r\nE\r\nFGH";
    }

    void keyboardSelectionCopy()
    {
        FETCH_STORAGE();
        QFETCH(QString, text);
        QFETCH(qsizetype, start);
        QFETCH(Keys, keys);
        QFETCH(QString, copied);
        ShownView shown(text);
        shown.view.setSelection(start, start);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        press(&shown.view, keys);
        QCOMPARE(shown.view.selectedText(), copied);
        press(&shown.view, {key(Qt::Key_C, Qt::ControlModifier)});
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    void selectAllCopy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("result list") << arrangementList(QStringLiteral("ABCD"));
        QTest::addRow("mixed line breaks") << QStringLiteral("A\rB\nC\r\n\r\nD\n");
        QTest::addRow("one line") << QStringLiteral("TEA");
    }

    void selectAllCopy()
    {
        FETCH_STORAGE();
        QFETCH(QString, text);
        ShownView shown(text);
        press(&shown.view, {key(Qt::Key_A, Qt::ControlModifier), key(Qt::Key_C, Qt::ControlModifier)});
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void contextMenu()
    {
        FETCH_STORAGE();
        ShownView shown(teaList);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        std::unique_ptr<QMenu> menu(shown.view.createStandardContextMenu());
        QList<QAction *> actions = menu->actions();
        actions.removeIf([](QAction *action) { return action->isSeparator(); });
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("&Copy"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Select All"));
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[1]->isEnabled());
        actions[1]->trigger();

        std::unique_ptr<QMenu> again(shown.view.createStandardContextMenu());
        QAction *copy = again->actions().first();
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), teaList);
    }

    void mouseSelection_data()
    {
        QTest::addColumn<QPoint>("from");   // (column, line); a column past 100 is far right
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("shiftClick");
        QTest::addColumn<QString>("copied");
        for (bool shiftClick : {false, true}) {
            const char *how = shiftClick ? "shift+click" : "drag";
            QTest::addRow("%s within a line", how) << QPoint(1, 0) << QPoint(3, 0) << shiftClick << "EA";
            QTest::addRow("%s down over lines", how) << QPoint(1, 1) << QPoint(2, 3) << shiftClick << "AE\r\nETA\r\nEA";
            QTest::addRow("%s backwards", how) << QPoint(2, 2) << QPoint(0, 1) << shiftClick << "TAE\r\nET";
            QTest::addRow("%s past the line end", how) << QPoint(0, 0) << QPoint(500, 1) << shiftClick << "TEA\r\nTAE";
        }
    }

    void mouseSelection()
    {
        FETCH_STORAGE();
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, shiftClick);
        QFETCH(QString, copied);
        ShownView shown(teaList);
        QWidget *viewport = shown.view.viewport();
        auto place = [&](QPoint columnLine) {
            if (columnLine.x() > 100)
                return QPoint(viewport->width() - 2, pointAt(shown.view, columnLine.y(), 0).y());
            return pointAt(shown.view, columnLine.y(), columnLine.x());
        };
        mouse(viewport, QEvent::MouseButtonPress, place(from), Qt::LeftButton, Qt::LeftButton);
        if (shiftClick) {
            mouse(viewport, QEvent::MouseButtonRelease, place(from), Qt::LeftButton, Qt::NoButton);
            mouse(viewport, QEvent::MouseButtonPress, place(to), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        } else {
            mouse(viewport, QEvent::MouseMove, place(to), Qt::NoButton, Qt::LeftButton);
        }
        mouse(viewport, QEvent::MouseButtonRelease, place(to), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(shown.view.selectedText(), copied);
        shown.view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // The selection is painted in the palette's highlight colour on the rows that show it,
    // the line break of a selected line included.
    void selectionHighlight_data()
    {
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<QList<int>>("highlightedRows");   // three whole rows and half a fourth
        // TEA\r\nTAE\r\nETA\r\nEAT: lines start at 0, 5, 10 and 15.
        QTest::addRow("nothing selected") << qsizetype(2) << qsizetype(2) << 0 << QList<int>{};
        QTest::addRow("inside one line") << qsizetype(6) << qsizetype(7) << 0 << QList<int>{1};
        QTest::addRow("only a line break") << qsizetype(3) << qsizetype(5) << 0 << QList<int>{0};
        QTest::addRow("over two lines") << qsizetype(7) << qsizetype(11) << 0 << QList<int>{1, 2};
        QTest::addRow("whole text") << qsizetype(0) << qsizetype(18) << 0 << QList<int>{0, 1, 2, 3};
        QTest::addRow("scrolled, whole text") << qsizetype(0) << qsizetype(18) << 1 << QList<int>{0, 1, 2};
        QTest::addRow("scrolled past the selection") << qsizetype(0) << qsizetype(3) << 1 << QList<int>{};
        QTest::addRow("scrolled, last line selected") << qsizetype(15) << qsizetype(18) << 1 << QList<int>{2};
    }

    void selectionHighlight()
    {
        FETCH_STORAGE();
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(int, firstLine);
        QFETCH(QList<int>, highlightedRows);
        const QColor highlight(255, 0, 0);
        ShownView shown(teaList);
        ResultView &view = shown.view;
        const int lineHeight = view.fontMetrics().lineSpacing();
        view.resize(200, 3 * lineHeight + lineHeight / 2 + view.horizontalScrollBar()->sizeHint().height()
                             + 2 * view.frameWidth());
        QCOMPARE(view.visibleLineCount(), 3);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Highlight, highlight);
        view.setPalette(palette);
        QVERIFY(view.verticalScrollBar()->maximum() >= 1);
        view.verticalScrollBar()->setValue(firstLine);
        view.setSelection(from, to);
        const QImage image = view.viewport()->grab().toImage();
        QList<int> rows;
        for (int row = 0; row <= 3 && row * lineHeight < image.height(); ++row) {
            bool found = false;
            for (int y = row * lineHeight; y < std::min((row + 1) * lineHeight, image.height()) && !found; ++y)
                for (int x = 0; x < image.width() && !found; ++x)
                    found = image.pixelColor(x, y) == highlight;
            if (found)
                rows << row;
        }
        QCOMPARE(rows, highlightedRows);
    }

    void doubleClickSelectsWord()
    {
        FETCH_STORAGE();
        ShownView shown(QStringLiteral("ONE TWO\r\nTHREE"));
        QTest::mouseDClick(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(shown.view, 0, 5));
        QCOMPARE(shown.view.selectedText(), QStringLiteral("TWO"));
    }

    void scrollToEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Keys>("keys");   // empty: drag the scroll bar to its end
        const Keys ctrlEnd{key(Qt::Key_End, Qt::ControlModifier)};
        const QString list = arrangementList(QStringLiteral("ABCDEF"));
        QTest::addRow("list, Ctrl+End") << list << ctrlEnd;
        QTest::addRow("list, scroll bar") << list << Keys{};
        QTest::addRow("uneven lines, Ctrl+End") << unevenList(1000) << ctrlEnd;
        QTest::addRow("uneven lines, scroll bar") << unevenList(1000) << Keys{};
        QTest::addRow("uneven lines, PageDown") << unevenList(100) << Keys(40, key(Qt::Key_PageDown));
    }

    void scrollToEnd()
    {
        FETCH_STORAGE();
        QFETCH(QString, text);
        QFETCH(Keys, keys);
        ShownView shown(text);
        ResultView &view = shown.view;
        const QStringList lines = text.split(QLatin1String("\r\n"));
        QCOMPARE(view.lineCount(), lines.size());
        const int visible = view.visibleLineCount();
        QCOMPARE(visible, view.viewport()->height() / view.fontMetrics().lineSpacing());
        QScrollBar *bar = view.verticalScrollBar();
        QCOMPARE(bar->maximum(), lines.size() - visible);
        if (keys.isEmpty())
            bar->setValue(bar->maximum());
        else
            press(&view, keys);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(view.firstVisibleLine(), lines.size() - visible);
        const QPoint bottomRow(ResultView::textMargin, (visible - 1) * view.fontMetrics().lineSpacing() + 1);
        const qsizetype atBottom = view.positionAt(bottomRow);
        QCOMPARE(view.lineIndex().lineOf(atBottom), lines.size() - 1);
        QCOMPARE(view.line(lines.size() - 1), lines.last());
        if (!keys.isEmpty())
            QVERIFY(view.viewport()->rect().contains(view.cursorRect(view.cursorPosition())));
    }

    // The caret stands on the position's line at its column; a position that splits a
    // "\r\n" or lies past the text puts it at its line's end (such positions come from a
    // screen reader's ranges, and once made the box measure a line forever).
    void cursorRectPlacesTheCaret_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // TEA\r\nTAE\r\nETA\r\nEAT: lines start at 0, 5, 10 and 15.
        QTest::addRow("text start") << teaList << qsizetype(0) << 0 << 0;
        QTest::addRow("inside a line") << teaList << qsizetype(7) << 1 << 2;
        QTest::addRow("line end before CRLF") << teaList << qsizetype(8) << 1 << 3;
        QTest::addRow("between CR and LF of a list") << teaList << qsizetype(9) << 1 << 3;
        QTest::addRow("between CR and LF of an uneven text") << QStringLiteral("A\nBC\r\nD") << qsizetype(5) << 1 << 2;
        QTest::addRow("between CR and LF, last break") << QStringLiteral("AB\r\nCDE\r\n") << qsizetype(8) << 1 << 3;
        QTest::addRow("text end") << teaList << qsizetype(18) << 3 << 3;
        QTest::addRow("past the text") << teaList << qsizetype(40) << 3 << 3;
        QTest::addRow("before the text") << teaList << qsizetype(-3) << 0 << 0;
    }

    void cursorRectPlacesTheCaret()
    {
        FETCH_STORAGE();
        QFETCH(QString, text);
        QFETCH(qsizetype, position);
        QFETCH(int, line);
        QFETCH(int, column);
        ShownView shown(text);
        const QRect caret = shown.view.cursorRect(position);
        const QPoint expected = pointAt(shown.view, line, column);
        QCOMPARE(caret.x(), expected.x());
        QVERIFY2(caret.top() <= expected.y() && expected.y() <= caret.bottom(), qPrintable(QString::number(caret.top())));
    }

    // The horizontal extent reaches the longest line's end, and End on it brings it into view.
    void horizontalExtentFromLongestLine()
    {
        FETCH_STORAGE();
        const QString longLine(300, QLatin1Char('W'));
        ShownView shown(QStringLiteral("AB\r\n") + longLine + QStringLiteral("\r\nCD"));
        ResultView &view = shown.view;
        QScrollBar *bar = view.horizontalScrollBar();
        const int longWidth = view.fontMetrics().horizontalAdvance(longLine);
        QVERIFY(longWidth > view.viewport()->width());
        QVERIFY(bar->maximum() + view.viewport()->width() >= longWidth + ResultView::textMargin);
        press(&view, {key(Qt::Key_Down), key(Qt::Key_End)});
        QCOMPARE(view.cursorPosition(), 4 + longLine.size());
        QVERIFY(bar->value() > 0);
        QVERIFY(view.viewport()->rect().contains(view.cursorRect(view.cursorPosition())));
    }

    // Lines of a million units (a 1 MB word's arrangements) are shaped only where they are
    // in sight: a click, a Page Down and a paint answer at once (loosely: within a second;
    // bench_resultview measures them beside short lines), and land where they should.
    void millionUnitLinesStayCheap()
    {
        FETCH_STORAGE();
        constexpr qsizetype length = 1'000'000;
        QStringList lines;
        for (int line = 0; line < 40; ++line)
            lines << QString(length, QLatin1Char('M'));
        ShownView shown(lines.join(QLatin1String("\r\n")));
        ResultView &view = shown.view;
        QElapsedTimer clock;
        clock.start();
        const QPoint target = pointAt(view, 1, 5);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, target);
        QCOMPARE(view.cursorPosition(), (length + 2) + 5);
        press(&view, {key(Qt::Key_PageDown)});
        QCOMPARE(view.lineIndex().lineOf(view.cursorPosition()), 1 + view.visibleLineCount());
        QCOMPARE(view.cursorPosition() - view.lineIndex().lineStart(1 + view.visibleLineCount()), 5);
        QVERIFY(!view.viewport()->grab().isNull());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(view.horizontalScrollBar()->maximum() > view.fontMetrics().horizontalAdvance(QString(1000, QLatin1Char('A'))));
    }

    void takesFocusByClick()
    {
        FETCH_STORAGE();
        QWidget window;
        auto *other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto *view = new ResultView(&window);
        view->setGeometry(0, 30, 200, 100);
        view->setText(shared(teaList));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), other);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(*view, 1, 2));
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->cursorPosition(), 7);
        QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    }

    // The box hands its widget the very buffer it holds, and keeps its text, tip and click.
    void boxSharesItsBuffer()
    {
        QWidget parent;
        ResultBox box;
        box.create(&parent, {0, 0, 3000, 1500});
        int changes = 0;
        int clicks = 0;
        box.Change = [&] { ++changes; };
        box.Click = [&] { ++clicks; };
        FETCH_STORAGE();
        const SharedText list = shared(arrangementList(QStringLiteral("ABCD")));
        box.setText(list);
        box.setToolTip(QStringLiteral("24 combos found"));
        box.sync();
        auto *view = qobject_cast<ResultView *>(box.widget());
        QVERIFY(view);
        QVERIFY(view->text().sharesBufferWith(list));
        QCOMPARE(view->text().size(), list.size());
        QCOMPARE(view->lineCount(), 24);
        QCOMPARE(view->toolTip(), QStringLiteral("24 combos found"));
        QCOMPARE(changes, 1);
        QVERIFY(view->testAttribute(Qt::WA_NoMousePropagation));
        QVERIFY(view->viewport()->testAttribute(Qt::WA_NoMousePropagation));
        parent.show();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(tst_ResultView)
#include "tst_resultview.moc"
