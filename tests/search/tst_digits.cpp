// The engine reads digits and white space without Qt, by its own small tables: this
// checks them against QChar for every unit, so that a number typed into the window and
// one given to lettrune-list read alike (a Qt upgrade that adds digits fails here).
#include "typednumber.h"

#include <QChar>
#include <QTest>

class TestDigits : public QObject {
    Q_OBJECT
private slots:
    void everyUnitAsQt()
    {
        int differences = 0;
        for (char32_t code = 0; code < 0x10000; ++code) {
            const QChar unit{char16_t(code)};
            const int expected = unit.isDigit() ? unit.digitValue() : -1;
            const int got = decimalDigitValue(char16_t(code));
            const bool spaceDiffers = isWhiteSpace(char16_t(code)) != unit.isSpace();
            if ((got != expected || spaceDiffers) && ++differences <= 5)
                qWarning("U+%04X: digit %d against Qt's %d, white space %d against Qt's %d", unsigned(code), got,
                         expected, int(isWhiteSpace(char16_t(code))), int(unit.isSpace()));
        }
        QCOMPARE(differences, 0);
    }
};

QTEST_APPLESS_MAIN(TestDigits)
#include "tst_digits.moc"
