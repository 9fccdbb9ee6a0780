#pragma once

#include <cstdint>
#include <string>

// How the program writes numbers: the statistics' figures and a count too large for 63
// bits.
//
//   numberText(6227020800.0);          // u"6227020800"
//   numberText(5.109094217170944e19);  // u"5.10909421717094E+19"
//   scientificText(2.82L, 456573);     // u"2.82E+456573"
//
// The rule by which numbers become text: plain decimal digits with no leading blank, no
// grouping and a minus sign only when negative. Whole numbers of 16 or more digits, and
// values no double can hold, are written in scientific form.
std::u16string numberText(double value);

// The scientific form used above: up to 15 significant digits, no trailing zeros.
std::u16string scientificText(long double mantissa, std::int64_t exponent);
