#include "arrangementlist.h"
#include "arrangementtext.h"
#include "controls.h"
#include "countingsource.h"
#include "growingtext.h"
#include "deferredupdates.h"
#include "resultview.h"
#include "resultviewaccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

using ListView::ResultView;
using ListView::ResultViewAccessible;
using ListView::ResultViewAccessibleNotice;
using ListView::SharedText;

namespace {

// The three arrangements of a short list, as the result box shows them.
const QString teaList = QStringLiteral("TEA\r\nTAE\r\nETA");

// 6,227,020,800 lines of fifteen units: 93,405,312,000 units, far past what an int counts.
const QString thirteenLetters = QStringLiteral("ABCDEFGHIJKLM");
constexpr qsizetype thirteenLineUnits = 13 + 2;

std::shared_ptr<const ArrangementList> computedList(const QString &letters)
{
    return std::make_shared<const ArrangementList>(letters.toStdU16String());
}

// The whole computed list of the letters.
SharedText wholeList(const std::shared_ptr<const ArrangementList> &list)
{
    return SharedText(list, list->unitsOfLines(list->lineCount()));
}


QAccessibleTextInterface *textOf(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->textInterface() : nullptr;
}

// What one accessibility event said.
struct Recorded {
    QAccessible::Event type;
    int position = -1;   // change position, caret position or selection start
    int end = -1;        // selection end
    QString removed;
    QString inserted;
};

// Records the result box's accessibility events for one scope.
class EventLog {
public:
    EventLog()
    {
        ListView::setResultViewAccessibleEventSink([this](QAccessibleEvent *event) { record(event); });
    }
    ~EventLog() { ListView::setResultViewAccessibleEventSink({}); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    std::vector<Recorded> of(QAccessible::Event type) const
    {
        std::vector<Recorded> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [type](const Recorded &event) { return event.type == type; });
        return found;
    }
    std::vector<Recorded> textChanges() const
    {
        std::vector<Recorded> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found), [](const Recorded &event) {
            return event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved
                   || event.type == QAccessible::TextUpdated;
        });
        return found;
    }

    std::vector<Recorded> events;

private:
    void record(QAccessibleEvent *event)
    {
        Recorded entry{event->type(), -1, -1, {}, {}};
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
            entry.position = inserted->changePosition();
            entry.inserted = inserted->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
            entry.position = removed->changePosition();
            entry.removed = removed->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
            entry.position = updated->changePosition();
            entry.removed = updated->textRemoved();
            entry.inserted = updated->textInserted();
            break;
        }
        case QAccessible::TextCaretMoved:
            entry.position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
            entry.position = selection->selectionStart();
            entry.end = selection->selectionEnd();
            break;
        }
        default:
            break;
        }
        events.push_back(entry);
    }
};

} // namespace

class TestResultViewAccessible : public QObject {
    Q_OBJECT

private slots:
    void readOnlyMultiLineTextNamedByItsLabel();
    void characterCount_data();
    void characterCount();
    void textAtOffset_data();
    void textAtOffset();
    void textBeforeAndAfterOffset_data();
    void textBeforeAndAfterOffset();
    void textRange_data();
    void textRange();
    void computedListReadsAsItsStoredCopy_data();
    void computedListReadsAsItsStoredCopy();
    void lineNearTheEndOfTenDistinctLetters();
    void linesAtTheCaretPastInt_data();
    void linesAtTheCaretPastInt();
    void windowFollowsTheCaret();
    void windowFollowsAListGrowingPastInt();
    void caretAndSelectionRoundTrip_data();
    void caretAndSelectionRoundTrip();
    void geometryMapsBothWays();
    void textChangeEvents_data();
    void textChangeEvents();
    void largeChangeIsAnnouncedByItsFirstUnits();
    void caretAndSelectionEvents();
    void statusLineNameFollowsWhatIsShown();
};

