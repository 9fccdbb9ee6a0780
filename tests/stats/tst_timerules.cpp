// The pure rules behind the statistics lines: half-to-even rounding, the carry rule that
// splits seconds into hours, minutes and seconds, the H:MM:SS text, and the rate text.

#include "timerules.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstdint>

using namespace TimeRules;

namespace {

// Whole-number reference for the carry rule: q seconds as h, m, s by integer division.
struct Fields {
    // Hours are 128-bit, so the reference splits any whole q below 2^128 exactly, far past what a
    // 64-bit count holds; minutes and seconds are each below 60 and fit any unsigned.
    unsigned __int128 hours;
    unsigned minutes;
    unsigned seconds;
};

// Truncating division gives the fields: q = 90061 yields 90061 / 3600 = 25 h, (90061 % 3600) / 60
// = 1 min and 90061 % 60 = 1 s, with hours never folded into days.
Fields wholeDivision(unsigned __int128 q) { return {q / 3600, unsigned(q % 3600 / 60), unsigned(q % 60)}; }

QString referenceTimeText(std::uint64_t q)
{
    // The same integer split is written as H:MM:SS with minutes and seconds zero-padded to two
    // digits; only q that fit 64 bits reach it.
    return QString::asprintf("%llu:%02u:%02u", static_cast<unsigned long long>(q / 3600), unsigned(q % 3600 / 60),
                             unsigned(q % 60));
}

// Reference for the rate: numdone / timePassed rounded to two decimals, half to even,
// in exact integer arithmetic; then the shortest form with a point.
QString referenceRateText(std::uint64_t numdone, std::uint64_t timePassed)
{
    // timePassed must be at least 1. The quotient in hundredths and its remainder decide the
    // rounding: for 1 in 8 s, 100 / 8 = 12 rest 4, and 2 × 4 equals 8, an exact tie, so the even
    // 12 stays; for 3 in 8 s, 37 rest 4 is a tie on an odd count and becomes 38.
    std::uint64_t hundredths = numdone * 100 / timePassed;
    const std::uint64_t rest = numdone * 100 % timePassed;
    if (2 * rest > timePassed || (2 * rest == timePassed && hundredths % 2 == 1))
        ++hundredths;
    // The whole part is written as is, then one decimal digit, and a second only when it is
    // nonzero, so 40320 hundredths gives "403.2", 2 gives "0.02" and 500000 gives "5000" with no
    // point.
    QString text = QString::number(hundredths / 100);
    const std::uint64_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return text;
}

// NaN fails the equality and isfinite excludes the infinities, so only finite whole values pass.
bool isWholeNumber(double value) { return std::isfinite(value) && value == std::trunc(value); }

// A time text as the window shows it: whole hours (plain, or scientific when huge),
// then two-digit minutes and seconds in 0..59.
const QRegularExpression timeTextPattern(QStringLiteral("^(\\d+|\\d(\\.\\d+)?E\\+\\d+):[0-5]\\d:[0-5]\\d$"));

} // namespace

// Checks the pure time and rate rules against integer references, both through table rows for
// named cases and through exhaustive loops over small ranges.
class TimeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();

    void carryAndTimeText_data();
    void carryAndTimeText();
    void carryMatchesWholeDivisionForEverySecondOfTwoDays();
    void carryOfLargeValues_data();
    void carryOfLargeValues();

    void timeTextPadsMinutesAndSeconds_data();
    void timeTextPadsMinutesAndSeconds();

    void rateText_data();
    void rateText();
    void rateTextMatchesExactRounding();
    void rateTextUsesTheLocalesSeparatorWithoutGrouping_data();
    void rateTextUsesTheLocalesSeparatorWithoutGrouping();
};

