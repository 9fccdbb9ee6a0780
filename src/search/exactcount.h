#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <string>

// A whole number of any size, exact: the count of a list's lines, of the lines matching
// a pattern, or a line's rank, however long the word. Boost.Multiprecision's cpp_int is
// header-only and portable (any conforming compiler, mingw-w64 included); it costs a
// heap allocation only past a few machine words, so counts of short words stay cheap.
using ExactCount = boost::multiprecision::cpp_int;

// Plain decimal digits, no grouping, a minus sign only when negative. O(d^2) for d digits.
inline std::u16string decimalText(const ExactCount &value)
{
    const std::string digits = value.str();
    return std::u16string(digits.begin(), digits.end());
}
