// The result box as a screen reader reads it: its role and name, its characters, words
// and lines at any offset of a list past an int, the caret and the selection, and
// geometry both ways.

#include "accessibletesting.h"

// Each slot with a _data twin runs once per row that twin adds, and QFETCH pulls that row's
// columns by the name and type given to addColumn. Every test builds its own ResultView and
// reaches its text interface through textOf.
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
    void caretAndSelectionRoundTrip_data();
    void caretAndSelectionRoundTrip();
    void geometryMapsBothWays();
};

void TestResultViewAccessible::readOnlyMultiLineTextNamedByItsLabel()
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("&Combinations:"), &window);
    auto *view = new ResultView(&window);
    label->setBuddy(view);
    // The label's buddy is the view, so the accessible name is taken from the label's text.
    view->setText(SharedText(teaList));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
    QVERIFY(accessible);
    // The role is EditableText even though the state below is read-only and not editable.
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    const QAccessible::State state = accessible->state();
    QVERIFY(state.readOnly);
    QVERIFY(!state.editable);
    QVERIFY(state.multiLine);
    QVERIFY(state.selectableText);
    QVERIFY(state.focusable);
    // The ampersand that marks the mnemonic in the label's text is dropped from the name.
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Combinations:"));
    QVERIFY(accessible->textInterface());
    // The count is in UTF-16 units, the same measure QString::size uses.
    QCOMPARE(accessible->textInterface()->characterCount(), int(teaList.size()));
}

void TestResultViewAccessible::characterCount_data()
{
    QTest::addColumn<QString>("text");
    // A null QString is expected to give a count of zero.
    QTest::newRow("empty") << QString();
    QTest::newRow("one word") << QStringLiteral("TEA");
    QTest::newRow("three lines") << teaList;
    QTest::newRow("24 lines") << arrangementList(QStringLiteral("ABCD"));
}