void TimeRulesTest::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.5 to even 0") << 0.5 << 0 << 0.0;
    QTest::newRow("1.5 to even 2") << 1.5 << 0 << 2.0;
    QTest::newRow("2.5 to even 2") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5 to even 4") << 3.5 << 0 << 4.0;
    QTest::newRow("2.51 up to 3") << 2.51 << 0 << 3.0;
    QTest::newRow("2.49 down to 2") << 2.49 << 0 << 2.0;
    // 0.49999999999999994 + 0.5 rounds to exactly 1.0 in double arithmetic, so a rounding that
    // adds one half and floors would give 1 here.
    QTest::newRow("largest double below one half stays 0") << 0.49999999999999994 << 0 << 0.0;
    // Above 2^52 doubles are spaced one apart, so this value is already whole and must come back
    // unchanged.
    QTest::newRow("2^52 + 1 is already whole") << 4503599627370497.0 << 0 << 4503599627370497.0;
    // With two decimals the tie sits on the third digit; 0.125, 0.375 and 0.625 are exact in
    // binary, so these rows are true ties and go to the even 0.12, 0.38 and 0.62.
    QTest::newRow("0.125 to even 0.12") << 0.125 << 2 << 0.12;
    QTest::newRow("0.375 to even 0.38") << 0.375 << 2 << 0.38;
    QTest::newRow("0.625 to even 0.62") << 0.625 << 2 << 0.62;
    QTest::newRow("333.333 to 333.33") << 1000.0 / 3 << 2 << 333.33;
    QTest::newRow("0.666 to 0.67") << 2.0 / 3 << 2 << 0.67;
    QTest::newRow("whole value kept at two decimals") << 5000.0 << 2 << 5000.0;
    // 0.575 is stored just below the tie, and 1.225 and 0.025 just above it, yet each expected
    // result is the decimal tie rounded to even, so rounding the exact binary value would fail
    // these three rows.
    QTest::newRow("0.575, stored a hair below, to even 0.58") << 0.575 << 2 << 0.58;
    QTest::newRow("1.225, stored a hair above, to even 1.22") << 1.225 << 2 << 1.22;
    QTest::newRow("0.025, stored a hair above, to even 0.02") << 0.025 << 2 << 0.02;
    QTest::newRow("9.995 carries through the point to 10") << 9.995 << 2 << 10.0;
    QTest::newRow("0.996 carries to 1") << 0.996 << 2 << 1.0;
    // 0.0051 and 0.0049 sit just either side of half a hundredth, so they round by distance and
    // the tie rule plays no part.
    QTest::newRow("0.0051 just over a half up to 0.01") << 0.0051 << 2 << 0.01;
    QTest::newRow("0.0049 just under a half down to 0") << 0.0049 << 2 << 0.0;
    // With one decimal, 0.25 is exact in binary, a true tie, and goes to the even 2 tenths.
    QTest::newRow("one decimal: 0.25 to even 0.2") << 0.25 << 1 << 0.2;
}

void TimeRulesTest::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(TimeRules::roundHalfEven(value, decimals), expected);
}

void TimeRulesTest::carryAndTimeText_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 s") << 0.0 << 0.0 << 0.0 << 0.0 << "0:00:00";
    QTest::newRow("59 s stays in the seconds") << 59.0 << 0.0 << 0.0 << 59.0 << "0:00:59";
    QTest::newRow("60 s is one minute") << 60.0 << 0.0 << 1.0 << 0.0 << "0:01:00";
    QTest::newRow("75 s") << 75.0 << 0.0 << 1.0 << 15.0 << "0:01:15";
    // Quotients at or near a half, such as 90 / 60 = 1.5 or 119 / 60 ≈ 1.98, check that the split
    // keeps the truncated minute: 90 s is 1 min 30 s, never 2 min.
    QTest::newRow("90 s: 1.5 min rounds up to 2, corrected to 1") << 90.0 << 0.0 << 1.0 << 30.0 << "0:01:30";
    QTest::newRow("150 s: 2.5 min rounds to even 2") << 150.0 << 0.0 << 2.0 << 30.0 << "0:02:30";
    QTest::newRow("119 s: 1.98 min rounds up, corrected") << 119.0 << 0.0 << 1.0 << 59.0 << "0:01:59";
    QTest::newRow("3599 s is the last second before an hour") << 3599.0 << 0.0 << 59.0 << 59.0 << "0:59:59";
    QTest::newRow("3600 s is one hour") << 3600.0 << 1.0 << 0.0 << 0.0 << "1:00:00";
    QTest::newRow("3660 s") << 3660.0 << 1.0 << 1.0 << 0.0 << "1:01:00";
    QTest::newRow("5400 s: 1.5 h rounds up, corrected") << 5400.0 << 1.0 << 30.0 << 0.0 << "1:30:00";
    QTest::newRow("9000 s: 2.5 h rounds to even 2") << 9000.0 << 2.0 << 30.0 << 0.0 << "2:30:00";
    QTest::newRow("40319 s") << 40319.0 << 11.0 << 11.0 << 59.0 << "11:11:59";
    // 90061 = 25 × 3600 + 61, so the hours run past 24 as plain hours.
    QTest::newRow("90061 s: hours are not split into days") << 90061.0 << 25.0 << 1.0 << 1.0 << "25:01:01";
}