void TestResultViewAccessible::readOnlyMultiLineTextNamedByItsLabel()
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("&Combinations:"), &window);
    auto *view = new ResultView(&window);
    label->setBuddy(view);
    view->setText(SharedText(teaList));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    const QAccessible::State state = accessible->state();
    QVERIFY(state.readOnly);
    QVERIFY(!state.editable);
    QVERIFY(state.multiLine);
    QVERIFY(state.selectableText);
    QVERIFY(state.focusable);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Combinations:"));
    QVERIFY(accessible->textInterface());
    QCOMPARE(accessible->textInterface()->characterCount(), int(teaList.size()));
}

void TestResultViewAccessible::characterCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one word") << QStringLiteral("TEA");
    QTest::newRow("three lines") << teaList;
    QTest::newRow("24 lines") << arrangementList(QStringLiteral("ABCD"));
}

void TestResultViewAccessible::characterCount()
{
    QFETCH(QString, text);
    ResultView view;
    view.setText(SharedText(text));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->characterCount(), int(text.size()));
}

// The 24 arrangements of ABCD: line k starts at 6k ("ABCD\r\n" ...); line 12 is CABD and
// the last, line 23 (offsets 138 to 142), is DCBA.
void TestResultViewAccessible::textAtOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("piece");

    const QString abcd = arrangementList(QStringLiteral("ABCD"));
    const int line = QAccessible::LineBoundary;
    QTest::newRow("first line, its start") << abcd << line << 0 << 0 << 6 << QStringLiteral("ABCD\r\n");
    QTest::newRow("first line, inside") << abcd << line << 2 << 0 << 6 << QStringLiteral("ABCD\r\n");
    QTest::newRow("first line, on its \\r") << abcd << line << 4 << 0 << 6 << QStringLiteral("ABCD\r\n");
    QTest::newRow("first line, on its \\n") << abcd << line << 5 << 0 << 6 << QStringLiteral("ABCD\r\n");
    QTest::newRow("middle line") << abcd << line << 74 << 72 << 78 << QStringLiteral("CABD\r\n");
    QTest::newRow("last line, its start") << abcd << line << 138 << 138 << 142 << QStringLiteral("DCBA");
    QTest::newRow("last line, end of text") << abcd << line << 142 << 138 << 142 << QStringLiteral("DCBA");
    QTest::newRow("paragraph is the line") << abcd << int(QAccessible::ParagraphBoundary) << 75 << 72 << 78
                                           << QStringLiteral("CABD\r\n");
    QTest::newRow("sentence is the line") << abcd << int(QAccessible::SentenceBoundary) << 75 << 72 << 78
                                          << QStringLiteral("CABD\r\n");

    const int character = QAccessible::CharBoundary;
    QTest::newRow("character") << teaList << character << 1 << 1 << 2 << QStringLiteral("E");
    QTest::newRow("character \\n of a break") << teaList << character << 4 << 4 << 5 << QStringLiteral("\n");
    QTest::newRow("character at the end") << teaList << character << 13 << 13 << 13 << QString();
    QTest::newRow("character, surrogate pair") << QStringLiteral("A\U0001F600B") << character << 1 << 1 << 3
                                               << QStringLiteral("\U0001F600");

    const int word = QAccessible::WordBoundary;
    const QString blank = QStringLiteral("TE A\r\nT EA");
    QTest::newRow("word at its start") << blank << word << 0 << 0 << 2 << QStringLiteral("TE");
    QTest::newRow("word inside") << blank << word << 1 << 0 << 2 << QStringLiteral("TE");
    QTest::newRow("word, the blank") << blank << word << 2 << 2 << 3 << QStringLiteral(" ");
    QTest::newRow("word, second line") << blank << word << 9 << 8 << 10 << QStringLiteral("EA");
    QTest::newRow("word, the break") << blank << word << 4 << 4 << 6 << QStringLiteral("\r\n");

    QTest::newRow("no boundary") << teaList << int(QAccessible::NoBoundary) << 6 << 0 << 13 << teaList;
}

