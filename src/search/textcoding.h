#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Between the program's 16-bit units, its characters and UTF-8.
//
// A character is what a word is made of: a well-formed surrogate pair is one character,
// its code point past U+FFFF; any other unit, a surrogate without its partner included,
// is a character of its own, its value. So a character takes 1 or 2 units.
// Example: u"\U0001F600ab" holds the characters U+1F600, 'a', 'b'.

// The character at units[at] (at < units.size()); moves `at` past it. O(1).
inline char32_t nextCharacter(std::u16string_view units, std::size_t &at)
{
    const char32_t unit = units[at++];
    if (unit >= 0xD800 && unit < 0xDC00 && at < units.size() && units[at] >= 0xDC00 && units[at] < 0xE000)
        return 0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[at++]) - 0xDC00);
    return unit;
}

// The characters of a text, in order. O(length).
std::u32string charactersOf(std::u16string_view units);

// How many characters a text holds. O(length), nothing allocated.
inline int characterCount(std::u16string_view units)
{
    int count = 0;
    for (std::size_t at = 0; at < units.size(); ++count)
        nextCharacter(units, at);
    return count;
}

// The units a character takes: 2 past U+FFFF, else 1.
inline int unitsOf(char32_t character) { return character > 0xFFFF ? 2 : 1; }

// The code point UTF-8 holds for a character: U+FFFD for a surrogate without its partner.
inline char32_t utf8Code(char32_t character)
{
    return character >= 0xD800 && character < 0xE000 ? U'\uFFFD' : character;
}

// Appends a code point (or a character) as one unit, or as a surrogate pair past U+FFFF.
void appendCode(std::u16string &out, char32_t code);

// The UTF-8 of a code point, its first byte lowest; returns the length, 1 to 4.
int utf8Bytes(char32_t code, std::uint32_t &bytes);

// A surrogate pair is one character; a surrogate without its partner becomes U+FFFD.
// O(length).
std::string utf8FromUtf16(std::u16string_view units);

// The code point of the UTF-8 sequence at bytes[at] (at < bytes.size()); moves `at` past
// it. A byte that begins no well-formed sequence is U+FFFD, and one byte long. O(1).
char32_t nextUtf8Character(std::string_view bytes, std::size_t &at);

// Each byte that does not begin a well-formed sequence becomes U+FFFD. O(length).
std::u16string utf16FromUtf8(std::string_view bytes);

// Whether every byte belongs to a well-formed sequence (no overlong forms, no surrogates,
// nothing past U+10FFFF), so that utf16FromUtf8 replaces nothing. O(length).
bool isUtf8(std::string_view bytes);