void TimeRulesTest::carryAndTimeText()
{
    QFETCH(double, q);
    QFETCH(double, hours);
    QFETCH(double, minutes);
    QFETCH(double, seconds);
    QFETCH(QString, text);

    const Split split = carry(q);
    QCOMPARE(split.hours, hours);
    QCOMPARE(split.minutes, minutes);
    QCOMPARE(split.seconds, seconds);
    QCOMPARE(MakeTimeText(split.hours, split.minutes, split.seconds), text);
}

void TimeRulesTest::carryMatchesWholeDivisionForEverySecondOfTwoDays()
{
    // Every q from 0 to 172801 is exact as a double; the loop stops at the first second whose
    // split or text differs from integer division and reports that second's fields.
    for (std::uint64_t q = 0; q <= 2 * 86400 + 1; ++q) {
        const Split split = carry(double(q));
        const Fields expected = wholeDivision(q);
        if (split.hours != double(expected.hours) || split.minutes != expected.minutes
            || split.seconds != expected.seconds) {
            QFAIL(qPrintable(QStringLiteral("%1 s split as %2 h %3 min %4 s")
                                 .arg(q)
                                 .arg(split.hours)
                                 .arg(split.minutes)
                                 .arg(split.seconds)));
        }
        // The text is checked too, so the padding and the hours field are covered for every second
        // of the two days.
        const QString text = MakeTimeText(split.hours, split.minutes, split.seconds);
        if (text != referenceTimeText(q))
            QFAIL(qPrintable(QStringLiteral("%1 s written as %2").arg(q).arg(text)));
    }
}

void TimeRulesTest::carryOfLargeValues_data()
{
    // Estimates of words of 18 to 170 characters reach far beyond 2^53 seconds.
    QTest::addColumn<double>("q");
    QTest::addColumn<bool>("exactReference"); // whether q fits the 128-bit reference

    // From 2^53 doubles stop counting every integer; each row is still a whole double, so casting
    // it to 128 bits gives its exact value.
    const double twoTo53 = 9007199254740992.0;
    QTest::newRow("2^53 - 1, the last exactly counted second") << twoTo53 - 1 << true;
    QTest::newRow("2^53") << twoTo53 << true;
    QTest::newRow("2^53 + 2") << twoTo53 + 2 << true;
    QTest::newRow("2^56 + 8") << std::ldexp(1.0, 56) + 8 << true;
    QTest::newRow("2^60") << std::ldexp(1.0, 60) << true;
    QTest::newRow("2^62 + 2^40") << std::ldexp(1.0, 62) + std::ldexp(1.0, 40) << true;
    QTest::newRow("19! seconds") << 121645100408832000.0 << true;
    QTest::newRow("20! seconds") << 2432902008176640000.0 << true;
    QTest::newRow("2^64") << std::ldexp(1.0, 64) << true;
    QTest::newRow("30! seconds") << 265252859812191058636308480000000.0 << true;
    // This is the largest double below 2^127 and is still exact in 128 bits; the last two rows
    // exceed 2^128 and have no exact reference.
    QTest::newRow("2^127 - 2^74") << std::ldexp(1.0, 127) - std::ldexp(1.0, 74) << true;
    QTest::newRow("1e200") << 1e200 << false;
    QTest::newRow("largest double") << DBL_MAX << false;
}