void TestResultViewAccessible::textAtOffset()
{
    QFETCH(QString, text);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, piece);

    ResultView view;
    view.setText(SharedText(text));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    int foundStart = -2;
    int foundEnd = -2;
    QCOMPARE(accessible->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &foundStart, &foundEnd), piece);
    QCOMPARE(foundStart, start);
    QCOMPARE(foundEnd, end);
}

void TestResultViewAccessible::textBeforeAndAfterOffset_data()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("beforeStart");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("afterStart");

    const int line = QAccessible::LineBoundary;
    QTest::newRow("first line") << line << 2 << QString() << 0 << QStringLiteral("TAE\r\n") << 5;
    QTest::newRow("middle line") << line << 6 << QStringLiteral("TEA\r\n") << 0 << QStringLiteral("ETA") << 10;
    QTest::newRow("last line") << line << 12 << QStringLiteral("TAE\r\n") << 5 << QString() << 13;
    const int character = QAccessible::CharBoundary;
    QTest::newRow("character") << character << 1 << QStringLiteral("T") << 0 << QStringLiteral("A") << 2;
    QTest::newRow("character before a break") << character << 2 << QStringLiteral("E") << 1 << QStringLiteral("\r")
                                               << 3;
}

void TestResultViewAccessible::textBeforeAndAfterOffset()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, before);
    QFETCH(int, beforeStart);
    QFETCH(QString, after);
    QFETCH(int, afterStart);

    ResultView view;
    view.setText(SharedText(teaList));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -2;
    int end = -2;
    QCOMPARE(accessible->textBeforeOffset(offset, type, &start, &end), before);
    QCOMPARE(start, beforeStart);
    QCOMPARE(end, beforeStart + int(before.size()));
    QCOMPARE(accessible->textAfterOffset(offset, type, &start, &end), after);
    QCOMPARE(start, afterStart);
    QCOMPARE(end, afterStart + int(after.size()));
}

void TestResultViewAccessible::textRange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a line with its break") << 5 << 10 << QStringLiteral("TAE\r\n");
    QTest::newRow("across lines") << 2 << 7 << QStringLiteral("A\r\nTA");
    QTest::newRow("empty") << 4 << 4 << QString();
    QTest::newRow("past the end is cut") << 11 << 99 << QStringLiteral("TA");
    QTest::newRow("before the start is cut") << -5 << 2 << QStringLiteral("TE");
    QTest::newRow("reversed gives nothing") << 6 << 3 << QString();
}

void TestResultViewAccessible::textRange()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    ResultView view;
    view.setText(SharedText(teaList));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(start, end), expected);
}

// A computed list reads exactly as a stored copy of it, letters past ASCII included.
void TestResultViewAccessible::computedListReadsAsItsStoredCopy_data()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::newRow("line") << int(QAccessible::LineBoundary) << 7;
    QTest::newRow("last line") << int(QAccessible::LineBoundary) << 28;
    QTest::newRow("word") << int(QAccessible::WordBoundary) << 10;
    QTest::newRow("break") << int(QAccessible::WordBoundary) << 3;
    QTest::newRow("character") << int(QAccessible::CharBoundary) << 12;
}

void TestResultViewAccessible::computedListReadsAsItsStoredCopy()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    const SharedText computed = wholeList(computedList(QStringLiteral("T\u00C9A")));
    ResultView computedView;
    computedView.setText(computed);
    ResultView storedView;
    storedView.setText(SharedText(computed.toString()));

    QAccessibleTextInterface *fromComputed = textOf(&computedView);
    QAccessibleTextInterface *fromStored = textOf(&storedView);
    QVERIFY(fromComputed && fromStored);
    QCOMPARE(fromComputed->characterCount(), fromStored->characterCount());
    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -2, end = -2, expectedStart = -3, expectedEnd = -3;
    const QString expected = fromStored->textAtOffset(offset, type, &expectedStart, &expectedEnd);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(fromComputed->textAtOffset(offset, type, &start, &end), expected);
    QCOMPARE(start, expectedStart);
    QCOMPARE(end, expectedEnd);
    QCOMPARE(fromComputed->text(2, 9), fromStored->text(2, 9));
}

