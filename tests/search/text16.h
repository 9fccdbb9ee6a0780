#pragma once

#include "textcoding.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Text in 16-bit units for the engine's tests and fuzzer: made from plain ASCII, and
// written out for messages.

inline std::u16string u16(const std::string &ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// For messages: the units below 0x80 as they are, others as \uXXXX.
inline std::string printable(const std::u16string &text)
{
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(unit));
            out += escape;
        }
    }
    return out;
}

// The text of a setting of the word's characters (elements 1..n of `setting`, the word's
// character positions; a surrogate pair is one character), in units.
inline std::u16string settingText(const std::u16string &word, const std::vector<std::int32_t> &setting)
{
    const std::u32string characters = charactersOf(word);
    std::u16string text;
    for (std::size_t place = 1; place < setting.size(); ++place)
        appendCode(text, characters[std::size_t(setting[place]) - 1]);
    return text;
}
