/*
 * Checks the contrast rule behind text drawn on the window's fixed light colours. contrastRatio
 * measures two colours against each other, and the same value must come back whichever colour is
 * passed first. legibleTextColour keeps the preferred text colour when it reaches
 * Runtime::minimumTextContrast on the background; in every row here the replacement is black or
 * white. setLegibleText writes that choice into a palette role, using a reference scheme. The grey
 * 0x76 and 0x77 rows bracket the threshold from both sides.
 */
#include "colour.h"

#include <QtTest>

using Runtime::contrastRatio;
using Runtime::legibleTextColour;

// The contrast rule that keeps text legible on the window's fixed light colours.
class tst_Colour : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // 21.0 is the highest ratio any pair can reach, and the next row's 1.0 is the lowest.
        QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::addRow("a colour on itself") << QColor(0x80, 0xFF, 0x80) << QColor(0x80, 0xFF, 0x80) << 1.0;
        QTest::addRow("white on light green") << QColor(Qt::white) << QColor(0x80, 0xFF, 0x80) << 1.2701;
        QTest::addRow("black on light green") << QColor(Qt::black) << QColor(0x80, 0xFF, 0x80) << 16.5335;
        QTest::addRow("black on the pink bar") << QColor(Qt::black) << QColor(0xFF, 0xC0, 0xC0) << 13.553;
        QTest::addRow("white on the pink bar") << QColor(Qt::white) << QColor(0xFF, 0xC0, 0xC0) << 1.5495;
        // These two greys differ by one step per channel but fall on either side of the minimum:
        // 4.5422 passes and 4.4781 does not.
        QTest::addRow("grey 0x76 on white, just enough") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5422;
        QTest::addRow("grey 0x77 on white, just too little") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.4781;
        QTest::addRow("pure red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.252;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded, so a difference below 0.001 is accepted; on failure the
        // measured ratio is printed.
        QVERIFY2(qAbs(::contrastRatio(a, b) - ratio) < 0.001, qPrintable(QString::number(::contrastRatio(a, b))));
        // The ratio must not depend on argument order, or a caller passing text and background the
        // other way round would get a different answer.
        QCOMPARE(::contrastRatio(b, a), ::contrastRatio(a, b));
    }

    void legibleTextColour_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("expected");
        const QColor green(0x80, 0xFF, 0x80);
        const QColor pink(0xFF, 0xC0, 0xC0);
        const QColor darkFace(0x31, 0x36, 0x3B);
        QTest::addRow("light scheme text kept on green") << green << QColor(Qt::black) << QColor(Qt::black);
        QTest::addRow("dark grey text kept on green") << green << QColor(0x30, 0x30, 0x30) << QColor(0x30, 0x30, 0x30);
        // White on this green measures about 1.27, far below the minimum, so it is replaced; black
        // on the same green measures about 16.53.
        QTest::addRow("dark scheme's white becomes black on green") << green << QColor(Qt::white) << QColor(Qt::black);
        QTest::addRow("dark scheme's light grey becomes black on pink")
            << pink << QColor(0xEF, 0xF0, 0xF1) << QColor(Qt::black);
        QTest::addRow("light text kept on a dark face")
            << darkFace << QColor(0xEF, 0xF0, 0xF1) << QColor(0xEF, 0xF0, 0xF1);
        // The replacement follows the background: on a dark face it is white, not black.
        QTest::addRow("dark text becomes white on a dark face")
            << darkFace << QColor(0x40, 0x40, 0x40) << QColor(Qt::white);
        QTest::addRow("4.54:1 is enough") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << QColor(0x76, 0x76, 0x76);
        // This is the same threshold as in contrastRatio_data, now as a decision: 0x77 on white is
        // rejected and black is chosen instead.
        QTest::addRow("4.48:1 is not") << QColor(Qt::white) << QColor(0x77, 0x77, 0x77) << QColor(Qt::black);
    }
    void legibleTextColour()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, preferred);
        QFETCH(QColor, expected);
        const QColor chosen = ::legibleTextColour(background, preferred);
        QCOMPARE(chosen, expected);
        // This holds whether the preferred colour was kept or replaced.
        QVERIFY(::contrastRatio(chosen, background) >= Runtime::minimumTextContrast);
    }

    // Active and inactive text become legible; disabled text keeps its faint colour; a
    // colour the scheme already reads well in is left as it is.
    void setLegibleText_data()
    {
        QTest::addColumn<QColor>("schemeText");
        QTest::addColumn<QColor>("expected");
        QTest::addRow("dark scheme") << QColor(0xEF, 0xF0, 0xF1) << QColor(Qt::black);
        QTest::addRow("light scheme") << QColor(Qt::black) << QColor(Qt::black);
    }
    void setLegibleText()
    {
        QFETCH(QColor, schemeText);
        QFETCH(QColor, expected);
        QPalette scheme;
        scheme.setColor(QPalette::WindowText, schemeText);
        // The scheme's disabled grey differs from the palette's disabled colour set below, so the
        // result shows which of the two was kept.
        scheme.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        QPalette palette = scheme;
        palette.setColor(QPalette::WindowText, QColor(Qt::red)); // what an earlier colour left
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x11, 0x22, 0x33));
        // The red active colour must not survive. For the light scheme the expected black equals
        // the scheme's own text, not the palette's current value.
        Runtime::setLegibleText(palette, QPalette::WindowText, QColor(0x80, 0xFF, 0x80), scheme);
        QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), expected);
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::WindowText), expected);
        // The disabled group keeps the palette's own colour, neither the scheme's grey nor a
        // contrast-adjusted one.
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(0x11, 0x22, 0x33));
    }
};

QTEST_GUILESS_MAIN(tst_Colour)
#include "tst_colour.moc"
