// The engine brings texts to their canonical normal forms without Qt, by tables generated
// from Python's Unicode database: this checks them against QString::normalized, for every
// code point alone and for random runs of letters, combining marks and Hangul jamo, so
// that the engine's forms are the ones Unicode defines (a Unicode upgrade on either side
// fails here until tools/normalform makes the tables again).
#include "normalform.h"

#include <QRandomGenerator>
#include <QString>
#include <QTest>

namespace {

QString textOf(const std::u32string &codes) { return QString::fromUcs4(codes.data(), qsizetype(codes.size())); }

std::u32string codesOf(const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    return std::u32string(codes.begin(), codes.end());
}

// Where the engine and Qt differ on a text, the first few named.
int differences(const std::u32string &text, int &named)
{
    const QString qt = textOf(text);
    int found = 0;
    for (const bool composed : {true, false}) {
        const std::u32string ours = composed ? composedForm(text) : decomposedForm(text);
        const QString theirs = qt.normalized(composed ? QString::NormalizationForm_C : QString::NormalizationForm_D);
        if (textOf(ours) == theirs)
            continue;
        ++found;
        if (++named <= 5)
            qWarning("%s of U+%04X...: the engine gives %s, Qt %s", composed ? "NFC" : "NFD", unsigned(text[0]),
                     textOf(ours).toUtf8().toHex(' ').constData(), theirs.toUtf8().toHex(' ').constData());
    }
    return found;
}

} // namespace

class TestNormalForm : public QObject {
    Q_OBJECT
private slots:
    void everyCodePointAsQt();
    void textsAsQt_data();
    void textsAsQt();
    void randomRunsAsQt();
    void stretchesNormalizeApart();
};

void TestNormalForm::everyCodePointAsQt()
{
    int named = 0, found = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code < 0xE000)
            continue;
        found += differences(std::u32string(1, code), named);
        // The class as Qt has it.
        const int qtClass = QChar::combiningClass(code);
        if (combiningClass(code) != qtClass && ++named <= 5)
            qWarning("U+%04X: class %d, Qt %d", unsigned(code), combiningClass(code), qtClass);
        found += combiningClass(code) != qtClass;
    }
    QCOMPARE(found, 0);
}

void TestNormalForm::textsAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("cafe decomposed") << QStringLiteral("cafe\u0301");
    QTest::newRow("marks out of order") << QStringLiteral("a\u0301\u0323b\u0323\u0301");
    QTest::newRow("two marks, one composes") << QStringLiteral("e\u0323\u0302");
    QTest::newRow("blocked by a mark of the same class") << QStringLiteral("a\u0301\u0301");
    QTest::newRow("a mark first") << QStringLiteral("\u0301e\u0301");
    QTest::newRow("Hangul jamo") << QStringLiteral("\u1100\u1161\u11A8\u1100\u1161");
    QTest::newRow("Hangul syllable and a trailing jamo") << QStringLiteral("\uAC00\u11A8");
    QTest::newRow("singleton") << QStringLiteral("\u2126\u212B");
    QTest::newRow("excluded composite") << QStringLiteral("\u0958\u0915\u093C");
    QTest::newRow("Greek dialytika tonos") << QStringLiteral("\u0390\u0399\u0308\u0301");
    QTest::newRow("past the BMP") << QString::fromUcs4(U"\U0001D15E\U00011099\U000110BA");
    QTest::newRow("Tibetan starter of a non-starter") << QStringLiteral("\u0F73\u0F71\u0F72");
}

void TestNormalForm::textsAsQt()
{
    QFETCH(QString, text);
    int named = 0;
    QCOMPARE(differences(codesOf(text), named), 0);
}

void TestNormalForm::randomRunsAsQt()
{
    // Starters that compose, and marks of several classes, shuffled into runs.
    const std::u32string pool = U"aeEoOuUIAcnsSzZ\u00E9\u00C5\u03B1\u03B9\u0399\u0391\u1100\u1161\u11A8\uAC00"
                                U"\u0300\u0301\u0302\u0303\u0308\u030A\u030C\u0323\u0327\u0328\u0345\u0313\u0314\u05B4"
                                U"\u093C\u0915\u0CC6\u0CC2\u0CD5\u0B47\u0B3E\u0B57";
    QRandomGenerator random(20251214);
    int named = 0, found = 0;
    for (int round = 0; round < 20000; ++round) {
        std::u32string text;
        const int length = 1 + int(random.bounded(8));
        for (int at = 0; at < length; ++at)
            text.push_back(pool[random.bounded(int(pool.size()))]);
        found += differences(text, named);
    }
    QCOMPARE(found, 0);
}

// A text's normal forms are those of its stretches joined, which is what marking a
// stretch of a spelling relies on.
void TestNormalForm::stretchesNormalizeApart()
{
    const std::u32string pool = U"ae\u00E9\u0301\u0323\u0308\u1100\u1161\u11A8\uAC00\u0CC6\u0CD5\u0CC2o\u0345";
    QRandomGenerator random(7);
    for (int round = 0; round < 5000; ++round) {
        std::u32string text;
        const int length = 1 + int(random.bounded(7));
        for (int at = 0; at < length; ++at)
            text.push_back(pool[random.bounded(int(pool.size()))]);
        std::u32string joined;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = at + 1;
            while (end < text.size() && !beginsStretch(text[end]))
                ++end;
            joined += composedForm(text.substr(at, end - at));
            at = end;
        }
        QCOMPARE(textOf(joined), textOf(composedForm(text)));
    }
}

QTEST_APPLESS_MAIN(TestNormalForm)
#include "tst_normalform.moc"
