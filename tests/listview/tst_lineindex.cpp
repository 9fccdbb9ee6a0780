#include "arrangementlist.h"
#include "arrangementtext.h"
#include "growingtext.h"
#include "lineindex.h"
#include "memory.h"

#include <QtTest>
#include <memory>

using ListView::LineIndex;
using ListView::SharedText;

namespace {

// The lines as the index splits the text.
QStringList linesOf(const LineIndex &index, const SharedText &text)
{
    QStringList lines;
    for (qsizetype line = 0; line < index.lineCount(); ++line)
        lines << text.mid(index.lineStart(line), index.lineEnd(text, line) - index.lineStart(line));
    return lines;
}

// Lines of n units joined by "\r\n": "AAA", "BBB", ...
QString uniformLines(qsizetype lines, qsizetype n)
{
    QStringList list;
    for (qsizetype line = 0; line < lines; ++line)
        list << QString(n, QChar(char16_t(u'A' + line % 26)));
    return list.join(QLatin1String("\r\n"));
}

// The memory rule sees `bytes` available and nothing else known, for one scope.
struct AvailableMemory {
    explicit AvailableMemory(std::int64_t bytes)
    {
        ListView::MemoryReadings readings;
        readings.memAvailable = bytes;
        ListView::setMemoryReadingsProbe([readings] { return readings; });
    }
    ~AvailableMemory() { ListView::setMemoryReadingsProbe({}); }
};

// Every line's start and end and every position's line, as two indexes of one text find
// them; the first difference fails the test.
void compareIndexes(const LineIndex &index, const SharedText &text, const LineIndex &reference,
                    const SharedText &referenceText)
{
    QCOMPARE(index.lineCount(), reference.lineCount());
    for (qsizetype line = 0; line < reference.lineCount(); ++line) {
        QCOMPARE(index.lineStart(line), reference.lineStart(line));
        QCOMPARE(index.lineEnd(text, line), reference.lineEnd(referenceText, line));
    }
    for (qsizetype position = 0; position <= referenceText.size(); ++position)
        QCOMPARE(index.lineOf(position), reference.lineOf(position));
}

} // namespace