// Each row sets the text and expects the count to equal the length of the same QString.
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
    // Offsets 4 and 5 fall on the "\r\n" itself, yet both still belong to the first line and
    // return it with its break.
    QTest::newRow("first line, on its \\r") << abcd << line << 4 << 0 << 6 << QStringLiteral("ABCD\r\n");
    QTest::newRow("first line, on its \\n") << abcd << line << 5 << 0 << 6 << QStringLiteral("ABCD\r\n");
    QTest::newRow("middle line") << abcd << line << 74 << 72 << 78 << QStringLiteral("CABD\r\n");
    // The last line has no break after it, so it ends at the text's end, 142 (23 times 6 plus 4).
    QTest::newRow("last line, its start") << abcd << line << 138 << 138 << 142 << QStringLiteral("DCBA");
    // The offset equal to the length, one past the last character, still reads the last line.
    QTest::newRow("last line, end of text") << abcd << line << 142 << 138 << 142 << QStringLiteral("DCBA");
    // Paragraph and sentence boundaries are expected to return exactly what the line boundary
    // returns.
    QTest::newRow("paragraph is the line")
        << abcd << int(QAccessible::ParagraphBoundary) << 75 << 72 << 78 << QStringLiteral("CABD\r\n");
    QTest::newRow("sentence is the line")
        << abcd << int(QAccessible::SentenceBoundary) << 75 << 72 << 78 << QStringLiteral("CABD\r\n");

    const int character = QAccessible::CharBoundary;
    // As these rows expect, teaList reads TEA, TAE and ETA joined by "\r\n", 13 units, so \r sits
    // at 3 and 8 and \n at 4 and 9.
    QTest::newRow("character") << teaList << character << 1 << 1 << 2 << QStringLiteral("E");
    QTest::newRow("character \\n of a break") << teaList << character << 4 << 4 << 5 << QStringLiteral("\n");
    // At the end of the text, offset 13, there is no character: the result is empty with start and
    // end both 13.
    QTest::newRow("character at the end") << teaList << character << 13 << 13 << 13 << QString();
    // The emoji takes the two units 1 and 2, and the character read at offset 1 spans both halves
    // of the pair.
    QTest::newRow("character, surrogate pair")
        << QStringLiteral("A\U0001F600B") << character << 1 << 1 << 3 << QStringLiteral("\U0001F600");

    const int word = QAccessible::WordBoundary;
    // The units are T0 E1 space2 A3 \r4 \n5 T6 space7 E8 A9, so at offset 9 the word is EA at 8 to
    // 10.
    const QString blank = QStringLiteral("TE A\r\nT EA");
    QTest::newRow("word at its start") << blank << word << 0 << 0 << 2 << QStringLiteral("TE");
    QTest::newRow("word inside") << blank << word << 1 << 0 << 2 << QStringLiteral("TE");
    QTest::newRow("word, the blank") << blank << word << 2 << 2 << 3 << QStringLiteral(" ");
    QTest::newRow("word, second line") << blank << word << 9 << 8 << 10 << QStringLiteral("EA");
    // The "\r\n" counts as one piece of its own, offsets 4 to 6, not as part of the word before or
    // after it.
    QTest::newRow("word, the break") << blank << word << 4 << 4 << 6 << QStringLiteral("\r\n");

    // With no boundary, the whole text is returned whatever the offset.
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
    // -2 is not a valid offset, so a call that left start or end unset fails the comparison.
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
    // On the first line nothing comes before, so the empty result is expected to start at 0.
    QTest::newRow("first line") << line << 2 << QString() << 0 << QStringLiteral("TAE\r\n") << 5;
    QTest::newRow("middle line") << line << 6 << QStringLiteral("TEA\r\n") << 0 << QStringLiteral("ETA") << 10;
    // On the last line nothing comes after, so the empty result starts at 13, the end of the text.
    QTest::newRow("last line") << line << 12 << QStringLiteral("TAE\r\n") << 5 << QString() << 13;
    const int character = QAccessible::CharBoundary;
    QTest::newRow("character") << character << 1 << QStringLiteral("T") << 0 << QStringLiteral("A") << 2;
    // At offset 2, the last letter of TEA, the next character is the \r at 3 and not the whole
    // break.
    QTest::newRow("character before a break")
        << character << 2 << QStringLiteral("E") << 1 << QStringLiteral("\r") << 3;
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
    // The end is checked as start plus length, so it must match the piece that was returned.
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
    // Ends past the text are clamped to its length, 13, giving units 11 and 12.
    QTest::newRow("past the end is cut") << 11 << 99 << QStringLiteral("TA");
    // A negative start is clamped to 0.
    QTest::newRow("before the start is cut") << -5 << 2 << QStringLiteral("TE");
    // When the end comes before the start, the range is empty and the ends are not swapped.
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
    // 28 is the end of the text, so this row reads the last line from one past its final
    // character.
    QTest::newRow("last line") << int(QAccessible::LineBoundary) << 28;
    QTest::newRow("word") << int(QAccessible::WordBoundary) << 10;
    QTest::newRow("break") << int(QAccessible::WordBoundary) << 3;
    QTest::newRow("character") << int(QAccessible::CharBoundary) << 12;
}

void TestResultViewAccessible::computedListReadsAsItsStoredCopy()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    // The same list is served two ways: computed here, and as the QString it turns into on the
    // next view.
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
    // Requiring a non-empty piece keeps a row from passing just because both views return nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(fromComputed->textAtOffset(offset, type, &start, &end), expected);
    QCOMPARE(start, expectedStart);
    QCOMPARE(end, expectedEnd);
    // The range 2 to 9 crosses the first line break.
    QCOMPARE(fromComputed->text(2, 9), fromStored->text(2, 9));
}