// 3,628,800 lines of ten distinct letters, 43,545,598 units, served whole. Reading a
// line near the end reads that line, not the whole text: 500 readings there read a few
// lines' units each.
void TestResultViewAccessible::lineNearTheEndOfTenDistinctLetters()
{
    const QString letters = QStringLiteral("ABCDEFGHIJ");
    constexpr qsizetype lines = 3628800;
    constexpr qsizetype lineUnits = 12;   // ten letters and "\r\n"
    const auto list = computedList(letters);
    const auto counting = std::make_shared<const CountingSource>(list);
    const qsizetype size = list->unitsOfLines(lines);
    QCOMPARE(qsizetype(list->lineCount()), lines);
    QCOMPARE(size, lines * lineUnits - 2);

    ResultView view;
    view.setText(SharedText(counting, size));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->characterCount(), int(size));

    const QString thirdFromLast = arrangementLine(letters, lines - 3);
    const int thirdFromLastStart = int((lines - 3) * lineUnits);
    int start = -1;
    int end = -1;
    counting->reset();
    constexpr int readings = 500;
    for (int reading = 0; reading < readings; ++reading) {
        QCOMPARE(accessible->textAtOffset(thirdFromLastStart + reading % 10, QAccessible::LineBoundary, &start, &end),
                 thirdFromLast + QLatin1String("\r\n"));
    }
    QVERIFY2(counting->unitsRead <= readings * 2 * lineUnits, qPrintable(QString::number(counting->unitsRead)));
    QVERIFY(counting->lowest >= thirdFromLastStart - lineUnits);
    QCOMPARE(start, thirdFromLastStart);
    QCOMPARE(end, thirdFromLastStart + int(lineUnits));

    QCOMPARE(accessible->textAfterOffset(thirdFromLastStart, QAccessible::LineBoundary, &start, &end),
             arrangementLine(letters, lines - 2) + QLatin1String("\r\n"));
    QCOMPARE(accessible->textAtOffset(int(size) - 1, QAccessible::LineBoundary, &start, &end),
             QStringLiteral("JIHGFEDCBA"));
    QCOMPARE(start, int(size) - 10);
    QCOMPARE(end, int(size));
    QCOMPARE(accessible->text(int(size) - 3, int(size)), QStringLiteral("CBA"));
}

