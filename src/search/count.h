#pragma once

#include "exactcount.h"

#include <cstdint>
#include <string>

// A whole number of candidates. Exact while it fits in a signed 64-bit integer (every
// factorial up to 20!); beyond that kept as a mantissa and a decimal exponent, so that
// no word is too long to count: 100000! is about 2.82E+456573.
class Count {
public:
    Count() = default;
    static Count exact(std::int64_t value);
    // A non-negative value: exact while it fits in 63 bits, in the wide form beyond (its
    // mantissa the nearest long double to the value, scaled by tens). O(words + digits).
    static Count fromExact(const ExactCount &value);

    bool isExact() const { return m_exact; }
    std::int64_t exactValue() const { return m_value; }

    // The value as a double: rounded when large, +infinity beyond the double range.
    double toDouble() const;
    // log10 of a positive value.
    double log10() const;

    Count &operator*=(std::int64_t factor);

    // Plain decimal digits when exact; otherwise 15 significant digits in the form
    // 5.10909421717094E+19.
    std::u16string text() const;

private:
    bool m_exact = true;
    std::int64_t m_value = 0;
    long double m_mantissa = 0; // in [1, 10) when not exact; 64 bits keep 15 digits right over 10^5 factors
    std::int64_t m_exponent = 0;
};

// n!, formed by multiplying a running product, which starts at 1, by 1, 2, ..., n in
// turn; -1 when n is less than 1. O(n).
Count FindFactorial(std::int32_t OriginalNumber);
