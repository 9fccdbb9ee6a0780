// The result view under the user's hand: keys that move the caret and select, copying,
// the mouse, the context menu, focus, and the wheel and the bar's arrows.

#include "resultviewtesting.h"

// Each slot named with _data fills a table of rows that QtTest feeds, one row at a time, to the
// slot of the same name without the suffix. Every test builds its own view, so no caret, selection
// or scroll position carries over from one test to the next.
class tst_ResultViewInput : public QObject {
    Q_OBJECT

private slots:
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
        // From position 3, just past TEA, one Shift+Right steps over both units of the line break
        // to 5, so the selection is the whole pair and never half of it.
        QTest::addRow("Shift+Right over a line break") << teaList << qsizetype(3) << Keys{shiftRight} << "\r\n";
        // The same break taken from the other side: Shift+Left from 5, the start of TAE, lands on
        // 3.
        QTest::addRow("Shift+Left over a line break") << teaList << qsizetype(5) << Keys{shiftLeft} << "\r\n";
        QTest::addRow("Shift+Down from a line start") << teaList << qsizetype(0) << Keys{shiftDown} << "TEA\r\n";
        // Two steps down from column 1 put the caret on column 1 of the third line, at 10 + 1 =
        // 11, so the selection runs over 1..11.
        QTest::addRow("Shift+Down twice keeps the column")
            << teaList << qsizetype(1) << Keys{shiftDown, shiftDown} << "EA\r\nTAE\r\nE";
        // From 17, the T of EAT, Shift+Up goes to column 2 of ETA, at 12, and the selection covers
        // 12..17.
        QTest::addRow("Shift+Up from the last line")
            << teaList << qsizetype(17) << Keys{key(Qt::Key_Up, Qt::ShiftModifier)} << "A\r\nEA";
        QTest::addRow("Shift+End") << teaList << qsizetype(1) << Keys{key(Qt::Key_End, Qt::ShiftModifier)} << "EA";
        // Position 8 is the end of TAE, so Home goes back to 5 and selects the three letters.
        QTest::addRow("Shift+Home from a line end")
            << teaList << qsizetype(8) << Keys{key(Qt::Key_Home, Qt::ShiftModifier)} << "TAE";
        // Ctrl+Shift+End runs from 5 to the end of the text at 18, and the selection takes no
        // trailing break.
        QTest::addRow("Ctrl+Shift+End") << teaList << qsizetype(5)
                                        << Keys{key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier)}
                                        << "TAE\r\nETA\r\nEAT";
        QTest::addRow("Ctrl+Shift+Home") << teaList << qsizetype(10)
                                         << Keys{key(Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier)}
                                         << "TEA\r\nTAE\r\n";
        // The caret keeps its column 1 on the last line, at 16, so the selection is 1..16.
        QTest::addRow("Shift+PageDown stops on the last line")
            << teaList << qsizetype(1) << Keys{key(Qt::Key_PageDown, Qt::ShiftModifier)} << "EA\r\nTAE\r\nETA\r\nE";
        QTest::addRow("Shift+PageUp stops on the first line")
            << teaList << qsizetype(16) << Keys{key(Qt::Key_PageUp, Qt::ShiftModifier)} << "EA\r\nTAE\r\nETA\r\nE";
        // Plain Right collapses the selection at its end, 2, not one unit past it. The next
        // Shift+Right then selects only 2..3.
        QTest::addRow("Right ends the selection at its end")
            << teaList << qsizetype(0) << Keys{shiftRight, shiftRight, key(Qt::Key_Right), shiftRight} << "A";
        QTest::addRow("Down then Shift+End")
            << teaList << qsizetype(0) << Keys{key(Qt::Key_Down), key(Qt::Key_End, Qt::ShiftModifier)} << "TAE";
        // Line E holds a single letter, so the first step down clamps the caret to 7, the end of
        // that line. The second step goes back to the remembered column 3, at 12 in FGHI, so the
        // selection is 3..12.
        QTest::addRow("Shift+Down over a short line keeps the column")
            << QStringLiteral("ABCD\r\nE\r\nFGHI") << qsizetype(3) << Keys{shiftDown, shiftDown} << "D\r\nE\r\nFGH";
    }

    void keyboardSelectionCopy()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, start);
        QFETCH(Keys, keys);
        QFETCH(QString, copied);
        ShownView shown(text);
        shown.view.setSelection(start, start);
        // The clipboard is primed with other text first, so a Ctrl+C that copied nothing would
        // fail the compare instead of passing on text left over from an earlier row.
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
        // The clipboard must match the text exactly, so a lone CR, a lone LF and CRLF each have to
        // come back unchanged after a copy.
        QTest::addRow("mixed line breaks") << QStringLiteral("A\rB\nC\r\n\r\nD\n");
        QTest::addRow("one line") << QStringLiteral("TEA");
    }

    void selectAllCopy()
    {
        QFETCH(QString, text);
        ShownView shown(text);
        press(&shown.view, {key(Qt::Key_A, Qt::ControlModifier), key(Qt::Key_C, Qt::ControlModifier)});
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void contextMenu()
    {
        ShownView shown(teaList);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The caller owns the menu that createStandardContextMenu returns, and unique_ptr deletes
        // it at the end of the test.
        std::unique_ptr<QMenu> menu(shown.view.createStandardContextMenu());
        QList<QAction *> actions = menu->actions();
        actions.removeIf([](QAction *action) { return action->isSeparator(); });
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("&Copy"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Select All"));
        // With no selection Copy is disabled, while Select All is always offered.
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[1]->isEnabled());
        actions[1]->trigger();

        // A second menu is built so the state of Copy is read after Select All has run.
        std::unique_ptr<QMenu> again(shown.view.createStandardContextMenu());
        // The first action is taken to be Copy, as the first menu showed once its separators were
        // removed.
        QAction *copy = again->actions().first();
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), teaList);
    }

    void mouseSelection_data()
    {
        QTest::addColumn<QPoint>("from"); // (column, line); a column past 100 is far right
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("shiftClick");
        QTest::addColumn<QString>("copied");
        for (bool shiftClick : {false, true}) {
            const char *how = shiftClick ? "shift+click" : "drag";
            QTest::addRow("%s within a line", how) << QPoint(1, 0) << QPoint(3, 0) << shiftClick << "EA";
            QTest::addRow("%s down over lines", how) << QPoint(1, 1) << QPoint(2, 3) << shiftClick << "AE\r\nETA\r\nEA";
            // Dragging upward from 12 to 5 still selects the same span as 5..12, with the anchor
            // at the press.
            QTest::addRow("%s backwards", how) << QPoint(2, 2) << QPoint(0, 1) << shiftClick << "TAE\r\nET";
            QTest::addRow("%s past the line end", how) << QPoint(0, 0) << QPoint(500, 1) << shiftClick << "TEA\r\nTAE";
        }
    }

    void mouseSelection()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, shiftClick);
        QFETCH(QString, copied);
        ShownView shown(teaList);
        QWidget *viewport = shown.view.viewport();
        auto place = [&](QPoint columnLine) {
            // A column past 100 maps to two pixels inside the viewport's right edge, at the height
            // of the line's column 0, so the point is beyond the line's last letter.
            if (columnLine.x() > 100)
                return QPoint(viewport->width() - 2, pointAt(shown.view, columnLine.y(), 0).y());
            return pointAt(shown.view, columnLine.y(), columnLine.x());
        };
        mouse(viewport, QEvent::MouseButtonPress, place(from), Qt::LeftButton, Qt::LeftButton);
        // Shift+click is a full press and release at the start, then a press with Shift at the
        // end. A drag instead moves with the left button still held.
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

    void doubleClickSelectsWord()
    {
        ShownView shown(QStringLiteral("ONE TWO\r\nTHREE"));
        QTest::mouseDClick(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(shown.view, 0, 5));
        QCOMPARE(shown.view.selectedText(), QStringLiteral("TWO"));
    }

    void takesFocusByClick()
    {
        QWidget window;
        auto *other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto *view = new ResultView(&window);
        view->setGeometry(0, 30, 200, 100);
        view->setText(SharedText(teaList));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), other);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(*view, 1, 2));
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(view->cursorPosition(), 7);
        QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    }

    // Ctrl+End reaches the last of 6,227,020,800 lines at once, the caret on it in sight
    // and the bar at its end; Page Up/Down and Up/Down move by exact lines there, and
    // Ctrl+Home comes back.
    void keysReachAndMoveAmongBillionsOfLines()
    {
        ResultView view;
        view.resize(320, 200);
        view.setText(computedList(thirteenLetters));
        view.show();
        const qsizetype lines = view.lineCount();
        QCOMPARE(lines, qsizetype(6227020800));
        const int visible = view.visibleLineCount();
        QScrollBar *bar = view.verticalScrollBar();
        // There are far more lines than an int can count, so the bar's maximum is the scale's
        // fixed unit count and not the number of lines.
        QCOMPARE(bar->maximum(), ListView::ScrollBarScale::units);
        const auto caretLine = [&view] { return view.lineIndex().lineOf(view.cursorPosition()); };
        const auto caretInSight = [&view] {
            return view.viewport()->rect().contains(view.cursorRect(view.cursorPosition()));
        };

        press(&view, {key(Qt::Key_End, Qt::ControlModifier)});
        QString reversed = thirteenLetters;
        std::reverse(reversed.begin(), reversed.end());
        // The last line is the thirteen letters reversed, which shows Ctrl+End reached the true
        // end of the list.
        QCOMPARE(view.line(lines - 1), reversed);
        QCOMPARE(caretLine(), lines - 1);
        QCOMPARE(view.cursorPosition(), view.text().size());
        QCOMPARE(view.firstVisibleLine(), lines - visible);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(caretInSight());
        // This point lies one pixel below the top of the last visible row. The position found
        // there must be on the last line, so the final row is fully shown.
        const QPoint bottomRow(ResultView::textMargin, (visible - 1) * view.fontMetrics().lineSpacing() + 1);
        QCOMPARE(view.lineIndex().lineOf(view.positionAt(bottomRow)), lines - 1);

        // Page Up moves the caret and the first visible line by the same number of lines,
        // `visible`.
        press(&view, {key(Qt::Key_PageUp)});
        QCOMPARE(caretLine(), lines - 1 - visible);
        QCOMPARE(view.firstVisibleLine(), lines - 2 * visible);
        // A single Up keeps the caret in sight, so the first visible line does not change.
        press(&view, {key(Qt::Key_Up)});
        QCOMPARE(caretLine(), lines - 2 - visible);
        QCOMPARE(view.firstVisibleLine(), lines - 2 * visible);
        // Page Down and Down undo Page Up and Up: lines - 2 - visible + visible + 1 = lines - 1.
        press(&view, {key(Qt::Key_PageDown), key(Qt::Key_Down)});
        QCOMPARE(caretLine(), lines - 1);
        QCOMPARE(view.firstVisibleLine(), lines - visible);
        QVERIFY(caretInSight());
        // At the last line, Down and Page Down leave the caret where it is and the bar at its
        // maximum.
        press(&view, {key(Qt::Key_Down), key(Qt::Key_PageDown)});
        QCOMPARE(caretLine(), lines - 1);
        QCOMPARE(bar->value(), bar->maximum());

        press(&view, {key(Qt::Key_Home, Qt::ControlModifier)});
        QCOMPARE(view.cursorPosition(), qsizetype(0));
        QCOMPARE(view.firstVisibleLine(), qsizetype(0));
        QCOMPARE(bar->value(), 0);
    }

    // The bar's arrows and page clicks, and the wheel over the text or over the bar, move
    // the first line by whole lines (wheelScrollLines a notch, a page with Ctrl), whether
    // the bar counts lines or is scaled.
    void barAndWheelMoveByLines_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("action"); // a bar action, or 0 for a wheel turn
        QTest::addColumn<int>("angle");  // the wheel's turn, each of `turns` times
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("overBar");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("lines"); // the expected move: lines, plus pages of visible lines
        QTest::addColumn<int>("pages");
        const int wheelLines = notchLines;
        // Both list sizes run the same rows, and the row name says which bar applies.
        for (const QString &letters : {QStringLiteral("ABCDEFG"), thirteenLetters}) {
            const QByteArray list = letters == thirteenLetters ? "scaled bar" : "bar counting lines";
            // The lambda returns the new row, so the columns can be streamed onto it one after
            // another.
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::addRow("%s, %s", list.constData(), what);
            };
            row("arrow down") << letters << int(QAbstractSlider::SliderSingleStepAdd) << 0 << 0 << false << false << 1
                              << 0;
            row("arrow up") << letters << int(QAbstractSlider::SliderSingleStepSub) << 0 << 0 << false << false << -1
                            << 0;
            row("page down") << letters << int(QAbstractSlider::SliderPageStepAdd) << 0 << 0 << false << false << 0
                             << 1;
            row("page up") << letters << int(QAbstractSlider::SliderPageStepSub) << 0 << 0 << false << false << 0 << -1;
            // In Qt a wheel angle of 120 is one notch, and a negative angle scrolls down.
            row("wheel down a notch") << letters << 0 << -120 << 1 << false << false << wheelLines << 0;
            row("wheel up a notch") << letters << 0 << 120 << 1 << false << false << -wheelLines << 0;
            // Two half-notches of -60 must add up to one full notch's lines.
            row("wheel down in two halves") << letters << 0 << -60 << 2 << false << false << wheelLines << 0;
            row("wheel over the bar") << letters << 0 << -120 << 1 << true << false << wheelLines << 0;
            // With Ctrl held, one notch moves a page of visible lines and no wheel lines.
            row("Ctrl+wheel pages") << letters << 0 << -120 << 1 << false << true << 0 << 1;
            row("Ctrl+wheel over the bar pages") << letters << 0 << -120 << 1 << true << true << 0 << 1;
        }
    }

    void barAndWheelMoveByLines()
    {
        QFETCH(QString, letters);
        QFETCH(int, action);
        QFETCH(int, angle);
        QFETCH(int, turns);
        QFETCH(bool, overBar);
        QFETCH(bool, ctrl);
        QFETCH(int, lines);
        QFETCH(int, pages);
        // Five lines a notch: not what the scaled bar would move by its own units (about
        // three lines), so a wheel that reached the bar unfiltered would show.
        const int defaultNotchLines = QApplication::wheelScrollLines();
        QApplication::setWheelScrollLines(notchLines);
        // The scope guard puts back the application-wide wheel setting, even when a QCOMPARE
        // returns from the test early.
        const auto restore = qScopeGuard([defaultNotchLines] { QApplication::setWheelScrollLines(defaultNotchLines); });
        ResultView view;
        view.resize(320, 200);
        view.setText(computedList(letters));
        view.show();
        // Starting just past the middle leaves room for a page either way, so no move is clamped
        // at an end of the list.
        const qsizetype start = view.lineCount() / 2 + 1;
        view.setFirstVisibleLine(start);
        QScrollBar *bar = view.verticalScrollBar();
        if (action != 0) {
            // A non-zero action is sent straight to the bar. A zero action means the row turns the
            // wheel instead.
            bar->triggerAction(QAbstractSlider::SliderAction(action));
        } else {
            for (int turn = 0; turn < turns; ++turn)
                turnWheel(overBar ? static_cast<QWidget *>(bar) : view.viewport(), angle,
                          ctrl ? Qt::ControlModifier : Qt::NoModifier);
        }
        // For example, Page Down expects start + 0 + 1 * visibleLineCount(). A notch down expects
        // start + notchLines.
        const qsizetype expected = start + lines + qsizetype(pages) * view.visibleLineCount();
        QCOMPARE(view.firstVisibleLine(), expected);
        // The bar value is checked against the scale, with the last line taken as the largest
        // first visible line, lineCount() - visibleLineCount().
        QCOMPARE(bar->value(),
                 ListView::ScrollBarScale::valueOfLine(expected, view.lineCount() - view.visibleLineCount()));
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets, the clipboard and focus need.
QTEST_MAIN(tst_ResultViewInput)
#include "tst_resultviewinput.moc"
