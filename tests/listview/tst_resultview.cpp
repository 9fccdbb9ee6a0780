// The result view as a display: its lines from any text, growing texts, scrolling to
// any line of billions, the caret's place, painting only what is in sight, and the
// selection's highlight.

#include "resultviewtesting.h"

#include <QStyle>
#include <QStyleOptionSlider>

// Each slot with a _data twin runs once per row of that table, and the rest run once; every slot
// builds its own ResultView.
class tst_ResultView : public QObject {
    Q_OBJECT

private slots:
    // The rows expect a uniform index only where every break is CRLF, or a final lone CR, and
    // every line but the last has one length; the last line may be shorter or longer.
    void lineSplitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("uniform");
        // Empty text still has one line, empty.
        QTest::addRow("empty text") << QString() << QStringList{""} << true;
        QTest::addRow("one line without a break") << "TEA" << QStringList{"TEA"} << true;
        QTest::addRow("CRLF list, no trailing break")
            << "TEA\r\nTAE\r\nETA" << QStringList{"TEA", "TAE", "ETA"} << true;
        QTest::addRow("trailing CRLF ends with an empty line") << "AB\r\nCD\r\n" << QStringList{"AB", "CD", ""} << true;
        QTest::addRow("only CRLFs") << "\r\n\r\n" << QStringList{"", "", ""} << true;
        // A lone CR and a lone LF each end a line, so these texts are not uniform.
        QTest::addRow("lone CR") << "AB\rCD" << QStringList{"AB", "CD"} << false;
        QTest::addRow("lone LF") << "AB\nCD" << QStringList{"AB", "CD"} << false;
        QTest::addRow("lone LF at the end") << "AB\n" << QStringList{"AB", ""} << false;
        // A final lone CR ends a line and leaves the list uniform, but the same CR after the
        // shorter line C does not.
        QTest::addRow("CR at the end of a list") << "AB\r\nCD\r" << QStringList{"AB", "CD", ""} << true;
        QTest::addRow("CR at the end of an uneven line") << "AB\r\nC\r" << QStringList{"AB", "C", ""} << false;
        QTest::addRow("all three kinds") << "A\r\nB\rC\nD" << QStringList{"A", "B", "C", "D"} << false;
        // LF then CR is not a pair: each one breaks, leaving an empty line between.
        QTest::addRow("LF then CR are two breaks") << "A\n\rB" << QStringList{"A", "", "B"} << false;
        QTest::addRow("CR before CRLF") << "A\r\r\nB" << QStringList{"A", "", "B"} << false;
        QTest::addRow("CRLF lines of different lengths") << "AB\r\nC\r\nDEF" << QStringList{"AB", "C", "DEF"} << false;
        QTest::addRow("lone LF where a list line would be")
            << "AB\r\n\nB\r\nCD" << QStringList{"AB", "", "B", "CD"} << false;
        QTest::addRow("longer last line keeps the list uniform")
            << "AB\r\nCD\r\nEFGH" << QStringList{"AB", "CD", "EFGH"} << true;
        // Both lines are four UTF-16 units long, since the emoji takes two units, so lengths are
        // counted in units and the list is uniform.
        QTest::addRow("surrogate pairs and tabs")
            << QString::fromUtf8("\xF0\x9F\x98\x80\tA\r\nB\xF0\x9F\x98\x80\t")
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80\tA"), QString::fromUtf8("B\xF0\x9F\x98\x80\t")} << true;
    }

    void lineSplitting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, uniform);
        ResultView view;
        view.setText(SharedText(text));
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

    // The box follows a source that grows by appending: each longer view is indexed over
    // its new units only, and ends up indexed as a fresh box would index the whole text.
    void growingViews_data()
    {
        // cuts are the text sizes shown one after another; growingViews adds the full size as a
        // last cut.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("cuts");
        const QString tea = QStringLiteral("TEA\r\nTAE\r\nETA\r\nEAT\r\nATE\r\nAET");
        QTest::addRow("list grown a line at a time") << tea << QList<qsizetype>{3, 8, 13, 18, 23};
        QTest::addRow("list grown mid-line") << tea << QList<qsizetype>{2, 7, 11, 20};
        // Cut 4 leaves TEA\r with its LF still to come, so the index has to join a break split
        // across two appends.
        QTest::addRow("list cut between CR and LF") << tea << QList<qsizetype>{4, 9, 14};
        // Cuts 4 and 7 each end on the CR of a CRLF, after a lone LF has already made the text
        // irregular.
        QTest::addRow("irregular text cut between CR and LF")
            << QStringLiteral("A\nB\r\nC\r\nD") << QList<qsizetype>{4, 7};
        // Up to cut 8 the lines are AB and CD; the shorter line E then makes the list irregular.
        QTest::addRow("uniform list turning irregular")
            << QStringLiteral("AB\r\nCD\r\nE\r\nFG") << QList<qsizetype>{8, 11};
        // Every size from 1 to one short of the end, so each unit arrives alone.
        QList<qsizetype> everyUnit;
        const QString mixed = QStringLiteral("AB\r\nCD\rE\n\r\nF\r\r\nGH\n");
        for (qsizetype cut = 1; cut < mixed.size(); ++cut)
            everyUnit << cut;
        QTest::addRow("mixed breaks grown a unit at a time") << mixed << everyUnit;
    }

    // Each round appends only the new slice and hands the view a longer view of the same growing
    // source. The rise in unitsIndexed must equal the units added, so nothing is indexed twice.
    // The result is then compared with a fresh view built over the same prefix: lines, uniformity
    // and longest line must agree.
    void growingViews()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, cuts);
        cuts << text.size();
        GrowingText growing;
        ResultView view;
        qsizetype shown = 0;
        for (qsizetype cut : cuts) {
            growing.append(text.sliced(shown, cut - shown));
            const qsizetype before = view.lineIndex().unitsIndexed();
            const SharedText grown = growing.view(cut);
            view.setText(grown);
            QCOMPARE(view.lineIndex().unitsIndexed() - before, cut - shown);
            QVERIFY(view.text().sharesSourceWith(grown));
            QCOMPARE(view.text().size(), cut);
            shown = cut;

            ResultView fresh;
            fresh.setText(SharedText(text.first(cut)));
            QCOMPARE(linesOf(view), linesOf(fresh));
            QCOMPARE(view.lineIndex().isUniform(), fresh.lineIndex().isUniform());
            QCOMPARE(view.lineIndex().longestLine(), fresh.lineIndex().longestLine());
        }
    }

    // A longer view of the same source keeps where the user is; another text starts over.
    void newTextResetsSelectionAndScroll_data()
    {
        QTest::addColumn<bool>("sameSource");
        QTest::addRow("longer view of the same source") << true;
        QTest::addRow("another source of the same text") << false;
    }

    // ABCDE has 120 arrangements, so the view starts with half the list, then gets the rest.
    // Scroll value 20 and the selection from 7 to 30 survive only when the new text shares the old
    // source. A separate SharedText of identical characters resets both to 0.
    void newTextResetsSelectionAndScroll()
    {
        QFETCH(bool, sameSource);
        const QString full = arrangementList(QStringLiteral("ABCDE"));
        GrowingText growing(full.first(full.size() / 2));
        ResultView view;
        view.resize(300, 150);
        view.show();
        view.setText(growing.whole());
        view.verticalScrollBar()->setValue(20);
        view.setSelection(7, 30);
        growing.append(full.sliced(growing.size()));
        // The characters are the same in both rows; only the source differs.
        view.setText(sameSource ? growing.whole() : SharedText(full));
        QCOMPARE(view.lineCount(), 120);
        QCOMPARE(view.firstVisibleLine(), sameSource ? 20 : 0);
        QCOMPARE(view.verticalScrollBar()->value(), sameSource ? 20 : 0);
        QCOMPARE(view.anchorPosition(), sameSource ? 7 : 0);
        QCOMPARE(view.cursorPosition(), sameSource ? 30 : 0);
    }

    // The selection is painted in the palette's highlight colour on the rows that show it,
    // the line break of a selected line included.
    void selectionHighlight_data()
    {
        // Rows count down from the top of the viewport, not from the first line of the text.
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("to");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<QList<int>>("highlightedRows"); // three whole rows and half a fourth
        // TEA\r\nTAE\r\nETA\r\nEAT: lines start at 0, 5, 10 and 15.
        QTest::addRow("nothing selected") << qsizetype(2) << qsizetype(2) << 0 << QList<int>{};
        QTest::addRow("inside one line") << qsizetype(6) << qsizetype(7) << 0 << QList<int>{1};
        // Selecting only the CRLF after TEA still marks row 0, because a selected line's break is
        // painted.
        QTest::addRow("only a line break") << qsizetype(3) << qsizetype(5) << 0 << QList<int>{0};
        QTest::addRow("over two lines") << qsizetype(7) << qsizetype(11) << 0 << QList<int>{1, 2};
        QTest::addRow("whole text") << qsizetype(0) << qsizetype(18) << 0 << QList<int>{0, 1, 2, 3};
        QTest::addRow("scrolled, whole text") << qsizetype(0) << qsizetype(18) << 1 << QList<int>{0, 1, 2};
        QTest::addRow("scrolled past the selection") << qsizetype(0) << qsizetype(3) << 1 << QList<int>{};
        QTest::addRow("scrolled, last line selected") << qsizetype(15) << qsizetype(18) << 1 << QList<int>{2};
    }

    void selectionHighlight()
    {
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, to);
        QFETCH(int, firstLine);
        QFETCH(QList<int>, highlightedRows);
        const QColor highlight(255, 0, 0);
        ShownView shown(teaList);
        ResultView &view = shown.view;
        const int lineHeight = view.fontMetrics().lineSpacing();
        // The height fits three whole rows and half a fourth, plus the horizontal bar and frames,
        // so visibleLineCount is 3 and four lines leave a scroll range of 1.
        view.resize(200, 3 * lineHeight + lineHeight / 2 + view.horizontalScrollBar()->sizeHint().height()
                             + 2 * view.frameWidth());
        QCOMPARE(view.visibleLineCount(), 3);
        QPalette palette = view.palette();
        // A pure red highlight lets the pixel scan tell highlighted rows from the others.
        palette.setColor(QPalette::Highlight, highlight);
        view.setPalette(palette);
        QVERIFY(view.verticalScrollBar()->maximum() >= 1);
        view.verticalScrollBar()->setValue(firstLine);
        view.setSelection(from, to);
        const QImage image = view.viewport()->grab().toImage();
        QList<int> rows;
        // Row 3 is the half row, clipped at the image's height; a row counts if any pixel in it
        // matches the highlight.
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

    void scrollToEnd_data()
    {
        QTest::addColumn<QString>("text");
        // The PageDown row presses 40 times over 100 lines, which reaches the end.
        QTest::addColumn<Keys>("keys"); // empty: drag the scroll bar to its end
        const Keys ctrlEnd{key(Qt::Key_End, Qt::ControlModifier)};
        const QString list = arrangementList(QStringLiteral("ABCDEF"));
        QTest::addRow("list, Ctrl+End") << list << ctrlEnd;
        QTest::addRow("list, scroll bar") << list << Keys{};
        QTest::addRow("uneven lines, Ctrl+End") << unevenList(1000) << ctrlEnd;
        QTest::addRow("uneven lines, scroll bar") << unevenList(1000) << Keys{};
        QTest::addRow("uneven lines, PageDown") << unevenList(100) << Keys(40, key(Qt::Key_PageDown));
    }

    // With lines counted one to one, the bar's maximum is the line count less the whole rows in
    // sight. After each way of reaching the end, the bottom whole row must hold the last line.
    // When keys moved there, the caret must also be in sight.
    void scrollToEnd()
    {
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
        // One pixel below the top of the last whole row, at the text's left margin.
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
        // Positions outside the text clamp: 40 lands at the end of EAT, and -3 at the start.
        QTest::addRow("past the text") << teaList << qsizetype(40) << 3 << 3;
        QTest::addRow("before the text") << teaList << qsizetype(-3) << 0 << 0;
    }

    // x must match exactly; y only has to fall inside the caret's height.
    void cursorRectPlacesTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, position);
        QFETCH(int, line);
        QFETCH(int, column);
        ShownView shown(text);
        const QRect caret = shown.view.cursorRect(position);
        const QPoint expected = pointAt(shown.view, line, column);
        QCOMPARE(caret.x(), expected.x());
        QVERIFY2(caret.top() <= expected.y() && expected.y() <= caret.bottom(),
                 qPrintable(QString::number(caret.top())));
    }

    // The horizontal extent reaches the longest line's end, and End on it brings it into view.
    void horizontalExtentFromLongestLine()
    {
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

    // Lines of a million units (a 1 MB word's arrangements) are read only where they are
    // in sight: a click, a Page Down and a paint read a few chunks of each line they
    // touch, never a whole line (bench_resultview measures their time beside short
    // lines), and land where they should.
    void millionUnitLinesAreReadOnlyInSight()
    {
        constexpr qsizetype length = 1'000'000;
        QStringList lines;
        for (int line = 0; line < 40; ++line)
            lines << QString(length, QLatin1Char('M'));
        const GrowingText stored(lines.join(QLatin1String("\r\n")));
        const auto counting = std::make_shared<const CountingSource>(stored.source());
        ResultView view;
        view.resize(320, 200);
        view.setText(SharedText(counting, stored.size()));
        view.show();
        const QPoint target = pointAt(view, 1, 5);
        counting->reset();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, target);
        QCOMPARE(view.cursorPosition(), (length + 2) + 5);
        press(&view, {key(Qt::Key_PageDown)});
        // Page Down moves down by the rows in sight and keeps column 5.
        QCOMPARE(view.lineIndex().lineOf(view.cursorPosition()), 1 + view.visibleLineCount());
        QCOMPARE(view.cursorPosition() - view.lineIndex().lineStart(1 + view.visibleLineCount()), 5);
        QVERIFY(!view.viewport()->grab().isNull());
        const qsizetype touchedLines = 2 * view.visibleLineCount() + 4;
        QVERIFY2(counting->unitsRead < touchedLines * 4 * ResultView::chunkUnits,
                 qPrintable(QString::number(counting->unitsRead)));
        // The horizontal range must still reflect lines far longer than a thousand characters.
        QVERIFY(view.horizontalScrollBar()->maximum()
                > view.fontMetrics().horizontalAdvance(QString(1000, QLatin1Char('A'))));
    }

    // A view of the computed list shows it as far as the run has got: each longer view
    // shows as many lines, the last of them the arrangement that belongs there, and takes
    // no scan; the bar counts lines until they pass its units, then scales.
    void followsAComputedListAsItGrows()
    {
        // The four sizes are one line, a thousand, just past INT_MAX and the whole list,
        // 6227020800 lines. Each must show the right last line with unitsIndexed still 0, so no
        // size is scanned. The first line of 600 and the selection from 17 to 40, set at 1000
        // lines, must hold for the longer views of the same list.
        const auto list = std::make_shared<const ArrangementList>(thirteenLetters.toStdU16String());
        ResultView view;
        view.resize(320, 200);
        view.show();
        QScrollBar *bar = view.verticalScrollBar();
        for (const qsizetype lines : {qsizetype(1), qsizetype(1000), qsizetype(INT_MAX) + 40, qsizetype(6227020800)}) {
            view.setText(SharedText(list, list->unitsOfLines(std::uint64_t(lines))));
            QCOMPARE(view.lineCount(), lines);
            QCOMPARE(view.line(lines - 1), arrangementLine(thirteenLetters, lines - 1));
            QCOMPARE(view.lineIndex().unitsIndexed(), qsizetype(0));
            // The first line shown at the end, kept at 0 when every line fits.
            const qsizetype lastFirst = std::max<qsizetype>(0, lines - view.visibleLineCount());
            // The bar's maximum counts lines until lastFirst passes ScrollBarScale::units; past
            // that, it stays at units and the bar scales.
            QCOMPARE(qsizetype(bar->maximum()), std::min<qsizetype>(lastFirst, ListView::ScrollBarScale::units));
            if (lines == 1000) {
                view.setFirstVisibleLine(600);
                view.setSelection(17, 40);
            }
            QCOMPARE(view.firstVisibleLine(), lines >= 1000 ? 600 : 0);
            QCOMPARE(view.cursorPosition(), lines >= 1000 ? 40 : 0);
        }
    }

    // At the last line the bar's thumb touches the bottom of its track, as at the first it
    // touches the top, for lists whose line counts fit the bar and lists it scales.
    void thumbTouchesTheTrackEndsAtTheListEnds_data()
    {
        // ABCDEFG gives 5040 lines, which the bar counts one to one; the other two lists are
        // scaled.
        QTest::addColumn<QString>("letters");
        QTest::addRow("seven letters, lines one to one") << QStringLiteral("ABCDEFG");
        QTest::addRow("AABBCCDDEEFFGG, 681080400 lines") << QStringLiteral("AABBCCDDEEFFGG");
        QTest::addRow("thirteen distinct letters") << thirteenLetters;
    }

    void thumbTouchesTheTrackEndsAtTheListEnds()
    {
        QFETCH(QString, letters);
        ResultView view;
        view.resize(320, 200);
        view.setText(computedList(letters));
        view.show();
        QScrollBar *bar = view.verticalScrollBar();
        const auto thumbAndTrack = [bar] {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.subControls = QStyle::SC_All;
            option.orientation = Qt::Vertical;
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            QStyle *style = bar->style();
            return std::pair(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
                             style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar));
        };
        // Each height gives the thumb another track length; a truncating placement misses
        // the end on some of them.
        for (int height = 100; height <= 420; ++height) {
            view.resize(320, height);
            view.setFirstVisibleLine(0);
            auto [thumb, track] = thumbAndTrack();
            QCOMPARE(thumb.top(), track.top());
            press(&view, {key(Qt::Key_End, Qt::ControlModifier)});
            QCOMPARE(view.firstVisibleLine(), view.lineCount() - view.visibleLineCount());
            std::tie(thumb, track) = thumbAndTrack();
            if (thumb.bottom() != track.bottom())
                QFAIL(qPrintable(QStringLiteral("%1 px short in a view %2 px high")
                                     .arg(track.bottom() - thumb.bottom())
                                     .arg(height)));
        }
    }

    // A line past 2^31 is scrolled to exactly, shown on the bar where its share of the
    // list puts it, and read and selected as any other line.
    void scrollsToALinePast2To31()
    {
        // 3,000,000,000 is past 2^31 = 2,147,483,648. The first line must be exact, and the bar's
        // value must come from valueOfLine. A click at column 0 must put the caret on the line's
        // start. Shift+End must select the whole line without its break and leave the view where
        // it was.
        ResultView view;
        view.resize(320, 200);
        view.setText(computedList(thirteenLetters));
        view.show();
        const qsizetype target = 3'000'000'000;
        view.setFirstVisibleLine(target);
        QCOMPARE(view.firstVisibleLine(), target);
        const qsizetype lastFirst = view.lineCount() - view.visibleLineCount();
        QCOMPARE(view.verticalScrollBar()->value(), ListView::ScrollBarScale::valueOfLine(target, lastFirst));
        const QString expected = arrangementLine(thirteenLetters, target);
        QCOMPARE(view.line(target), expected);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(view, target, 0));
        QCOMPARE(view.cursorPosition(), view.lineIndex().lineStart(target));
        press(&view, {key(Qt::Key_End, Qt::ShiftModifier)});
        QCOMPARE(view.selectedText(), expected);
        QCOMPARE(view.firstVisibleLine(), target);
    }

    // Dragging the bar puts first the line its position stands for, the ends included,
    // and the bar stays where it was dragged.
    void draggingTheBarLandsOnItsLine_data()
    {
        QTest::addColumn<QString>("letters");
        // Five sixteenths, about 0.31 of the way down, is the row called a third.
        QTest::addColumn<int>("sixteenths"); // how far along the bar, in sixteenths
        for (const QString &letters : {QStringLiteral("ABCDEFG"), thirteenLetters}) {
            const QByteArray list = letters == thirteenLetters ? "scaled bar" : "bar counting lines";
            QTest::addRow("%s, to the top", list.constData()) << letters << 0;
            QTest::addRow("%s, a third down", list.constData()) << letters << 5;
            QTest::addRow("%s, to the bottom", list.constData()) << letters << 16;
        }
    }

    // The view starts at the middle line, so dragging to the top is a real move. The position is
    // computed in 64 bits, so the maximum times 16 cannot overflow an int. The drag is simulated
    // by pressing the slider, moving it and releasing it. The bar must keep the dragged value, and
    // the first line must be lineOfValue of it. At sixteen sixteenths, that line must be exactly
    // the last first line.
    void draggingTheBarLandsOnItsLine()
    {
        QFETCH(QString, letters);
        QFETCH(int, sixteenths);
        ResultView view;
        view.resize(320, 200);
        view.setText(computedList(letters));
        view.show();
        view.setFirstVisibleLine(view.lineCount() / 2);
        QScrollBar *bar = view.verticalScrollBar();
        const int position = int(qint64(bar->maximum()) * sixteenths / 16);
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
        const qsizetype lastFirst = view.lineCount() - view.visibleLineCount();
        QCOMPARE(bar->value(), position);
        QCOMPARE(view.firstVisibleLine(), ListView::ScrollBarScale::lineOfValue(position, lastFirst));
        if (sixteenths == 16)
            QCOMPARE(view.firstVisibleLine(), lastFirst);
        QCOMPARE(view.line(view.firstVisibleLine()), arrangementLine(letters, view.firstVisibleLine()));
    }

    // Painting a view past line 2^31 reads the lines in sight and nothing else.
    void paintReadsOnlyTheLinesInSight()
    {
        // The first grab settles the layout, so the reset counts only the second paint. Each line
        // is 13 letters and a CRLF, 15 units. Reads must begin at the first line's start and stop
        // by the start of the line after the part row. In all, at most one line's units may be
        // read per row.
        const auto list = std::make_shared<const ArrangementList>(thirteenLetters.toStdU16String());
        const auto counting = std::make_shared<const CountingSource>(list);
        ResultView view;
        view.resize(320, 200);
        view.setText(SharedText(counting, list->unitsOfLines(list->lineCount())));
        view.show();
        const qsizetype first = 3'000'000'000;
        view.setFirstVisibleLine(first);
        QVERIFY(!view.viewport()->grab().isNull()); // settles the layout first
        counting->reset();
        QVERIFY(!view.viewport()->grab().isNull());
        const qsizetype rows = view.visibleLineCount() + 1; // a part row below the whole ones
        const qsizetype lineUnits = 13 + 2;
        QVERIFY(counting->unitsRead > 0);
        QCOMPARE(counting->lowest, view.lineIndex().lineStart(first));
        QVERIFY2(counting->highest <= view.lineIndex().lineStart(first + rows),
                 qPrintable(QString::number(counting->highest)));
        QVERIFY2(counting->unitsRead <= rows * lineUnits, qPrintable(QString::number(counting->unitsRead)));
    }

    // The box hands its widget the very source it holds, and keeps its text, tip and click.
    void boxSharesItsBuffer()
    {
        // ABCD has 24 arrangements. After setText, setToolTip and sync, the widget must be a
        // ResultView holding a text that shares the box's source. Change must have fired once.
        // Neither the view nor its viewport may pass mouse events on to the parent. A click in the
        // viewport must call Click once.
        QWidget parent;
        ResultBox box;
        box.create(&parent, {0, 0, 3000, 1500});
        int changes = 0;
        int clicks = 0;
        box.Change = [&] { ++changes; };
        box.Click = [&] { ++clicks; };
        const SharedText list(arrangementList(QStringLiteral("ABCD")));
        box.setText(list);
        box.setToolTip(QStringLiteral("24 combos found"));
        box.sync();
        auto *view = qobject_cast<ResultView *>(box.widget());
        QVERIFY(view);
        QVERIFY(view->text().sharesSourceWith(list));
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

// Widgets need a full QApplication, unlike the memory test.
QTEST_MAIN(tst_ResultView)
#include "tst_resultview.moc"
