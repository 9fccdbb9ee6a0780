#include "scrollbarscale.h"

#include <QStyle>
#include <QtTest>
#include <climits>
#include <set>

namespace Scale = ListView::ScrollBarScale;

// Points of [0, last] to check: both ends, their neighbours, a third and the middle.
template<typename Number>
std::set<Number> samplesUpTo(Number last)
{
    std::set<Number> samples;
    for (const Number sample : {Number(0), Number(1), Number(last / 3), Number(last / 2), Number(last - 1), last})
        if (sample >= 0 && sample <= last)
            samples.insert(sample);
    return samples;
}

// How a first line of any size stands on an int scroll bar, and how a bar value leads
// back to a line.
class tst_ScrollBarScale : public QObject {
    Q_OBJECT

private slots:
    void mapsLinesToTheBarAndBack_data()
    {
        QTest::addColumn<qsizetype>("lastLine");
        QTest::addRow("nothing to scroll") << qsizetype(0);
        QTest::addRow("one line to scroll") << qsizetype(1);
        QTest::addRow("a thousand lines") << qsizetype(1000);
        QTest::addRow("exactly the bar's units") << qsizetype(Scale::units);
        QTest::addRow("one past the bar's units") << qsizetype(Scale::units) + 1;
        QTest::addRow("AABBCCDDEEFFGG") << qsizetype(681080400) - 9;
        QTest::addRow("exactly INT_MAX") << qsizetype(INT_MAX);
        QTest::addRow("one past INT_MAX") << qsizetype(INT_MAX) + 1;
        QTest::addRow("thirteen distinct letters") << qsizetype(6227020800) - 9;
        QTest::addRow("2^62 lines") << (qsizetype(1) << 62);
        QTest::addRow("the largest qsizetype") << std::numeric_limits<qsizetype>::max();
    }

    void mapsLinesToTheBarAndBack()
    {
        QFETCH(qsizetype, lastLine);
        const bool fits = lastLine <= Scale::units;
        const int maximum = Scale::maximum(lastLine);
        QCOMPARE(qsizetype(maximum), fits ? lastLine : qsizetype(Scale::units));
        QCOMPARE(Scale::valueOfLine(0, lastLine), 0);
        QCOMPARE(Scale::valueOfLine(lastLine, lastLine), maximum);
        QCOMPARE(Scale::lineOfValue(0, lastLine), qsizetype(0));
        QCOMPARE(Scale::lineOfValue(maximum, lastLine), lastLine);
        // Out of range on either side lands on the ends.
        QCOMPARE(Scale::valueOfLine(-5, lastLine), 0);
        if (lastLine < std::numeric_limits<qsizetype>::max())
            QCOMPARE(Scale::valueOfLine(lastLine + 1, lastLine), maximum);
        QCOMPARE(Scale::lineOfValue(-1, lastLine), qsizetype(0));
        QCOMPARE(Scale::lineOfValue(INT_MAX, lastLine), lastLine);

        // Lines near the ends and the middle: the bar value stays in range and in order,
        // and leads back to the least line shown at that value, within a bar unit's lines.
        const qsizetype linesPerUnit = fits ? 1 : lastLine / Scale::units + 1;
        int previousValue = -1;
        for (const qsizetype line : samplesUpTo(lastLine)) {
            const int value = Scale::valueOfLine(line, lastLine);
            QVERIFY(value >= 0 && value <= maximum);
            QVERIFY(value >= previousValue);
            previousValue = value;
            if (fits)
                QCOMPARE(qsizetype(value), line);
            const qsizetype back = Scale::lineOfValue(value, lastLine);
            QVERIFY2(back <= line && line - back < linesPerUnit, qPrintable(QString::number(back)));
        }
        // Every bar value round-trips exactly, so a drag lands where the bar shows it.
        for (const int value : samplesUpTo(maximum)) {
            const qsizetype line = Scale::lineOfValue(value, lastLine);
            QVERIFY(line >= 0 && line <= lastLine);
            QCOMPARE(Scale::valueOfLine(line, lastLine), value);
            if (value > 0)
                QCOMPARE(Scale::valueOfLine(line - 1, lastLine), value - 1);
        }
    }

    // At the first line the thumb sits at the top of its track and at the last line at
    // its bottom, for every track length up to 4095 pixels: Qt's placing of the thumb is
    // asked with the bar's own range and value.
    void thumbTouchesTheTrackEnds_data()
    {
        QTest::addColumn<qsizetype>("lastLine");
        QTest::addRow("a thousand lines") << qsizetype(1000);
        QTest::addRow("exactly the bar's units") << qsizetype(Scale::units);
        QTest::addRow("one past the bar's units") << qsizetype(Scale::units) + 1;
        QTest::addRow("AABBCCDDEEFFGG") << qsizetype(681080400) - 9;
        QTest::addRow("exactly INT_MAX") << qsizetype(INT_MAX);
        QTest::addRow("thirteen distinct letters") << qsizetype(6227020800) - 9;
        QTest::addRow("the largest qsizetype") << std::numeric_limits<qsizetype>::max();
    }

    void thumbTouchesTheTrackEnds()
    {
        QFETCH(qsizetype, lastLine);
        const int maximum = Scale::maximum(lastLine);
        const int atStart = Scale::valueOfLine(0, lastLine);
        const int atEnd = Scale::valueOfLine(lastLine, lastLine);
        for (int span = 1; span < 4096; ++span) {
            QCOMPARE(QStyle::sliderPositionFromValue(0, maximum, atStart, span), 0);
            if (QStyle::sliderPositionFromValue(0, maximum, atEnd, span) != span)
                QFAIL(qPrintable(QStringLiteral("a track of %1 pixels").arg(span)));
        }
    }

    // A page is its lines while lines fit the bar, and its share of the bar beyond, never
    // less than one unit.
    void pageStep_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<qsizetype>("lastLine");
        QTest::addColumn<int>("step");
        QTest::addRow("lines fit") << 12 << qsizetype(500) << 12;
        QTest::addRow("lines fit exactly") << 12 << qsizetype(Scale::units) << 12;
        QTest::addRow("scaled below a unit") << 2 << qsizetype(6227020800) << 1;
        QTest::addRow("scaled, a few units") << 12 << qsizetype(Scale::units) * 4 << 3;
        QTest::addRow("scaled to whole units") << (1 << 20) << qsizetype(Scale::units) * 4 << (1 << 20) / 4;
    }

    void pageStep()
    {
        QFETCH(int, lines);
        QFETCH(qsizetype, lastLine);
        QFETCH(int, step);
        QCOMPARE(Scale::pageStep(lines, lastLine), step);
    }
};

QTEST_GUILESS_MAIN(tst_ScrollBarScale)
#include "tst_scrollbarscale.moc"
