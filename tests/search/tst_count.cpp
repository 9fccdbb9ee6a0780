/*
 * Qt data-driven tests of how counts are written: FindFactorial's text, Count built from a
 * WideCount, numberText of doubles, and ArrangementFilter::distinctArrangements. Each _data slot
 * fills a table, and QtTest runs the slot of the same name once per row, fetching columns by name.
 * The rows fix one rule: exact digits up to 2^63−1, then 15 significant digits in E+ form.
 */
#include "arrangementfilter.h"
#include "count.h"

#include <QtTest>

class tst_Count : public QObject {
    Q_OBJECT

private slots:
    void factorialText_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        // Inputs below one give the text "-1", not a factorial.
        QTest::addRow("below one is minus one") << 0 << "-1";
        QTest::addRow("negative is minus one") << -5 << "-1";
        QTest::addRow("one") << 1 << "1";
        QTest::addRow("three") << 3 << "6";
        QTest::addRow("thirteen passes 32 bits") << 13 << "6227020800";
        QTest::addRow("eighteen still exact") << 18 << "6402373705728000";
        // 20! is still below 2^63−1 ≈ 9.22E+18, while 21! = 51090942171709440000 is not, so it
        // goes scientific.
        QTest::addRow("twenty, the last exact one") << 20 << "2432902008176640000";
        QTest::addRow("twenty-one in scientific form") << 21 << "5.10909421717094E+19";
        // 171! exceeds the largest double, yet its text still has an exponent, E+309.
        QTest::addRow("beyond a double") << 171 << "1.24101807021767E+309";
        QTest::addRow("a hundred thousand") << 100000 << "2.82422940796035E+456573";
    }
    void factorialText()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(FindFactorial(n).text(), text);
    }

    // Wide counts: exact digits while they fit in 63 bits, the scientific form beyond.
    void wideCountText_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("text");
        QTest::addRow("small") << "34650" << "34650";
        QTest::addRow("largest exact") << "9223372036854775807" << "9223372036854775807";
        QTest::addRow("one more") << "9223372036854775808" << "9.22337203685478E+18";
        QTest::addRow("twenty-one factorial") << "51090942171709440000" << "5.10909421717094E+19";
        QTest::addRow("thirty-four factorial") << "295232799039604140847618609643520000000" << "2.95232799039604E+38";
    }
    void wideCountText()
    {
        QFETCH(QString, digits);
        QFETCH(QString, text);
        WideCount value = 0;
        for (QChar digit : digits)
            value = value * 10 + WideCount(digit.unicode() - u'0');
        const Count count = Count::fromWide(value);
        QCOMPARE(count.text(), text);
        // isExact must hold just where the text repeats the input, which is up to
        // 9223372036854775807.
        QCOMPARE(count.isExact(), text == digits);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addRow("zero") << 0.0 << "0";
        QTest::addRow("whole") << 40319.0 << "40319";
        QTest::addRow("negative") << -3.0 << "-3";
        QTest::addRow("fifteen digits stay plain") << 999999999999999.0 << "999999999999999";
        // Sixteen digits are rounded to fifteen significant ones: ...3456 ends as ...346.
        QTest::addRow("sixteen digits go scientific") << 1234567890123456.0 << "1.23456789012346E+15";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(::numberText(value), text);
    }

    void distinctArrangements_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("count");
        QTest::addRow("all different") << "ABCD" << qint64(24);
        QTest::addRow("one pair") << "AAB" << qint64(3);
        // The count is n! over the factorials of the repeats: 11!/(4!·4!·2!) = 39916800/1152 =
        // 34650.
        QTest::addRow("mississippi") << "MISSISSIPPI" << qint64(34650);
        QTest::addRow("all the same") << "ZZZZZZ" << qint64(1);
        // 26 distinct letters give 26! ≈ 4.03E+26, beyond qint64, and the answer is -1.
        QTest::addRow("too many to count") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << qint64(-1);
    }
    void distinctArrangements()
    {
        QFETCH(QString, word);
        QFETCH(qint64, count);
        QCOMPARE(ArrangementFilter(word).distinctArrangements(), count);
    }
};

QTEST_GUILESS_MAIN(tst_Count)
#include "tst_count.moc"