// With the caret on a line anywhere in the 93-billion-unit list, the window served holds
// that line: the line at the caret, the lines before and after it, and the range from its
// start read as the list has them, all within int offsets.
void TestResultViewAccessible::linesAtTheCaretPastInt_data()
{
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<qsizetype>("column");
    QTest::newRow("first line") << qsizetype(0) << qsizetype(4);
    QTest::newRow("line across 2^31 units") << qsizetype(INT_MAX / thirteenLineUnits) << qsizetype(9);
    QTest::newRow("line 200,000,000, 3e9 units in") << qsizetype(200'000'000) << qsizetype(0);
    QTest::newRow("line 5,000,000,000, at its end") << qsizetype(5'000'000'000) << qsizetype(13);
    QTest::newRow("last line") << qsizetype(6227020799) << qsizetype(13);
}

void TestResultViewAccessible::linesAtTheCaretPastInt()
{
    QFETCH(qsizetype, line);
    QFETCH(qsizetype, column);
    const auto list = computedList(thirteenLetters);
    const qsizetype lines = qsizetype(list->lineCount());
    ResultView view;
    view.setText(wholeList(list));
    const qsizetype caret = line * thirteenLineUnits + column;
    view.setSelection(caret, caret);
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);

    const int count = accessible->characterCount();
    QVERIFY(count > 0 && count <= ResultViewAccessible::windowUnits);
    const int cursor = accessible->cursorPosition();
    QVERIFY(cursor >= 0 && cursor <= count);
    const bool last = line + 1 == lines;
    int start = -1;
    int end = -1;
    const QString text = arrangementLine(thirteenLetters, line);
    QCOMPARE(accessible->textAtOffset(cursor, QAccessible::LineBoundary, &start, &end),
             last ? text : text + QLatin1String("\r\n"));
    QCOMPARE(cursor - start, int(column));
    QCOMPARE(accessible->text(start, start + 13), text);
    if (line > 0) {
        QCOMPARE(accessible->textBeforeOffset(cursor, QAccessible::LineBoundary, &start, &end),
                 arrangementLine(thirteenLetters, line - 1) + QLatin1String("\r\n"));
        QCOMPARE(end, cursor - int(column));
    }
    if (!last) {
        const QString after = accessible->textAfterOffset(cursor, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(after.first(13), arrangementLine(thirteenLetters, line + 1));
    }
    // The caret set through the interface lands where the offset says.
    accessible->setCursorPosition(cursor - int(column));
    QCOMPARE(view.cursorPosition(), line * thirteenLineUnits);
}

// The window moves with the caret only when the caret leaves it or nears its inner
// edge; a move says so with a text event (the old window out, the new one in) and a caret
// event at the caret's offset in the new window.
void TestResultViewAccessible::windowFollowsTheCaret()
{
    const auto list = computedList(thirteenLetters);
    ResultView view;
    view.setText(wholeList(list));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    const QString firstWindowStart = accessible->text(0, 30);
    QCOMPARE(firstWindowStart, arrangementLine(thirteenLetters, 0) + "\r\n" + arrangementLine(thirteenLetters, 1) + "\r\n");

    const qsizetype farLine = 4'000'000'000;
    {
        EventLog log;
        view.setSelection(farLine * thirteenLineUnits, farLine * thirteenLineUnits);
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].type, QAccessible::TextUpdated);
        QCOMPARE(changes[0].position, 0);
        QVERIFY(changes[0].removed.startsWith(firstWindowStart));
        QCOMPARE(changes[0].inserted.size(), std::min<qsizetype>(ResultViewAccessibleNotice::announcedUnits,
                                                                   accessible->characterCount()));
        QCOMPARE(changes[0].inserted.first(40), accessible->text(0, 40));
        const auto carets = log.of(QAccessible::TextCaretMoved);
        QCOMPARE(carets.size(), std::size_t(1));
        QCOMPARE(carets[0].position, accessible->cursorPosition());
    }
    int start = -1;
    int end = -1;
    QCOMPARE(accessible->textAtOffset(accessible->cursorPosition(), QAccessible::LineBoundary, &start, &end).first(13),
             arrangementLine(thirteenLetters, farLine));

    {
        EventLog log;   // a line down stays in the window: the caret moves, the text does not
        const int before = accessible->cursorPosition();
        view.setSelection((farLine + 1) * thirteenLineUnits, (farLine + 1) * thirteenLineUnits);
        QVERIFY(log.textChanges().empty());
        const auto carets = log.of(QAccessible::TextCaretMoved);
        QCOMPARE(carets.size(), std::size_t(1));
        QCOMPARE(carets[0].position, before + int(thirteenLineUnits));
    }
    {
        EventLog log;   // within the margin of the window's end: the window moves on
        const qsizetype windowEnd = view.cursorPosition() - accessible->cursorPosition() + accessible->characterCount();
        const qsizetype nearEnd = windowEnd - ResultViewAccessible::windowMargin / 2;
        view.setSelection(nearEnd, nearEnd);
        QCOMPARE(log.textChanges().size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        const int cursor = accessible->cursorPosition();
        QVERIFY(cursor >= ResultViewAccessible::windowMargin);
        QVERIFY(accessible->characterCount() - cursor > ResultViewAccessible::windowMargin);
        QCOMPARE((nearEnd - cursor) % thirteenLineUnits, 0);   // the window starts at a line start
        QCOMPARE(accessible->text(cursor, cursor + 5), view.text().mid(nearEnd, 5));
    }
}

