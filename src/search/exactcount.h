#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A whole number of any size, exact: the count of a list's lines, of the lines matching
// a pattern, or a line's rank, however long the word. Boost.Multiprecision's cpp_int is
// header-only and portable (any conforming compiler, mingw-w64 included); it costs a
// heap allocation only past a few machine words, so counts of short words stay cheap.
using ExactCount = boost::multiprecision::cpp_int;

// Plain decimal digits of a non-negative count, no grouping: decimalDigits(ExactCount(42))
// is "42". O(d^2) for d digits. (Not cpp_int's str(), over which GCC 12 warns falsely.)
inline std::string decimalDigits(ExactCount value)
{
    std::string out;
    do {
        out += char('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return std::string(out.rbegin(), out.rend());
}

// The same digits as 16-bit text, for the window.
inline std::u16string decimalText(const ExactCount &value)
{
    const std::string digits = decimalDigits(value);
    return std::u16string(digits.begin(), digits.end());
}

// A non-negative count in 64 bits, the largest value standing for every count beyond.
inline std::uint64_t saturated(const ExactCount &value)
{
    return value > std::numeric_limits<std::uint64_t>::max() ? UINT64_MAX : value.convert_to<std::uint64_t>();
}

// a * b / c rounded down (or up), exact, for c > 0 and a quotient below 2^64: the
// product of up to 128 bits is held in Boost's fixed-width integer, not a compiler's
// built-in, so it builds anywhere. O(1).
enum class Rounding { Down, Up };
inline std::uint64_t productQuotient(std::uint64_t a, std::uint64_t b, std::uint64_t c,
                                     Rounding rounding = Rounding::Down)
{
    using Wide = boost::multiprecision::uint128_t;
    const Wide product = Wide(a) * b;
    return static_cast<std::uint64_t>((rounding == Rounding::Up ? product + (c - 1) : product) / c);
}

// The floating-point value nearest a non-negative count (ties to even), as a conversion
// from a built-in integer gives it; +infinity beyond the type's range. O(words).
template<class Float>
Float nearestFloat(const ExactCount &value)
{
    constexpr int digits = std::numeric_limits<Float>::digits;
    if (value <= std::numeric_limits<std::uint64_t>::max())
        return Float(value.convert_to<std::uint64_t>());
    const int bits = int(boost::multiprecision::msb(value)) + 1;
    const int dropped = bits - digits;
    if (dropped <= 0)
        return value.convert_to<Float>(); // exact: the type holds every bit
    ExactCount kept = value >> dropped;
    int exponent = dropped;
    const bool half = boost::multiprecision::bit_test(value, unsigned(dropped - 1));
    const bool rest = dropped > 1 && boost::multiprecision::lsb(value) < unsigned(dropped - 1);
    if (half && (rest || boost::multiprecision::bit_test(kept, 0))) {
        ++kept;
        if (boost::multiprecision::msb(kept) >= unsigned(digits)) { // rounded up to a power of two
            kept >>= 1;
            ++exponent;
        }
    }
    return std::ldexp(Float(kept.convert_to<std::uint64_t>()), exponent);
}

// i! for i = 0..n, exact. O(n) multiplications.
inline std::vector<ExactCount> factorials(int n)
{
    std::vector<ExactCount> table(std::size_t(n) + 1, 1);
    for (int i = 2; i <= n; ++i)
        table[std::size_t(i)] = table[std::size_t(i) - 1] * i;
    return table;
}
