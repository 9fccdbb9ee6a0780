#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Upper-casing as the window does it (Qt's QString::toUpper), in standard C++: each code
// point by a table generated from Qt (src/search/uppercasetable.cpp, by
// tools/uppercasetable), one-to-many mappings such as U+00DF to "SS" included. A
// surrogate without its partner stays as it is before the first unit that changes and
// becomes U+FFFD after it, as in Qt. O(length log table).

struct UpperCaseEntry {
    char32_t from;
    unsigned char length; // units of `to`
    char16_t to[3];
};
extern const UpperCaseEntry upperCaseTable[];
extern const std::size_t upperCaseTableSize;

std::u16string upperCased(std::u16string_view text);
