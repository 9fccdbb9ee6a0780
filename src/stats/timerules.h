#pragma once

#include <QLocale>
#include <QString>

// The pure rules of the statistics lines.
namespace TimeRules {

// Rounds half to even to the given number of decimals: 2.5 -> 2, 0.125 -> 0.12. With
// decimals, a half is judged on the decimal the double stands for, so 0.575 (whose double
// is a hair below it) still rounds to 0.58, and 1.225 (a hair above) to 1.22.
double roundHalfEven(double value, int decimals = 0);

struct Split {
    double hours = 0;
    double minutes = 0; // 0..59
    double seconds = 0; // 0..59
};

// The carry rule: whole seconds q >= 0 into hours, minutes and seconds, with no days
// (90061 s is 25 h 1 min 1 s). Minutes and seconds come from m = round(s / 60), less one
// if 60m > s, and the same again for hours; that is exact for q below 2^53, and above
// it the same fields are taken from the exact remainder of q by 3600.
Split carry(double q);

// "H:MM:SS": hours unpadded, minutes and seconds with a leading zero below 10.
QString MakeTimeText(double hours, double minutes, double seconds);

// The rate with the decimals it has after rounding to two (at most two, no trailing
// zeros, a zero before the separator below 1), using the locale's decimal separator and
// no grouping: "0.12", "2.5", "333.33", "5000".
QString rateText(double rate, const QLocale &locale = QLocale::system());

} // namespace TimeRules
