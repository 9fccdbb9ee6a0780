/*
 * Converts text between 16-bit units and UTF-8. Units are read a character at a time and encoded
 * through utf8Code and utf8Bytes. UTF-8 is checked by sequenceAt: when decoding, each failure
 * becomes U+FFFD one byte at a time, while isUtf8 just reports it.
 */
#include "textcoding.h"

void appendCode(std::u16string &out, char32_t code)
{
    if (code < 0x10000) {
        out += char16_t(code);
    } else {
        // Example: U+1F600 leaves 0xF600, whose top ten bits 0x3D give 0xD83D and whose low ten
        // bits 0x200 give 0xDE00.
        out += char16_t(0xD800 + ((code - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

std::u32string charactersOf(std::u16string_view units)
{
    std::u32string characters;
    characters.reserve(units.size());
    for (std::size_t at = 0; at < units.size();)
        characters += nextCharacter(units, at);
    return characters;
}

int utf8Bytes(char32_t code, std::uint32_t &bytes)
{
    if (code < 0x80) {
        bytes = code;
        return 1;
    }
    if (code < 0x800) {
        // Example: U+00E9 gives lead 0xC3 and continuation 0xA9, so bytes is 0xA9C3, with the
        // first byte lowest.
        bytes = (0xC0 | (code >> 6)) | (0x80 | (code & 0x3F)) << 8;
        return 2;
    }
    if (code < 0x10000) {
        bytes = (0xE0 | (code >> 12)) | (0x80 | ((code >> 6) & 0x3F)) << 8 | (0x80 | (code & 0x3F)) << 16;
        return 3;
    }
    bytes = (0xF0 | (code >> 18)) | (0x80 | ((code >> 12) & 0x3F)) << 8 | (0x80 | ((code >> 6) & 0x3F)) << 16
            | (0x80 | (code & 0x3F)) << 24;
    return 4;
}

std::string utf8FromUtf16(std::u16string_view units)
{
    std::string out;
    // Every unit yields at least one byte, so this is a lower bound.
    out.reserve(units.size());
    for (std::size_t at = 0; at < units.size();) {
        const char32_t code = utf8Code(nextCharacter(units, at));
        std::uint32_t bytes;
        const int length = utf8Bytes(code, bytes);
        for (int i = 0; i < length; ++i)
            out += char(std::uint8_t(bytes >> (8 * i)));
    }
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence at bytes[at] (1 to 4) and its code point,
// or 0 when none begins there: no overlong forms, no surrogates, nothing past U+10FFFF.
int sequenceAt(std::string_view bytes, std::size_t at, char32_t &code)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Continuation bytes 0x80 to 0xBF get 0, as do 0xC0 and 0xC1 (which could only encode overlong
    // two-byte forms) and 0xF5 and up, so the two-byte overlong case needs no later check.
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? (lead < 0xF0 ? 3 : 0) : lead >= 0xC2 ? 2 : 0;
    code = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    bool wellFormed = length != 0 && at + std::size_t(length) <= bytes.size();
    for (int i = 1; wellFormed && i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + std::size_t(i)]);
        wellFormed = (next & 0xC0) == 0x80;
        code = code << 6 | (next & 0x3F);
    }
    wellFormed = wellFormed && !(length == 3 && code < 0x800) && !(length == 4 && (code < 0x10000 || code > 0x10FFFF))
                 && !(code >= 0xD800 && code < 0xE000);
    return wellFormed ? length : 0;
}

} // namespace

char32_t nextUtf8Character(std::string_view bytes, std::size_t &at)
{
    char32_t code = 0;
    const int length = sequenceAt(bytes, at, code);
    // A failed sequence skips only its lead byte, so each of its continuation bytes then fails on
    // its own and gives another U+FFFD.
    at += length == 0 ? 1 : std::size_t(length);
    return length == 0 ? U'\uFFFD' : code;
}

std::u16string utf16FromUtf8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t code = 0;
        const int length = sequenceAt(bytes, at, code);
        if (length == 0) {
            out += u'\uFFFD';
            ++at;
            continue;
        }
        appendCode(out, code);
        at += std::size_t(length);
    }
    return out;
}

bool isUtf8(std::string_view bytes)
{
    char32_t code = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const int length = sequenceAt(bytes, at, code);
        if (length == 0)
            return false;
        at += std::size_t(length);
    }
    return true;
}
