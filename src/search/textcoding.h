#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Between the program's 16-bit units and UTF-8.

// Appends a code point as one unit, or as a surrogate pair past U+FFFF.
void appendCode(std::u16string &out, char32_t code);

// The UTF-8 of a code point, its first byte lowest; returns the length, 1 to 4.
int utf8Bytes(char32_t code, std::uint32_t &bytes);

// A surrogate pair is one character; a surrogate without its partner becomes U+FFFD.
// O(length).
std::string utf8FromUtf16(std::u16string_view units);

// Each byte that does not begin a well-formed sequence becomes U+FFFD. O(length).
std::u16string utf16FromUtf8(std::string_view bytes);