void TimeRulesTest::carryOfLargeValues()
{
    QFETCH(double, q);
    QFETCH(bool, exactReference);

    const Split split = carry(q);
    // Any q must give whole, non-negative hours, with minutes and seconds in 0..59; a failure
    // prints up to 20 significant digits of the offending field.
    QVERIFY2(isWholeNumber(split.hours) && split.hours >= 0, qPrintable(QString::number(split.hours, 'g', 20)));
    QVERIFY2(isWholeNumber(split.minutes) && split.minutes >= 0 && split.minutes <= 59,
             qPrintable(QString::number(split.minutes, 'g', 20)));
    QVERIFY2(isWholeNumber(split.seconds) && split.seconds >= 0 && split.seconds <= 59,
             qPrintable(QString::number(split.seconds, 'g', 20)));

    if (exactReference) {
        // For q within 128 bits, minutes and seconds must match integer division exactly, while
        // hours beyond 2^53 can only match as the double nearest the true count.
        const Fields expected = wholeDivision(static_cast<unsigned __int128>(q));
        QCOMPARE(split.minutes, double(expected.minutes));
        QCOMPARE(split.seconds, double(expected.seconds));
        QCOMPARE(split.hours, double(expected.hours)); // the nearest double to the whole hours
    } else {
        // Without a reference the hours must still account for q to a relative error of 1e-15.
        QVERIFY(std::fabs(split.hours * 3600 - q) <= q * 1e-15);
    }

    const QString text = MakeTimeText(split.hours, split.minutes, split.seconds);
    // The pattern accepts whole hours in plain digits, or as one digit with an optional fraction
    // and an E+ exponent, followed by two fields in 00..59.
    QVERIFY2(timeTextPattern.match(text).hasMatch(), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1Char('-')), qPrintable(text));
    // Below 1e15 hours the text must show plain digits: 2^60 s gives about 3.2e14 h and is checked
    // here, while 2^64 s gives about 5.1e15 h and may take the scientific form the pattern allows.
    if (split.hours < 1e15)
        QCOMPARE(text.section(QLatin1Char(':'), 0, 0), QString::number(split.hours, 'f', 0));
}

void TimeRulesTest::timeTextPadsMinutesAndSeconds_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << "0:00:00";
    QTest::newRow("9 and 9 padded") << 0.0 << 9.0 << 9.0 << "0:09:09";
    QTest::newRow("10 and 10 not padded") << 0.0 << 10.0 << 10.0 << "0:10:10";
    QTest::newRow("hours are never padded") << 7.0 << 5.0 << 0.0 << "7:05:00";
    // 123456789 hours still print in plain digits, not in scientific form.
    QTest::newRow("many hours in plain digits") << 123456789.0 << 59.0 << 1.0 << "123456789:59:01";
}

void TimeRulesTest::timeTextPadsMinutesAndSeconds()
{
    QFETCH(double, hours);
    QFETCH(double, minutes);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(MakeTimeText(hours, minutes, seconds), text);
}

void TimeRulesTest::rateText_data()
{
    QTest::addColumn<qulonglong>("numdone");
    QTest::addColumn<qulonglong>("timePassed");
    QTest::addColumn<QString>("text");

    QTest::newRow("1 in 8 s: 0.125 to even 0.12") << 1ull << 8ull << "0.12";
    QTest::newRow("5 in 2 s: one decimal kept") << 5ull << 2ull << "2.5";
    QTest::newRow("1000 in 3 s: two decimals") << 1000ull << 3ull << "333.33";
    QTest::newRow("1 in 59 s: a zero before the point") << 1ull << 59ull << "0.02";
    QTest::newRow("1 in 3599 s: rounds to plain 0") << 1ull << 3599ull << "0";
    QTest::newRow("5000 in 1 s: whole, no point") << 5000ull << 1ull << "5000";
    QTest::newRow("10 in 1 s: zeros before the point stay") << 10ull << 1ull << "10";
    QTest::newRow("2001 in 2 s: 1000.5") << 2001ull << 2ull << "1000.5";
    QTest::newRow("3 in 8 s: 0.375 to even 0.38") << 3ull << 8ull << "0.38";
    QTest::newRow("5 in 8 s: 0.625 to even 0.62") << 5ull << 8ull << "0.62";
    QTest::newRow("1 in 40 s: 0.025 to even 0.02") << 1ull << 40ull << "0.02";
    // 300 / 40 = 7 rest 20, an exact tie on an odd count, so it becomes 8 hundredths.
    QTest::newRow("3 in 40 s: 0.075 to even 0.08") << 3ull << 40ull << "0.08";
    QTest::newRow("2 in 7 s: 0.2857 up to 0.29") << 2ull << 7ull << "0.29";
    QTest::newRow("23 in 40 s: 0.575 to even 0.58") << 23ull << 40ull << "0.58";
    QTest::newRow("49 in 40 s: 1.225 to even 1.22") << 49ull << 40ull << "1.22";
    // 199900 / 200 = 999 rest 100, a tie on an odd count, giving 1000 hundredths, which is written
    // as plain "10".
    QTest::newRow("1999 in 200 s: 9.995 up to 10") << 1999ull << 200ull << "10";
    QTest::newRow("399 in 400 s: 0.9975 up to 1") << 399ull << 400ull << "1";
    QTest::newRow("40320 in 100 s: trailing zero dropped") << 40320ull << 100ull << "403.2";
}

