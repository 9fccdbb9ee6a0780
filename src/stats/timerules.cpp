#include "timerules.h"

#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace TimeRules {

double roundHalfEven(double value, int decimals)
{
    // nearbyint rounds half to even in the default rounding mode.
    if (decimals <= 0 || !std::isfinite(value))
        return std::nearbyint(value);

    // A decimal half such as 0.575 (23 words in 40 s) has no exact double: scaled by
    // 100 it lands just off the half, on either side. So round the decimal that the
    // double stands for, its shortest round-trip form, digit by digit.
    char digits[400]; // the fixed form of any double fits
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return value;
    std::string text(digits, written.ptr);
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 <= std::size_t(decimals))
        return value; // already no more decimals than asked for

    const std::size_t firstDropped = point + 1 + std::size_t(decimals);
    const char dropped = text[firstDropped];
    const bool beyondHalf = text.find_first_not_of('0', firstDropped + 1) != std::string::npos;
    text.resize(firstDropped);
    const char lastKept = text.back();
    const bool up = dropped > '5' || (dropped == '5' && (beyondHalf || (lastKept - '0') % 2 == 1));
    if (up) {
        std::size_t i = text.size();
        for (;;) {
            if (i == 0 || text[i - 1] == '-') {
                text.insert(i, 1, '1');
                break;
            }
            --i;
            if (text[i] == '.')
                continue;
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
        }
    }
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

namespace {
constexpr double exactWholeNumbers = 9007199254740992.0; // 2^53

// One step of the carry rule: splits `lower` into whole `upper` units of 60 and a rest.
void carryStep(double &lower, double &upper)
{
    upper = roundHalfEven(lower / 60);
    if (60 * upper > lower)
        upper -= 1;
    lower -= 60 * upper;
}
} // namespace

Split carry(double q)
{
    Split split;
    if (q >= exactWholeNumbers) {
        const double withinHour = std::fmod(q, 3600); // exact
        split.minutes = std::floor(withinHour / 60);
        split.seconds = withinHour - 60 * split.minutes;
        split.hours = (q - withinHour) / 3600;
        return split;
    }
    split.seconds = q;
    if (split.seconds > 59) {
        carryStep(split.seconds, split.minutes);
        if (split.minutes > 59)
            carryStep(split.minutes, split.hours);
    }
    return split;
}

QString MakeTimeText(double hours, double minutes, double seconds)
{
    const auto text = [](double value) { return QString::fromStdU16String(numberText(value)); };
    return text(hours) + (minutes < 10 ? QLatin1String(":0") : QLatin1String(":")) + text(minutes)
           + (seconds < 10 ? QLatin1String(":0") : QLatin1String(":")) + text(seconds);
}

QString rateText(double rate, const QLocale &locale)
{
    QString text = QString::number(roundHalfEven(rate, 2), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace TimeRules