// A list that grows past an int's count is served whole up to there, then as a window:
// the window cut to its bound is announced as the units removed from its end, and a
// window that reaches the end of the list grows with it, announced as units inserted.
void TestResultViewAccessible::windowFollowsAListGrowingPastInt()
{
    const auto list = computedList(thirteenLetters);
    const qsizetype belowInt = list->unitsOfLines(INT_MAX / thirteenLineUnits);
    QVERIFY(belowInt <= INT_MAX);
    ResultView view;
    view.setText(SharedText(list, belowInt));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->characterCount(), int(belowInt));

    const qsizetype pastInt = list->unitsOfLines(INT_MAX / thirteenLineUnits + 1000);
    {
        EventLog log;
        view.setText(SharedText(list, pastInt));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].type, QAccessible::TextRemoved);
        QCOMPARE(changes[0].position, accessible->characterCount());
        QCOMPARE(accessible->characterCount() % thirteenLineUnits, 0);   // cut at a line start
        QVERIFY(accessible->characterCount() <= ResultViewAccessible::windowUnits);
        QCOMPARE(changes[0].removed.first(13), arrangementLine(thirteenLetters, accessible->characterCount() / thirteenLineUnits));
        QVERIFY(log.of(QAccessible::TextCaretMoved).empty());
    }
    {
        EventLog log;   // the window, at the list's start, stays as the list grows
        view.setText(SharedText(list, pastInt + 5 * thirteenLineUnits));
        QVERIFY(log.textChanges().empty());
    }

    view.setSelection(view.text().size(), view.text().size());   // the caret at the end
    const int count = accessible->characterCount();
    QCOMPARE(accessible->cursorPosition(), count);
    {
        EventLog log;
        view.setText(SharedText(list, view.text().size() + 2 * thirteenLineUnits));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].type, QAccessible::TextInserted);
        QCOMPARE(changes[0].position, count);
        QCOMPARE(changes[0].inserted.size(), 2 * thirteenLineUnits);
        QCOMPARE(accessible->characterCount(), count + 2 * int(thirteenLineUnits));
        QCOMPARE(changes[0].inserted, accessible->text(count, accessible->characterCount()));
    }
}

// Positions inside a "\r\n" snap to its start, as they do for the user's caret.
void TestResultViewAccessible::caretAndSelectionRoundTrip_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("expectedAnchor");
    QTest::addColumn<int>("expectedCursor");
    QTest::newRow("caret only") << 6 << 6 << 6 << 6;
    QTest::newRow("caret in a break") << 4 << 4 << 3 << 3;
    QTest::newRow("caret at the end") << 13 << 13 << 13 << 13;
    QTest::newRow("forward selection") << 1 << 7 << 1 << 7;
    QTest::newRow("backward selection") << 12 << 0 << 12 << 0;
    QTest::newRow("selection ends in a break") << 9 << 4 << 8 << 3;
}

void TestResultViewAccessible::caretAndSelectionRoundTrip()
{
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(int, expectedAnchor);
    QFETCH(int, expectedCursor);

    ResultView view;
    view.setText(SharedText(teaList));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);

    if (anchor == cursor)
        accessible->setCursorPosition(cursor);
    else
        accessible->setSelection(0, anchor, cursor);
    QCOMPARE(view.anchorPosition(), qsizetype(expectedAnchor));
    QCOMPARE(view.cursorPosition(), qsizetype(expectedCursor));
    QCOMPARE(accessible->cursorPosition(), expectedCursor);
    const bool selected = expectedAnchor != expectedCursor;
    QCOMPARE(accessible->selectionCount(), selected ? 1 : 0);
    int start = -2;
    int end = -2;
    accessible->selection(0, &start, &end);
    QCOMPARE(start, selected ? std::min(expectedAnchor, expectedCursor) : 0);
    QCOMPARE(end, selected ? std::max(expectedAnchor, expectedCursor) : 0);

    // What the user selects is what assistive technology reads, and the other way round.
    view.setSelection(2, 9);
    QCOMPARE(accessible->selectionCount(), 1);
    accessible->selection(0, &start, &end);
    QCOMPARE(start, 2);
    QCOMPARE(end, 8);
    accessible->removeSelection(0);
    QCOMPARE(accessible->selectionCount(), 0);
    QVERIFY(!view.hasSelection());
    accessible->addSelection(5, 8);
    QCOMPARE(view.selectedText(), QStringLiteral("TAE"));
}