void TimeRulesTest::rateText()
{
    QFETCH(qulonglong, numdone);
    QFETCH(qulonglong, timePassed);
    QFETCH(QString, text);
    // The row is first checked against the integer reference; then rateText must give the same
    // text from the raw quotient and from one already rounded to two decimals, so rounding twice
    // changes nothing.
    QCOMPARE(referenceRateText(numdone, timePassed), text); // the row agrees with exact integer rounding
    QCOMPARE(TimeRules::rateText(double(numdone) / double(timePassed), QLocale::c()), text);
    QCOMPARE(TimeRules::rateText(roundHalfEven(double(numdone) / double(timePassed), 2), QLocale::c()), text);
}

void TimeRulesTest::rateTextMatchesExactRounding()
{
    const QLocale c = QLocale::c();
    // This covers 400 × 2000 = 800000 pairs; numdone × 100 stays at most 200000, so the integer
    // reference is exact for every pair.
    for (std::uint64_t timePassed = 1; timePassed <= 400; ++timePassed) {
        for (std::uint64_t numdone = 1; numdone <= 2000; ++numdone) {
            const QString text = TimeRules::rateText(roundHalfEven(double(numdone) / double(timePassed), 2), c);
            const QString expected = referenceRateText(numdone, timePassed);
            if (text != expected) {
                QFAIL(qPrintable(
                    QStringLiteral("%1 in %2 s gave %3, not %4").arg(numdone).arg(timePassed).arg(text, expected)));
            }
        }
    }
}

void TimeRulesTest::rateTextUsesTheLocalesSeparatorWithoutGrouping_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");

    QTest::newRow("German comma") << "de_DE" << 2.5 << "2,5";
    QTest::newRow("German two decimals") << "de_DE" << 1000.0 / 3 << "333,33";
    QTest::newRow("German below one") << "de_DE" << 0.125 << "0,12";
    QTest::newRow("German whole 5000 not grouped") << "de_DE" << 5000.0 << "5000";
    // No grouping separator appears, even though the locale groups thousands.
    QTest::newRow("German 1234567.5 not grouped") << "de_DE" << 1234567.5 << "1234567,5";
    QTest::newRow("French comma") << "fr_FR" << 1234.25 << "1234,25";
    QTest::newRow("English point, not grouped") << "en_US" << 1234567.5 << "1234567.5";
    QTest::newRow("C point") << "C" << 333.33 << "333.33";
}

void TimeRulesTest::rateTextUsesTheLocalesSeparatorWithoutGrouping()
{
    QFETCH(QString, localeName);
    QFETCH(double, rate);
    QFETCH(QString, text);
    const QLocale locale(localeName);
    // An unknown name yields a locale with another name, so the test fails here instead of quietly
    // checking the C separators.
    QCOMPARE(locale.name(), localeName); // the locale exists
    QCOMPARE(TimeRules::rateText(rate, locale), text);
}

// The slots run under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TimeRulesTest)
#include "tst_timerules.moc"
