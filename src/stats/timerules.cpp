#include "timerules.h"

#include "count.h"

#include <cmath>

namespace TimeRules {

double roundHalfEven(double value, int decimals)
{
    // nearbyint rounds half to even in the default rounding mode.
    if (decimals == 0)
        return std::nearbyint(value);
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

namespace {
constexpr double exactWholeNumbers = 9007199254740992.0;   // 2^53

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
        const double withinHour = std::fmod(q, 3600);   // exact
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
    return numberText(hours) + (minutes < 10 ? QLatin1String(":0") : QLatin1String(":")) + numberText(minutes)
        + (seconds < 10 ? QLatin1String(":0") : QLatin1String(":")) + numberText(seconds);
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
