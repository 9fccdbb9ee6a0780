#pragma once

#include "exactcount.h"

#include <optional>
#include <string_view>

// A whole number as people type it: decimal digits (any script's, e.g. "٣"), white
// space around it allowed, and digit grouping: groups of three digits after a first group of
// one to three, all joined by one kind of mark, a comma, a full stop, an apostrophe, an
// underscore or a space (also the no-break and thin spaces).
//
//     typedNumber(u"3,000,000,001")  // 3000000001
//     typedNumber(u" 42 ")           // 42
//     typedNumber(u"1,00")           // nullopt: a group of two
//
// The one rule for the window's Go to box and lettrune-list's --from and --lines.
// Pure; O(typed length) plus the number's conversion.

// Whether a unit is white space (Unicode White_Space, below U+10000): what may stand
// around a number.
bool isWhiteSpace(char16_t unit);

// The value of a decimal digit of any script (Unicode category Nd, below U+10000), or -1.
int decimalDigitValue(char16_t unit);

// The digits of a typed number, grouping removed and leading zeros dropped ("0" for
// zero, ASCII digits); empty when the text is not a number.
std::u16string plainDigits(std::u16string_view typed);

// The number typed, or nullopt when the text is not a number.
std::optional<ExactCount> typedNumber(std::u16string_view typed);