// A character's rectangle on the screen leads back to that character, and a far line is
// scrolled into sight before it is measured.
void TestResultViewAccessible::geometryMapsBothWays()
{
    ResultView view;
    view.resize(240, 120);
    view.setText(SharedText(arrangementList(QStringLiteral("ABCD"))));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);

    for (int offset : {0, 2, 7, 8}) {
        const QRect rect = accessible->characterRect(offset);
        QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(QString::number(offset)));
        QCOMPARE(accessible->offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), offset);
    }
    QVERIFY(accessible->characterRect(7).left() > accessible->characterRect(6).left());
    QVERIFY(accessible->characterRect(8).top() == accessible->characterRect(6).top());
    QVERIFY(accessible->characterRect(12).top() > accessible->characterRect(6).top());
    QCOMPARE(accessible->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, 5))), -1);

    const int lastLine = 138;
    QCOMPARE(view.firstVisibleLine(), 0);
    accessible->scrollToSubstring(lastLine, lastLine + 4);
    QVERIFY(view.firstVisibleLine() > 0);
    const QRect last = accessible->characterRect(lastLine);
    QVERIFY(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(last.center())));
    QCOMPARE(accessible->offsetAtPoint(last.center() - QPoint(last.width() / 4, 0)), lastLine);
}

// first, second: the texts set one after the other; shared: both are views of one source
// (a growing list).
void TestResultViewAccessible::textChangeEvents_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");

    const int inserted = QAccessible::TextInserted;
    QTest::newRow("grown by a line") << QStringLiteral("TEA\r\nTAE") << teaList << true << inserted << 8 << QString()
                                     << QStringLiteral("\r\nETA");
    QTest::newRow("grown by a unit") << QStringLiteral("TEA\r") << QStringLiteral("TEA\r\n") << true << inserted << 4
                                     << QString() << QStringLiteral("\n");
    QTest::newRow("grown from empty") << QString() << teaList << true << inserted << 0 << QString() << teaList;
    QTest::newRow("filled from nothing") << QString() << teaList << false << inserted << 0 << QString() << teaList;
    QTest::newRow("replaced") << teaList << QStringLiteral("AB\r\nBA") << false << int(QAccessible::TextUpdated) << 0
                              << teaList << QStringLiteral("AB\r\nBA");
    QTest::newRow("emptied") << teaList << QString() << false << int(QAccessible::TextRemoved) << 0 << teaList
                             << QString();
    QTest::newRow("shrunk view of the same source") << teaList << QStringLiteral("TEA") << true
                                                    << int(QAccessible::TextUpdated) << 0 << teaList
                                                    << QStringLiteral("TEA");
}