// 3,628,800 lines of ten distinct letters, 43,545,598 units, served whole. Reading a
// line near the end reads that line, not the whole text: 500 readings there read a few
// lines' units each.
void TestResultViewAccessible::lineNearTheEndOfTenDistinctLetters()
{
    const QString letters = QStringLiteral("ABCDEFGHIJ");
    // 3,628,800 is 10 factorial, one line for each ordering of the ten letters.
    constexpr qsizetype lines = 3628800;
    constexpr qsizetype lineUnits = 12; // ten letters and "\r\n"
    const auto list = computedList(letters);
    // The view reads through this wrapper, which keeps a count of the units read and the lowest
    // offset reached.
    const auto counting = std::make_shared<const CountingSource>(list);
    const qsizetype size = list->unitsOfLines(lines);
    QCOMPARE(qsizetype(list->lineCount()), lines);
    // The last line has no "\r\n", which removes 2 units: 3,628,800 times 12 minus 2 gives
    // 43,545,598.
    QCOMPARE(size, lines * lineUnits - 2);

    ResultView view;
    view.setText(SharedText(counting, size));
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);
    QCOMPARE(accessible->characterCount(), int(size));

    const QString thirdFromLast = arrangementLine(letters, lines - 3);
    // (3,628,800 minus 3) times 12 gives 43,545,564, which fits in an int.
    const int thirdFromLastStart = int((lines - 3) * lineUnits);
    int start = -1;
    int end = -1;
    // The count is cleared after setText and the first characterCount, so only the readings below
    // are counted.
    counting->reset();
    constexpr int readings = 500;
    for (int reading = 0; reading < readings; ++reading) {
        // Adding reading % 10 walks the offset over the ten letters of the line, so every reading
        // lands on that same line.
        QCOMPARE(accessible->textAtOffset(thirdFromLastStart + reading % 10, QAccessible::LineBoundary, &start, &end),
                 thirdFromLast + QLatin1String("\r\n"));
    }
    // The bound is 500 times 2 times 12, or 12,000 units, two lines' worth per reading. Reading
    // the whole text even once would go far past it.
    QVERIFY2(counting->unitsRead <= readings * 2 * lineUnits, qPrintable(QString::number(counting->unitsRead)));
    // No read reaches further back than the line just before.
    QVERIFY(counting->lowest >= thirdFromLastStart - lineUnits);
    QCOMPARE(start, thirdFromLastStart);
    QCOMPARE(end, thirdFromLastStart + int(lineUnits));

    QCOMPARE(accessible->textAfterOffset(thirdFromLastStart, QAccessible::LineBoundary, &start, &end),
             arrangementLine(letters, lines - 2) + QLatin1String("\r\n"));
    // Offset size minus 1 is the final A of the last line, which has no break: it runs from size
    // minus 10 to size.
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
    // Dividing with the remainder dropped gives the line whose units include offset INT_MAX, so
    // its start lies at or below INT_MAX and the caret nine units in can pass it.
    QTest::newRow("line across 2^31 units") << qsizetype(INT_MAX / thirteenLineUnits) << qsizetype(9);
    QTest::newRow("line 200,000,000, 3e9 units in") << qsizetype(200'000'000) << qsizetype(0);
    QTest::newRow("line 5,000,000,000, at its end") << qsizetype(5'000'000'000) << qsizetype(13);
    // 6,227,020,800 is 13 factorial, so 6,227,020,799 is the index of the last line, and column 13
    // is the end of the text.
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
    // The caret is an absolute qsizetype offset into the whole list, far past int for most rows.
    const qsizetype caret = line * thirteenLineUnits + column;
    view.setSelection(caret, caret);
    QAccessibleTextInterface *accessible = textOf(&view);
    QVERIFY(accessible);

    const int count = accessible->characterCount();
    // The interface reports only a window of at most windowUnits units around the caret, so its
    // count and offsets are relative to that window.
    QVERIFY(count > 0 && count <= ResultViewAccessible::windowUnits);
    const int cursor = accessible->cursorPosition();
    QVERIFY(cursor >= 0 && cursor <= count);
    const bool last = line + 1 == lines;
    int start = -1;
    int end = -1;
    const QString text = arrangementLine(thirteenLetters, line);
    QCOMPARE(accessible->textAtOffset(cursor, QAccessible::LineBoundary, &start, &end),
             last ? text : text + QLatin1String("\r\n"));
    // The line's start in window offsets lies column units before the caret, the same as in the
    // list.
    QCOMPARE(cursor - start, int(column));
    QCOMPARE(accessible->text(start, start + 13), text);
    if (line > 0) {
        QCOMPARE(accessible->textBeforeOffset(cursor, QAccessible::LineBoundary, &start, &end),
                 arrangementLine(thirteenLetters, line - 1) + QLatin1String("\r\n"));
        // The line before ends exactly where the caret's line starts.
        QCOMPARE(end, cursor - int(column));
    }
    if (!last) {
        const QString after = accessible->textAfterOffset(cursor, QAccessible::LineBoundary, &start, &end);
        // Only the first 13 units are compared, since those hold the next line's letters whether
        // or not a break follows them.
        QCOMPARE(after.first(13), arrangementLine(thirteenLetters, line + 1));
    }
    // The caret set through the interface lands where the offset says.
    accessible->setCursorPosition(cursor - int(column));
    // Setting the caret at a window offset moves it to the absolute start of the line in the view.
    QCOMPARE(view.cursorPosition(), line * thirteenLineUnits);
}

