#include "lineindex.h"
#include "memory.h"

#include <QtTest>
#include <memory>

using ListView::LineIndex;
using ListView::SharedText;

namespace {

SharedText inStorage(const QString &text, bool latin1, qsizetype uniformLineLength = -1)
{
    if (latin1)
        return SharedText(std::make_shared<const QByteArray>(text.toLatin1()), text.size(), uniformLineLength);
    return SharedText(std::make_shared<const QString>(text), text.size(), uniformLineLength);
}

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

} // namespace

// The line index of the result box, without a widget: how it splits texts of either
// storage, what it stores, and how much it scans.
class tst_LineIndex : public QObject {
    Q_OBJECT

private slots:
    void splitsEitherStorageAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("uniform");
        QTest::addRow("empty") << QString() << QStringList{""} << true;
        QTest::addRow("CRLF list") << "TEA\r\nTAE\r\nETA" << QStringList{"TEA", "TAE", "ETA"} << true;
        QTest::addRow("cut between CR and LF") << "TEA\r\nTAE\r" << QStringList{"TEA", "TAE", ""} << true;
        QTest::addRow("lone LF") << "AB\nCD" << QStringList{"AB", "CD"} << false;
        QTest::addRow("all three kinds") << "A\r\nB\rC\nD" << QStringList{"A", "B", "C", "D"} << false;
        QTest::addRow("Latin-1 letters above 0x7F") << QString::fromUtf8("ÄÖ\r\nÜß\r\nÿé") << QStringList{"ÄÖ", "Üß", "ÿé"} << true;
        // Eight-unit steps: a break in every place of a step, and past the last whole step.
        QTest::addRow("breaks across scan steps") << "ABCDEFG\nHIJKLMNOP\nQ\rRSTUVWXYZ\r\n"
                                                  << QStringList{"ABCDEFG", "HIJKLMNOP", "Q", "RSTUVWXYZ", ""} << false;
        QTest::addRow("units just above the break test") << QString::fromLatin1("\x0e\x0f\x8d\x8a\r\n\x0e\x0f\x8d\x8a")
                                                         << QStringList{QString::fromLatin1("\x0e\x0f\x8d\x8a"),
                                                                        QString::fromLatin1("\x0e\x0f\x8d\x8a")}
                                                         << true;
    }

    void splitsEitherStorageAlike()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, uniform);
        for (bool latin1 : {false, true}) {
            const SharedText shared = inStorage(text, latin1);
            LineIndex index;
            QVERIFY(index.extend(shared));
            QCOMPARE(linesOf(index, shared), lines);
            QCOMPARE(index.isUniform(), uniform);
            QCOMPARE(index.unitsIndexed(), text.size());
            QCOMPARE(index.indexedLength(), text.size());
            for (qsizetype line = 0; line < index.lineCount(); ++line)
                QCOMPARE(index.lineOf(index.lineStart(line)), line);
        }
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
        const QString text = uniformLines(10, lineLength).first(length);
        for (bool latin1 : {false, true}) {
            LineIndex vouched;
            QVERIFY(vouched.extend(inStorage(text, latin1, lineLength)));
            QCOMPARE(vouched.unitsIndexed(), qsizetype(0));
            LineIndex scanned;
            scanned.extend(inStorage(text, latin1));
            QCOMPARE(linesOf(vouched, inStorage(text, latin1)), linesOf(scanned, inStorage(text, latin1)));
            QCOMPARE(vouched.longestLine(), scanned.longestLine());
            QVERIFY(vouched.isUniform());
            QCOMPARE(vouched.storedStarts(), qsizetype(0));
        }
    }

    // Ten million lines of ten letters (120 MB as Latin-1): handed over in O(1).
    void tenMillionVouchedLines()
    {
        constexpr qsizetype lines = 10'000'000;
        constexpr qsizetype n = 10;
        auto buffer = std::make_shared<QByteArray>();
        buffer->reserve(lines * (n + 2));
        for (qsizetype line = 0; line < lines; ++line)
            buffer->append("ABCDEFGHIJ\r\n", line + 1 < lines ? n + 2 : n);
        LineIndex index;
        for (const qsizetype length : {buffer->size() / 2 + 5, buffer->size()}) {
            QVERIFY(index.extend(SharedText(std::shared_ptr<const QByteArray>(buffer), length, n)));
            QCOMPARE(index.unitsIndexed(), qsizetype(0));
        }
        QCOMPARE(index.lineCount(), lines);
        QCOMPARE(index.lineStart(lines - 1), (lines - 1) * (n + 2));
        QCOMPARE(index.lineOf(buffer->size() - 1), lines - 1);
        QCOMPARE(index.storedStarts(), qsizetype(0));
    }

    // Irregular lines keep one mark every markLines lines, and one for each line that
    // starts markUnits units past the last mark: every line's start, end and every
    // position's line are still found (by a scan from the mark before), in either storage
    // and however the text arrived.
    void sparseMarksFindEveryLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("pieces");   // the text arrives in this many parts
        QTest::addColumn<qsizetype>("marks");
        QString shortLines;   // 1000 lines of 0 to 12 units, all three kinds of break
        for (int line = 0; line < 1000; ++line)
            shortLines += QString(line % 13, QChar(char16_t(u'A' + line % 26))) + (line % 3 == 0 ? "\n" : line % 3 == 1 ? "\r\n" : "\r");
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
        QTest::addRow("uniform list turning irregular") << list << qsizetype(1) << qsizetype((702 + LineIndex::markLines - 1) / LineIndex::markLines);
    }

    void sparseMarksFindEveryLine()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, pieces);
        QFETCH(qsizetype, marks);
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = text.split(breaks);
        for (bool latin1 : {false, true}) {
            LineIndex index;
            for (qsizetype piece = 1; piece <= pieces; ++piece)
                QVERIFY(index.extend(inStorage(text.first(text.size() * piece / pieces), latin1)));
            const SharedText whole = inStorage(text, latin1);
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
    }

    // Irregular lines keep marks; when the memory guard will not let that table grow,
    // the index stops at the break it could not store, covers the text before it, and
    // takes up the rest once there is room again.
    void irregularTableAsksTheGuard()
    {
        const QString text = uniformLines(2000, 3).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const SharedText shared = inStorage(text, true);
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
