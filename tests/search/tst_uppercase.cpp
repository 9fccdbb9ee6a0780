// The engine upper-cases without Qt, by a table generated from Qt: this checks the table
// against QString::toUpper for every code point, so that the list's word and the window's
// always agree (a Qt upgrade that changes a mapping fails here until the table is made
// again by tools/uppercasetable).
#include "uppercase.h"

#include <QString>
#include <QTest>

// The units as they are (fromStdU16String would drop a leading U+FEFF as a byte order mark).
static QString unitsOf(const std::u16string &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

class TestUpperCase : public QObject {
    Q_OBJECT
private slots:
    void everyCodePointAsQt();
    void textsAsQt_data();
    void textsAsQt();
};

void TestUpperCase::everyCodePointAsQt()
{
    int differences = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        QString text;
        if (code < 0x10000)
            text = QString(QChar(char16_t(code))); // lone surrogates, U+FEFF and U+FFFE too
        else
            text = QString::fromUcs4(&code, 1);
        const QString expected = text.toUpper();
        const std::u16string got = upperCased(text.toStdU16String());
        if (unitsOf(got) != expected && ++differences <= 5)
            qWarning("U+%04X: the table gives %s, Qt %s", unsigned(code), qPrintable(unitsOf(got)),
                     qPrintable(expected));
    }
    QCOMPARE(differences, 0);
}

void TestUpperCase::textsAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("Lettrune tea");
    QTest::newRow("sharp s inside") << QStringLiteral("Stra\u00DFe");
    QTest::newRow("final sigma") << QStringLiteral("\u03BF\u03B4\u03CC\u03C2");
    QTest::newRow("pair then lone") << (QString::fromUcs4(U"\U00010428") + QChar(0xDC00) + QStringLiteral("z"));
    QTest::newRow("lone surrogates before and after a change")
        << (QChar(0xDC00) + QStringLiteral("b") + QChar(0xD801) + QStringLiteral("B"));
    QTest::newRow("dotted i and ligature") << QStringLiteral("i\u0131\uFB01");
}

void TestUpperCase::textsAsQt()
{
    QFETCH(QString, text);
    QCOMPARE(unitsOf(upperCased(text.toStdU16String())), text.toUpper());
}

QTEST_APPLESS_MAIN(TestUpperCase)
#include "tst_uppercase.moc"