// Positions inside a "\r\n" snap to its start, as they do for the user's caret.
void TestResultViewAccessible::caretAndSelectionRoundTrip_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("expectedAnchor");
    QTest::addColumn<int>("expectedCursor");
    QTest::newRow("caret only") << 6 << 6 << 6 << 6;
    // Offset 4 is the \n of the first break, so the caret moves back to the \r at 3.
    QTest::newRow("caret in a break") << 4 << 4 << 3 << 3;
    QTest::newRow("caret at the end") << 13 << 13 << 13 << 13;
    QTest::newRow("forward selection") << 1 << 7 << 1 << 7;
    QTest::newRow("backward selection") << 12 << 0 << 12 << 0;
    // Both ends are inside breaks: 9 moves to 8 and 4 moves to 3, and the selection stays
    // backward.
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
    // With no selection, selection(0, ...) is expected to give 0 for both start and end.
    QCOMPARE(start, selected ? std::min(expectedAnchor, expectedCursor) : 0);
    QCOMPARE(end, selected ? std::max(expectedAnchor, expectedCursor) : 0);

    // What the user selects is what assistive technology reads, and the other way round.
    view.setSelection(2, 9);
    QCOMPARE(accessible->selectionCount(), 1);
    accessible->selection(0, &start, &end);
    QCOMPARE(start, 2);
    // The selection runs from 2 to 8, and start is always the smaller end.
    QCOMPARE(end, 8);
    accessible->removeSelection(0);
    QCOMPARE(accessible->selectionCount(), 0);
    QVERIFY(!view.hasSelection());
    // Offsets 5 to 8 are the letters of the second line, without its break.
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

    // 0 and 2 are on the first line; 7 and 8 are on the second line, which starts at 6.
    for (int offset : {0, 2, 7, 8}) {
        const QRect rect = accessible->characterRect(offset);
        QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(QString::number(offset)));
        // The point is taken in the left half of the character's box, so a hit test that rounds to
        // the nearer edge still lands on this character and not the next.
        QCOMPARE(accessible->offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), offset);
    }
    QVERIFY(accessible->characterRect(7).left() > accessible->characterRect(6).left());
    // 8 is on the same line as 6, so both tops match.
    QVERIFY(accessible->characterRect(8).top() == accessible->characterRect(6).top());
    // 12 starts the third line, so it sits lower than 6.
    QVERIFY(accessible->characterRect(12).top() > accessible->characterRect(6).top());
    // A point left of the viewport maps to no character, which gives -1.
    QCOMPARE(accessible->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, 5))), -1);

    const int lastLine = 138;
    QCOMPARE(view.firstVisibleLine(), 0);
    // 138 to 142 is DCBA, the last line, which is out of sight in a 120-pixel-high view until it
    // is scrolled to.
    accessible->scrollToSubstring(lastLine, lastLine + 4);
    QVERIFY(view.firstVisibleLine() > 0);
    const QRect last = accessible->characterRect(lastLine);
    QVERIFY(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(last.center())));
    // After the scroll, the last line's box leads back to offset 138 just as the visible lines
    // did.
    QCOMPARE(accessible->offsetAtPoint(last.center() - QPoint(last.width() / 4, 0)), lastLine);
}

QTEST_MAIN(TestResultViewAccessible)
#include "tst_resultviewaccessible.moc"
