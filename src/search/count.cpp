/*
 * Keeps a count exact in 64 bits until a conversion or product would overflow, then switches once
 * to a long double mantissa with a decimal exponent. Every wide-form step renormalises the
 * mantissa into [1, 10) by dividing by ten.
 */
#include "count.h"

#include "numbertext.h"
#include "textcoding.h"

#include <cmath>
#include <limits>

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
        count.m_mantissa =
            nearestFloat<long double>(value / boost::multiprecision::pow(ExactCount(10), unsigned(tens)));
        count.m_exponent = tens;
    }
    // The value exceeds INT64_MAX here, so the mantissa starts at 1 or more and only needs
    // dividing down.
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
        // Example: 20! is 2432902008176640000, exact; times 21 it passes INT64_MAX, so the
        // mantissa becomes 5.10909421717094... with exponent 19.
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
    return m_exact ? utf16FromUtf8(std::to_string(m_value)) : scientificText(m_mantissa, m_exponent);
}

Count FindFactorial(std::int32_t OriginalNumber)
{
    // An n below 1 returns -1 without entering the loop.
    if (OriginalNumber < 1)
        return Count::exact(-1);
    Count product = Count::exact(1);
    for (std::int32_t factor = 1; factor <= OriginalNumber; ++factor)
        product *= factor;
    return product;
}
