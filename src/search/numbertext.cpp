/*
 * Turns doubles into UTF-16 text. NaN becomes "0", and infinities become a fixed largest-double
 * text. Values below 1e15 become plain digits if whole, or 15 significant digits otherwise. Larger
 * ones take scientific form through scientificText, which rounds the mantissa to 15 digits and
 * strips trailing zeros.
 */
#include "numbertext.h"
#include "textcoding.h"

#include <cmath>
#include <cstdio>

namespace {

std::string printed(const char *format, auto value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::u16string scientificText(long double mantissa, std::int64_t exponent)
{
    // Round to 15 significant digits first: 9.999999999999999 becomes 1E+(e+1).
    std::string digits = printed("%.14Lf", mantissa);
    // A mantissa just under 10 can round up to "10.00000000000000"; dividing by ten and raising
    // the exponent keeps one digit before the point.
    if (digits.starts_with("10")) {
        digits = printed("%.14Lf", mantissa / 10);
        ++exponent;
    }
    while (digits.ends_with('0'))
        digits.pop_back();
    if (digits.ends_with('.'))
        digits.pop_back();
    return utf16FromUtf8(digits + (exponent < 0 ? "E-" : "E+") + std::to_string(exponent < 0 ? -exponent : exponent));
}

std::u16string numberText(double value)
{
    if (std::isnan(value))
        return u"0";
    if (std::isinf(value))
        return value > 0 ? u"1.79769313486232E+308" : u"-1.79769313486232E+308";
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && value == std::trunc(value))
        return utf16FromUtf8(printed("%.0f", value));
    if (magnitude < 1e15)
        return utf16FromUtf8(printed("%.15g", value));
    // For 5.1e19, floor(log10) gives 19, so the mantissa passed on is about 5.1.
    const auto exponent = std::int64_t(std::floor(std::log10(magnitude)));
    const std::u16string mantissaText =
        scientificText((long double)magnitude / std::pow(10.0L, (long double)exponent), exponent);
    return value < 0 ? u"-" + mantissaText : mantissaText;
}
