/*
 * Checks LineNumber::target, which turns typed text and a list length into a zero-based line
 * index, or into -1 and a message saying why there is none. Each data row gives the typed text,
 * the list length, the expected index and the expected message, which is empty whenever a line is
 * found.
 */
#include "linenumber.h"

#include <QtTest>

namespace LineNumber = ListView::LineNumber;

// What a typed line number means for a list of a given length: the line to go to, or why
// there is none.
class tst_LineNumber : public QObject {
    Q_OBJECT

private slots:
    void readsTypedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qsizetype>("lines");
        QTest::addColumn<qsizetype>("line");
        QTest::addColumn<QString>("problem");
        // The length is above 2^32 (4294967296), so indexes beyond 32 bits must come back whole.
        const qsizetype thirteen = 6227020800;
        QTest::addRow("first line") << "1" << thirteen << qsizetype(0) << QString();
        QTest::addRow("last line") << "6227020800" << thirteen << thirteen - 1 << QString();
        // The typed number minus one, with the grouping marks dropped: 3000000001 becomes index
        // 3000000000.
        QTest::addRow("commas") << "3,000,000,001" << thirteen << qsizetype(3000000000) << QString();
        QTest::addRow("spaces") << "3 000 000 001" << thirteen << qsizetype(3000000000) << QString();
        QTest::addRow("no-break spaces") << u"3\u00A0000\u00A0000\u00A0001"_qs << thirteen << qsizetype(3000000000)
                                         << QString();
        QTest::addRow("full stops") << "3.000.000.001" << thirteen << qsizetype(3000000000) << QString();
        QTest::addRow("blanks around") << "  42 " << qsizetype(100) << qsizetype(41) << QString();
        QTest::addRow("leading zeros") << "0042" << qsizetype(100) << qsizetype(41) << QString();
        // A first group of exactly three digits is accepted, as long as it is no longer than
        // three.
        QTest::addRow("first group of three") << "100,000" << qsizetype(200000) << qsizetype(99999) << QString();
        QTest::addRow("one past the end")
            << "7000000000" << thirteen << qsizetype(-1) << "Line 7000000000 is past the last line, 6227020800";
        QTest::addRow("just past the end")
            << "101" << qsizetype(100) << qsizetype(-1) << "Line 101 is past the last line, 100";
        QTest::addRow("grouped past the end")
            << "7,000,000,000" << thirteen << qsizetype(-1) << "Line 7000000000 is past the last line, 6227020800";
        // A number too long for 64 bits is reported as past the end, not as something that is not
        // a number.
        QTest::addRow("more digits than 64 bits")
            << "123456789012345678901234567890" << thirteen << qsizetype(-1)
            << "Line 123456789012345678901234567890 is past the last line, 6227020800";
        QTest::addRow("zero") << "0" << qsizetype(100) << qsizetype(-1) << "Line 0 is before the first line, 1";
        QTest::addRow("empty") << "" << qsizetype(100) << qsizetype(-1) << "Type a line number";
        QTest::addRow("letters") << "abc" << qsizetype(100) << qsizetype(-1) << "\"abc\" is not a line number";
        QTest::addRow("negative") << "-5" << qsizetype(100) << qsizetype(-1) << "\"-5\" is not a line number";
        // A full stop counts as a grouping mark, so "3.5" is refused because its group after the
        // mark has one digit, not three.
        QTest::addRow("a decimal") << "3.5" << qsizetype(100) << qsizetype(-1) << "\"3.5\" is not a line number";
        QTest::addRow("a short group") << "3,00" << qsizetype(10000) << qsizetype(-1)
                                       << "\"3,00\" is not a line number";
        QTest::addRow("a long first group")
            << "3000,000" << qsizetype(10000000) << qsizetype(-1) << "\"3000,000\" is not a line number";
        QTest::addRow("mixed marks") << "3,000.000" << qsizetype(10000000) << qsizetype(-1)
                                     << "\"3,000.000\" is not a line number";
        QTest::addRow("a trailing mark") << "3," << qsizetype(100) << qsizetype(-1) << "\"3,\" is not a line number";
        // An empty list gets its own message, even when the typed number is well formed.
        QTest::addRow("an empty list") << "1" << qsizetype(0) << qsizetype(-1) << "The list is empty";
    }

    void readsTypedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(qsizetype, lines);
        QFETCH(qsizetype, line);
        QFETCH(QString, problem);
        const LineNumber::Target target = LineNumber::target(typed, lines);
        QCOMPARE(target.line, line);
        QCOMPARE(target.problem, problem);
    }
};

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(tst_LineNumber)
#include "tst_linenumber.moc"
