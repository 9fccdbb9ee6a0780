/*
 * Walks UTF-8 text one code point at a time with decodeAt and maps each point through lowerOf,
 * appendUpper or isLetter before re-encoding it. Each public function is one such walk with its
 * own rule per point. Bytes that do not decode come back as invalid with a one-byte span. The case
 * functions copy that span unchanged, while the letter functions skip it.
 */
#include "spellingcase.h"

namespace {

// One code point of UTF-8 at `at`, or invalid (one byte long) where the bytes are not UTF-8.
constexpr char32_t invalid = char32_t(-1);

// Returns the code point and moves at past it. A bad lead byte, a sequence cut short by the end of
// the string or a byte that is not a continuation yields invalid and advances one byte only, so
// the walk picks up again at the next byte.
char32_t decodeAt(std::string_view s, std::size_t &at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char first = byte(at);
    const int more = first < 0x80             ? 0
                     : (first & 0xE0) == 0xC0 ? 1
                     : (first & 0xF0) == 0xE0 ? 2
                     : (first & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (more < 0 || at + more >= s.size() + (more == 0)) {
        ++at;
        return invalid;
    }
    // 0x7F >> more clears the lead's marker bits; the one extra bit it keeps is zero in any lead
    // that reached here. For C3 A9, 0xC3 & 0x3F = 0x03, then (0x03 << 6) | 0x29 = 0xE9, é.
    char32_t c = first & (0x7F >> more);
    for (int k = 1; k <= more; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            ++at;
            return invalid;
        }
        c = (c << 6) | (byte(at + k) & 0x3F);
    }
    at += more + 1;
    return c;
}

void encode(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isLetter(char32_t c)
{
    // (c | 0x20) folds upper case onto lower, so one range test covers both.
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    // invalid lies past U+00FF, so it has to be ruled out before the catch-all below.
    if (c == invalid)
        return false;
    // Latin-1 letters are ª, µ, º and U+00C0–U+00FF except × and ÷.
    if (c < 0x100)
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    return true;
}

char32_t lowerOf(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // Latin-1 capitals sit 0x20 below their small letters, except ×; Ÿ is a capital outside
    // Latin-1 whose small form is inside it.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    return c;
}

// Upper case, appended: ß becomes SS.
void appendUpper(char32_t c, std::string &out)
{
    if (c >= 'a' && c <= 'z')
        c -= 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        c -= 0x20;
    else if (c == 0xFF)
        c = 0x178;
    else if (c == 0xB5)
        c = 0x39C;
    else if (c == 0xDF) {
        out += "SS";
        return;
    }
    encode(c, out);
}

template<typename Each>
void forEachCodePoint(std::string_view s, Each each)
{
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t from = at;
        const char32_t c = decodeAt(s, at);
        each(c, s.substr(from, at - from));
    }
}

} // namespace

std::string lowerSpelling(std::string_view spelling)
{
    std::string out;
    forEachCodePoint(spelling, [&](char32_t c, std::string_view bytes) {
        if (c == invalid)
            out += bytes;
        else
            encode(lowerOf(c), out);
    });
    return out;
}

std::string upperSpelling(std::string_view spelling)
{
    std::string out;
    forEachCodePoint(spelling, [&](char32_t c, std::string_view bytes) {
        if (c == invalid)
            out += bytes;
        else
            appendUpper(c, out);
    });
    return out;
}

std::string capitalizedSpelling(std::string_view spelling)
{
    std::string out;
    bool first = true;
    forEachCodePoint(spelling, [&](char32_t c, std::string_view bytes) {
        if (c == invalid)
            out += bytes;
        else if (first)
            appendUpper(c, out);
        else
            encode(lowerOf(c), out);
        // first turns false after the first code point even when that point was invalid, so only a
        // letter at the very start is upper-cased.
        first = false;
    });
    return out;
}

std::string spellingLetters(std::string_view spelling)
{
    std::string out;
    forEachCodePoint(spelling, [&](char32_t c, std::string_view) {
        if (isLetter(c))
            appendUpper(c, out);
    });
    return out;
}

int spellingLetterCount(std::string_view spelling)
{
    int count = 0;
    forEachCodePoint(spelling, [&](char32_t c, std::string_view) {
        // ß counts as two, matching the SS that spellingLetters writes for it.
        if (isLetter(c))
            count += c == 0xDF ? 2 : 1;
    });
    return count;
}

bool isUsualForm(std::string_view spelling)
{
    const std::string low = lowerSpelling(spelling);
    if (low == "i" || low == "i'm" || low == "i'll" || low == "i'd" || low == "i've")
        return spelling == "I" + low.substr(1);
    return spelling == low;
}
