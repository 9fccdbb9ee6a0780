#include "count.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Digits and signs are ASCII: each byte becomes one unit.
std::u16string widened(const std::string &text) { return std::u16string(text.begin(), text.end()); }

std::string printed(const char *format, auto value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

Count Count::exact(std::int64_t value)
{
    Count count;
    count.m_value = value;
    return count;
}

Count Count::fromExact(const ExactCount &value)
{
    if (value <= INT64_MAX)
        return exact(value.convert_to<std::int64_t>());
    Count count;
    count.m_exact = false;
    count.m_mantissa = nearestFloat<long double>(value);
    if (std::isinf(count.m_mantissa)) {
        // Beyond a long double: divide by a power of ten first, to some 30 digits.
        const auto tens = std::int64_t(double(boost::multiprecision::msb(value)) * 0.30102999566398) - 30;
        count.m_mantissa = nearestFloat<long double>(value / boost::multiprecision::pow(ExactCount(10), unsigned(tens)));
        count.m_exponent = tens;
    }
    while (count.m_mantissa >= 10.0L) {
        count.m_mantissa /= 10.0L;
        ++count.m_exponent;
    }
    return count;
}

double Count::toDouble() const
{
    if (m_exact)
        return double(m_value);
    if (m_exponent > std::numeric_limits<double>::max_exponent10)
        return std::numeric_limits<double>::infinity();
    return double(m_mantissa * std::pow(10.0L, (long double)m_exponent));
}

double Count::log10() const
{
    return m_exact ? std::log10(double(m_value)) : double(std::log10(m_mantissa)) + double(m_exponent);
}

Count &Count::operator*=(std::int64_t factor)
{
    if (m_exact) {
        const ExactCount product = ExactCount(m_value) * factor;
        if (product >= INT64_MIN && product <= INT64_MAX) {
            m_value = product.convert_to<std::int64_t>();
            return *this;
        }
        m_exact = false;
        m_mantissa = (long double)m_value;
        m_exponent = 0;
    }
    m_mantissa *= (long double)factor;
    while (m_mantissa >= 10.0L) {
        m_mantissa /= 10.0L;
        ++m_exponent;
    }
    return *this;
}

std::u16string Count::text() const
{
    return m_exact ? widened(std::to_string(m_value)) : scientificText(m_mantissa, m_exponent);
}

Count FindFactorial(std::int32_t OriginalNumber)
{
    if (OriginalNumber < 1)
        return Count::exact(-1);
    Count product = Count::exact(1);
    for (std::int32_t factor = 1; factor <= OriginalNumber; ++factor)
        product *= factor;
    return product;
}

std::u16string scientificText(long double mantissa, std::int64_t exponent)
{
    // Round to 15 significant digits first: 9.999999999999999 becomes 1E+(e+1).
    std::string digits = printed("%.14Lf", mantissa);
    if (digits.starts_with("10")) {
        digits = printed("%.14Lf", mantissa / 10);
        ++exponent;
    }
    while (digits.ends_with('0'))
        digits.pop_back();
    if (digits.ends_with('.'))
        digits.pop_back();
    return widened(digits + (exponent < 0 ? "E-" : "E+") + std::to_string(exponent < 0 ? -exponent : exponent));
}

std::u16string numberText(double value)
{
    if (std::isnan(value))
        return u"0";
    if (std::isinf(value))
        return value > 0 ? u"1.79769313486232E+308" : u"-1.79769313486232E+308";
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && value == std::trunc(value))
        return widened(printed("%.0f", value));
    if (magnitude < 1e15)
        return widened(printed("%.15g", value));
    const auto exponent = std::int64_t(std::floor(std::log10(magnitude)));
    const std::u16string mantissaText = scientificText((long double)magnitude / std::pow(10.0L, (long double)exponent), exponent);
    return value < 0 ? u"-" + mantissaText : mantissaText;
}