void TestResultViewAccessible::textChangeEvents()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, shared);
    QFETCH(int, type);
    QFETCH(int, position);
    QFETCH(QString, removed);
    QFETCH(QString, inserted);

    ResultView view;
    if (shared) {
        // One source holding the longer of the two; each text is a view of its start.
        const QString &longer = first.size() > second.size() ? first : second;
        const QString &shorter = first.size() > second.size() ? second : first;
        QVERIFY(longer.startsWith(shorter));
        const GrowingText source(longer);
        view.setText(source.view(first.size()));
        EventLog log;
        view.setText(source.view(second.size()));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(int(changes[0].type), type);
        QCOMPARE(changes[0].position, position);
        QCOMPARE(changes[0].removed, removed);
        QCOMPARE(changes[0].inserted, inserted);
    } else {
        view.setText(SharedText(first));
        EventLog log;
        view.setText(SharedText(second));
        const auto changes = log.textChanges();
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(int(changes[0].type), type);
        QCOMPARE(changes[0].position, position);
        QCOMPARE(changes[0].removed, removed);
        QCOMPARE(changes[0].inserted, inserted);
    }

    // The same text again changes nothing and says nothing.
    EventLog quiet;
    view.setText(view.text());
    QVERIFY(quiet.textChanges().empty());
}

void TestResultViewAccessible::largeChangeIsAnnouncedByItsFirstUnits()
{
    constexpr qsizetype cap = ResultViewAccessibleNotice::announcedUnits;
    QString longer = teaList;
    for (qsizetype line = 0; longer.size() < teaList.size() + cap + 100; ++line)
        longer += QStringLiteral("\r\n") + QString::number(line).rightJustified(8, u'0');
    const GrowingText source(longer);

    ResultView view;
    view.setText(source.view(teaList.size()));
    EventLog log;
    view.setText(source.whole());
    const auto changes = log.textChanges();
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].type, QAccessible::TextInserted);
    QCOMPARE(changes[0].position, int(teaList.size()));
    QCOMPARE(changes[0].inserted.size(), cap);
    QVERIFY(changes[0].inserted == QStringView(longer).sliced(teaList.size(), cap));
}

void TestResultViewAccessible::caretAndSelectionEvents()
{
    ResultView view;
    view.setText(SharedText(teaList));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();

    {
        EventLog log;
        view.setSelection(2, 2);
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved)[0].position, 2);
        QVERIFY(log.of(QAccessible::TextSelectionChanged).empty());
    }
    {
        EventLog log;   // the user extends the selection by one line
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved)[0].position, 7);
        const auto selections = log.of(QAccessible::TextSelectionChanged);
        QCOMPARE(selections.size(), std::size_t(1));
        QCOMPARE(selections[0].position, 2);
        QCOMPARE(selections[0].end, 7);
    }
    {
        EventLog log;   // the selection goes, the caret stays
        view.setSelection(7, 7);
        QVERIFY(log.of(QAccessible::TextCaretMoved).empty());
        QCOMPARE(log.of(QAccessible::TextSelectionChanged).size(), std::size_t(1));
    }
    {
        EventLog log;   // a new text puts the caret back at its start
        view.setText(SharedText(QStringLiteral("AB\r\nBA")));
        QCOMPARE(log.of(QAccessible::TextCaretMoved).size(), std::size_t(1));
        QCOMPARE(log.of(QAccessible::TextCaretMoved)[0].position, 0);
        QVERIFY(log.of(QAccessible::TextSelectionChanged).empty());
    }
    {
        EventLog log;   // moving nowhere says nothing
        view.setSelection(0, 0);
        QVERIFY(log.events.empty());
    }
}

// The status line is a label whose caption is written once per pass but reaches its
// widget only when events are serviced; what a screen reader reads (the label's name,
// announced by Qt's label when its text changes) is what the window shows.
void TestResultViewAccessible::statusLineNameFollowsWhatIsShown()
{
    QWidget window;
    Runtime::Label status;
    status.create(&window, QStringLiteral("Ready"), {0, 4992, 3732, 252}, false);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(status.widget());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ready"));

    for (int pass = 1; pass <= 6; ++pass)
        status.setCaption(QStringLiteral("%1% done (%2 of 6)").arg(qRound(pass * 100.0 / 6)).arg(pass));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Ready"));
    Runtime::DeferredUpdates::flush();
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("100% done (6 of 6)"));
}

QTEST_MAIN(TestResultViewAccessible)
#include "tst_resultviewaccessible.moc"