// The line index of the result box, without a widget: how it splits stored and computed
// texts, what it stores, and how much it scans.
class tst_LineIndex : public QObject {
    Q_OBJECT

private slots:
    void splitsLikeATextBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("uniform");
        QTest::addRow("empty") << QString() << QStringList{""} << true;
        QTest::addRow("CRLF list") << "TEA\r\nTAE\r\nETA" << QStringList{"TEA", "TAE", "ETA"} << true;
        QTest::addRow("cut between CR and LF") << "TEA\r\nTAE\r" << QStringList{"TEA", "TAE", ""} << true;
        QTest::addRow("lone LF") << "AB\nCD" << QStringList{"AB", "CD"} << false;
        QTest::addRow("all three kinds") << "A\r\nB\rC\nD" << QStringList{"A", "B", "C", "D"} << false;
        QTest::addRow("Latin-1 letters above 0x7F")
            << QString::fromUtf8("ÄÖ\r\nÜß\r\nÿé") << QStringList{"ÄÖ", "Üß", "ÿé"} << true;
        QTest::addRow("units above Latin-1")
            << QString::fromUtf8("ΩЖ\r\n€\xF0\x9F\x98\x80")
            << QStringList{QString::fromUtf8("ΩЖ"), QString::fromUtf8("€\xF0\x9F\x98\x80")} << true;
        // Eight-unit steps: a break in every place of a step, and past the last whole step.
        QTest::addRow("breaks across scan steps") << "ABCDEFG\nHIJKLMNOP\nQ\rRSTUVWXYZ\r\n"
                                                  << QStringList{"ABCDEFG", "HIJKLMNOP", "Q", "RSTUVWXYZ", ""} << false;
        QTest::addRow("units just above the break test")
            << QString::fromLatin1("\x0e\x0f\x8d\x8a\r\n\x0e\x0f\x8d\x8a")
            << QStringList{QString::fromLatin1("\x0e\x0f\x8d\x8a"), QString::fromLatin1("\x0e\x0f\x8d\x8a")} << true;
        // The source is read chunkUnits units at a time: a "\r\n" whose halves fall in two
        // chunks is still one break.
        const QString chunkLine(LineIndex::chunkUnits - 1, QLatin1Char('C'));
        QTest::addRow("CRLF split across chunks, uniform")
            << chunkLine + "\r\n" + chunkLine << QStringList{chunkLine, chunkLine} << true;
        const QString shorter(LineIndex::chunkUnits - 3, QLatin1Char('C'));
        QTest::addRow("CRLF split across chunks, irregular")
            << "X\n" + shorter + "\r\nYZ" << QStringList{"X", shorter, "YZ"} << false;
        QTest::addRow("lone CR ending a chunk") << chunkLine + "\rD\r\nE" << QStringList{chunkLine, "D", "E"} << false;
    }

    void splitsLikeATextBox()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, uniform);
        const SharedText shared(text);
        LineIndex index;
        QVERIFY(index.extend(shared));
        QCOMPARE(linesOf(index, shared), lines);
        QCOMPARE(index.isUniform(), uniform);
        QCOMPARE(index.unitsIndexed(), text.size());
        QCOMPARE(index.indexedLength(), text.size());
        for (qsizetype line = 0; line < index.lineCount(); ++line)
            QCOMPARE(index.lineOf(index.lineStart(line)), line);
    }

    // A text that vouches for lines of n units is taken without a scan, however long, and
    // is split as a scan would split it, also mid-line and between CR and LF.
    void vouchedLinesTakeNoScan_data()
    {
        QTest::addColumn<qsizetype>("lineLength");
        QTest::addColumn<qsizetype>("length");
        QTest::addRow("whole lines") << qsizetype(3) << qsizetype(3 * 5 + 2 * 4);
        QTest::addRow("cut mid-line") << qsizetype(3) << qsizetype(3 * 5 + 2 * 4 - 2);
        QTest::addRow("cut after CR") << qsizetype(3) << qsizetype(3 * 5 + 2 * 4 - 3);
        QTest::addRow("cut after CRLF") << qsizetype(3) << qsizetype(3 * 4 + 2 * 4);
        QTest::addRow("first line unfinished") << qsizetype(3) << qsizetype(2);
        QTest::addRow("first line and CR") << qsizetype(3) << qsizetype(4);
        QTest::addRow("empty lines") << qsizetype(0) << qsizetype(7);
    }

    void vouchedLinesTakeNoScan()
    {
        QFETCH(qsizetype, lineLength);
        QFETCH(qsizetype, length);
        const QString text = uniformLines(10, lineLength);
        const SharedText vouchedText = GrowingText(text, {lineLength, 0}).view(length);
        LineIndex vouched;
        QVERIFY(vouched.extend(vouchedText));
        QCOMPARE(vouched.unitsIndexed(), qsizetype(0));
        const SharedText scannedText(text.first(length));
        LineIndex scanned;
        scanned.extend(scannedText);
        QCOMPARE(linesOf(vouched, vouchedText), linesOf(scanned, scannedText));
        compareIndexes(vouched, vouchedText, scanned, scannedText);
        QCOMPARE(vouched.longestLine(), scanned.longestLine());
        QVERIFY(vouched.isUniform());
        QCOMPARE(vouched.storedStarts(), qsizetype(0));
    }

    // Lines that each hold the same lone breaks, as a word holding carriage returns or
    // line feeds makes them, are found by arithmetic and a read of one line: each view
    // taken as the text grows a line at a time is split as a scan of it splits it, with
    // nothing scanned and nothing stored.
    void vouchedLinesWithLoneBreaks_data()
    {
        QTest::addColumn<QStringList>("listLines");
        QTest::addColumn<qsizetype>("innerBreaks");
        QTest::addRow("a lone LF inside") << QStringList{"A\nB", "B\nA", "\nAB"} << qsizetype(1);
        QTest::addRow("a lone CR inside") << QStringList{"A\rB", "AB\r", "\rBA"} << qsizetype(1);
        QTest::addRow("two lone LFs") << QStringList{"A\n\nB", "\nAB\n", "\n\nAB", "AB\n\n"} << qsizetype(2);
        QTest::addRow("a lone CR before the joining CRLF") << QStringList{"AB\r", "AB\r", "A\rB"} << qsizetype(1);
        QTest::addRow("a lone LF after the joining CRLF") << QStringList{"\nAB", "\nBA", "A\nB"} << qsizetype(1);
        QTest::addRow("one list line") << QStringList{"X\nYZ"} << qsizetype(1);
    }

    void vouchedLinesWithLoneBreaks()
    {
        QFETCH(QStringList, listLines);
        QFETCH(qsizetype, innerBreaks);
        const qsizetype n = listLines.first().size();
        const QString text = listLines.join(QLatin1String("\r\n"));
        const GrowingText vouchedSource(text, {n, innerBreaks});
        LineIndex vouched;
        for (qsizetype lines = 1; lines <= listLines.size(); ++lines) {
            const qsizetype length = lines * (n + 2) - 2;
            const SharedText vouchedText = vouchedSource.view(length);
            QVERIFY(vouched.extend(vouchedText));
            const SharedText scannedText(text.first(length));
            LineIndex scanned;
            scanned.extend(scannedText);
            QCOMPARE(vouched.lineCount(), lines * (innerBreaks + 1));
            QCOMPARE(linesOf(vouched, vouchedText), linesOf(scanned, scannedText));
            compareIndexes(vouched, vouchedText, scanned, scannedText);
        }
        QCOMPARE(vouched.unitsIndexed(), qsizetype(0));
        QCOMPARE(vouched.storedStarts(), qsizetype(0));
    }

    // The computed list of a word with breaks inside shows the lines a stored copy of it
    // shows; a word with both kinds of break vouches for nothing and is scanned.
    void computedListSplitsAsItsStoredCopy_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qsizetype>("lines"); // how much of the list is shown
        QTest::addRow("LF inside, whole list") << QStringLiteral("AB\nC") << qsizetype(24);
        QTest::addRow("LF inside, part of the list") << QStringLiteral("AB\nC") << qsizetype(17);
        QTest::addRow("two CRs inside") << QStringLiteral("A\rB\r") << qsizetype(12);
        QTest::addRow("CR and LF inside") << QStringLiteral("A\rB\n") << qsizetype(24);
        QTest::addRow("no breaks") << QStringLiteral("TEAS") << qsizetype(24);
        QTest::addRow("a surrogate pair, LF inside") << QString::fromUtf8("\xF0\x9F\x98\x80"
                                                                          "A\nB")
                                                     << qsizetype(24);
        QTest::addRow("pairs and accents, part of the list")
            << QString::fromUtf8("\xF0\x9F\x98\x80\xC3\x89\xF0\x9F\x98\x80"
                                 "A")
            << qsizetype(7);
    }

    void computedListSplitsAsItsStoredCopy()
    {
        QFETCH(QString, word);
        QFETCH(qsizetype, lines);
        const auto list = std::make_shared<const ArrangementList>(word.toStdU16String());
        QVERIFY(list->lineCount() >= std::uint64_t(lines));
        const SharedText computed(list, list->unitsOfLines(std::uint64_t(lines)));
        const SharedText stored(computed.toString());
        LineIndex vouched;
        QVERIFY(vouched.extend(computed));
        LineIndex scanned;
        QVERIFY(scanned.extend(stored));
        QCOMPARE(linesOf(vouched, computed), linesOf(scanned, stored));
        compareIndexes(vouched, computed, scanned, stored);
        QCOMPARE(vouched.unitsIndexed(), computed.lineShape().length < 0 ? computed.size() : qsizetype(0));
    }

    // The list of thirteen distinct letters, 6,227,020,800 lines and 93 billion units, is
    // taken in O(1) at each length it grows to, and its last line is found by arithmetic.
    void billionsOfVouchedLines()
    {
        const auto list = std::make_shared<const ArrangementList>(u"ABCDEFGHIJKLM");
        const qsizetype lines = qsizetype(list->lineCount());
        QCOMPARE(lines, qsizetype(6227020800));
        const qsizetype lineUnits = 13 + 2;
        LineIndex index;
        for (const qsizetype shown : {lines / 2 + 5, lines}) {
            QVERIFY(index.extend(SharedText(list, list->unitsOfLines(std::uint64_t(shown)))));
            QCOMPARE(index.unitsIndexed(), qsizetype(0));
            QCOMPARE(index.lineCount(), shown);
        }
        const SharedText whole(list, list->unitsOfLines(std::uint64_t(lines)));
        QCOMPARE(index.lineStart(lines - 1), (lines - 1) * lineUnits);
        QCOMPARE(index.lineEnd(whole, lines - 1), whole.size());
        QCOMPARE(index.lineOf(whole.size() - 1), lines - 1);
        const qsizetype past2To31 = 3'000'000'000;
        QCOMPARE(index.lineOf(past2To31 * lineUnits + 14), past2To31);
        QCOMPARE(whole.mid(index.lineStart(past2To31), 13),
                 arrangementLine(QStringLiteral("ABCDEFGHIJKLM"), past2To31));
        QCOMPARE(index.storedStarts(), qsizetype(0));
    }

    // Irregular lines keep one mark every markLines lines, and one for each line that
    // starts markUnits units past the last mark: every line's start, end and every
    // position's line are still found (by a scan from the mark before), however the text
    // arrived.
    void sparseMarksFindEveryLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("pieces"); // the text arrives in this many parts
        QTest::addColumn<qsizetype>("marks");
        QString shortLines; // 1000 lines of 0 to 12 units, all three kinds of break
        for (int line = 0; line < 1000; ++line)
            shortLines += QString(line % 13, QChar(char16_t(u'A' + line % 26)))
                          + (line % 3 == 0   ? "\n"
                             : line % 3 == 1 ? "\r\n"
                                             : "\r");
        const qsizetype shortMarks = (1001 + LineIndex::markLines - 1) / LineIndex::markLines;
        QTest::addRow("short lines, whole") << shortLines << qsizetype(1) << shortMarks;
        QTest::addRow("short lines, in 7 parts") << shortLines << qsizetype(7) << shortMarks;
        QTest::addRow("short lines, in 333 parts") << shortLines << qsizetype(333) << shortMarks;
        // Lines longer than markUnits are marked each, whatever their count.
        QString longLines;
        for (int line = 0; line < 5; ++line)
            longLines += QString(LineIndex::markUnits + line, QLatin1Char('L')) + QStringLiteral("\nab\r\n");
        QTest::addRow("long lines between short ones") << longLines << qsizetype(3) << qsizetype(1 + 5);
        // A list turning irregular after many uniform lines keeps marks only.
        const QString list = uniformLines(700, 5) + QStringLiteral("\r\nX\nY");
        QTest::addRow("uniform list turning irregular")
            << list << qsizetype(1) << qsizetype((702 + LineIndex::markLines - 1) / LineIndex::markLines);
    }

    void sparseMarksFindEveryLine()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, pieces);
        QFETCH(qsizetype, marks);
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = text.split(breaks);
        const GrowingText growing(text);
        LineIndex index;
        for (qsizetype piece = 1; piece <= pieces; ++piece)
            QVERIFY(index.extend(growing.view(text.size() * piece / pieces)));
        const SharedText whole = growing.whole();
        QCOMPARE(index.lineCount(), lines.size());
        QCOMPARE(linesOf(index, whole), lines);
        QCOMPARE(index.storedStarts(), marks);
        QVERIFY(!index.isUniform());
        qsizetype longest = 0;
        for (qsizetype line = 0; line < lines.size(); ++line) {
            const qsizetype start = index.lineStart(line);
            const qsizetype next = line + 1 < lines.size() ? index.lineStart(line + 1) : text.size() + 1;
            for (qsizetype position = start; position < next; position += std::max<qsizetype>(1, (next - start) / 5))
                QCOMPARE(index.lineOf(position), line);
            QCOMPARE(index.lineOf(next - 1), line);
            longest = std::max(longest, lines[line].size());
        }
        QCOMPARE(lines[index.longestLine()].size(), longest);
    }

    // The marks of an irregular text, 16 bytes each, take at most 1/64 of the text's own
    // size at two bytes a unit, whatever its lines, beside the mark of the first line.
    void marksStayWithinASixtyFourthOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("empty lines, lone LFs") << QString(20000, QLatin1Char('\n'));
        QTest::addRow("empty lines, lone CRs") << QString(20000, QLatin1Char('\r'));
        QTest::addRow("one-unit lines") << QString(QStringLiteral("A\n")).repeated(10000);
        QTest::addRow("lines just past markUnits")
            << (QString(LineIndex::markUnits + 1, QLatin1Char('L')) + QLatin1Char('\n')).repeated(8);
        QTest::addRow("long and empty lines in turn")
            << (QString(LineIndex::markUnits, QLatin1Char('L')) + QStringLiteral("\n\n\r")).repeated(8);
    }

    void marksStayWithinASixtyFourthOfTheText()
    {
        QFETCH(QString, text);
        LineIndex index;
        QVERIFY(index.extend(SharedText(text)));
        QVERIFY(!index.isUniform());
        QVERIFY(index.storedStarts() > 0);
        constexpr qsizetype markBytes = 16;
        QVERIFY2((index.storedStarts() - 1) * markBytes * 64 <= text.size() * 2,
                 qPrintable(QStringLiteral("%1 marks for %2 units").arg(index.storedStarts()).arg(text.size())));
    }

    // Irregular lines keep marks; when the memory rule will not let that table grow,
    // the index stops at the break it could not store, covers the text before it, and
    // takes up the rest once there is room again.
    void irregularTableAsksTheGuard()
    {
        const QString text = uniformLines(2000, 3).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const SharedText shared(text);
        LineIndex index;
        {
            AvailableMemory none(0);
            QVERIFY(!index.extend(shared));
            QCOMPARE(index.lineCount(), 1);
            QCOMPARE(index.indexedLength(), 3);
            QCOMPARE(linesOf(index, shared), QStringList{"AAA"});
        }
        {
            AvailableMemory plenty(std::int64_t(64) << 30);
            QVERIFY(index.extend(shared));
        }
        QCOMPARE(index.lineCount(), 2000);
        QCOMPARE(index.storedStarts(), (2000 + LineIndex::markLines - 1) / LineIndex::markLines);
        QCOMPARE(index.indexedLength(), text.size());
        QCOMPARE(linesOf(index, shared), text.split(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(tst_LineIndex)
#include "tst_lineindex.moc"
