/*
 * Reduces a number as typed to plain ASCII digits: plainDigits trims white space, keeps each digit
 * of any script by its value, checks the marks between digit groups and drops leading zeros;
 * typedNumber turns a nonempty result into an ExactCount. The zeros table must stay sorted
 * ascending for the binary search.
 */
#include "typednumber.h"

#include <algorithm>
#include <iterator>

namespace {

// The first digit (zero) of each run of ten decimal digits below U+10000.
constexpr char16_t zeros[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};

} // namespace

bool isWhiteSpace(char16_t unit)
{
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680
           || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F
           || unit == 0x3000;
}

namespace {

bool isGroupMark(char16_t unit)
{
    return unit == u',' || unit == u'.' || unit == u'\'' || unit == u'_' || unit == u' ' || unit == 0x00A0
           || unit == 0x202F || unit == 0x2009;
}

} // namespace

int decimalDigitValue(char16_t unit)
{
    // This finds the last run start not above the unit: '7' (0x37) lies 7 past 0x0030, so it is 7;
    // 'A' (0x41) lies 17 past it, so -1.
    const auto after = std::upper_bound(std::begin(zeros), std::end(zeros), unit);
    if (after == std::begin(zeros))
        return -1;
    const int value = int(unit) - int(*std::prev(after));
    return value < 10 ? value : -1;
}

std::u16string plainDigits(std::u16string_view typed)
{
    while (!typed.empty() && isWhiteSpace(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && isWhiteSpace(typed.back()))
        typed.remove_suffix(1);
    std::u16string digits;
    char16_t mark = 0;
    std::size_t groupLength = 0;
    bool grouped = false;
    for (const char16_t unit : typed) {
        if (const int value = decimalDigitValue(unit); value >= 0) {
            digits += char16_t(u'0' + value);
            ++groupLength;
            continue;
        }
        // A mark is refused when no digit comes before it ("1,,2"), when it is a second kind of
        // mark or ends a later group not of three ("1,000.000", "1,00,000"), or when the first
        // group has more than three digits ("1234,567").
        if (!isGroupMark(unit) || groupLength == 0 || (grouped && (unit != mark || groupLength != 3))
            || (!grouped && groupLength > 3))
            return {};
        grouped = true;
        mark = unit;
        groupLength = 0;
    }
    if (digits.empty() || (grouped && groupLength != 3))
        return {};
    // "007" keeps "7"; for "000" find gives npos, capped at 2, which leaves "0".
    const std::size_t zerosLeading = std::min(digits.find_first_not_of(u'0'), digits.size() - 1);
    return digits.substr(zerosLeading);
}

std::optional<ExactCount> typedNumber(std::u16string_view typed)
{
    const std::u16string digits = plainDigits(typed);
    if (digits.empty())
        return std::nullopt;
    return ExactCount(std::string(digits.begin(), digits.end()));
}
