/*
 * Turns UTF-8 text into the upper-cased letter code points that words are compared by, and
 * supplies the letter test and accent fold that this uses. lettersOf decodes the text and puts it
 * in composed form when any code point reaches U+0300. It upper-cases each code point through
 * appendUpper and composes again if that produced marks. Then it folds and filters each code point
 * with foldedAccent and isLetter. A pure-ASCII text skips decoding and normalisation.
 */
#include "letters.h"

#include "normalform.h"
#include "textcoding.h"
#include "uppercase.h"

#include <algorithm>

bool isLetter(char32_t code)
{
    // In ASCII only A–Z and a–z are letters; digits, punctuation and controls are not.
    if (code < 0x80)
        return (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z');
    // Of U+0080–U+00BF only the two ordinal indicators and the micro sign count as letters.
    if (code < 0xC0)
        return code == 0xAA || code == 0xB5 || code == 0xBA; // ª µ º
    if (code == 0xD7 || code == 0xF7)                        // × ÷
        return false;
    if ((code >= 0x2000 && code <= 0x206F) || (code >= 0x3000 && code <= 0x303F))
        return false;
    if ((code >= 0xD800 && code <= 0xDFFF) || (code >= 0xE000 && code <= 0xF8FF))
        return false;
    if ((code >= 0xFE00 && code <= 0xFE0F) || code == 0xFEFF || code == 0xFFFD)
        return false;
    if ((code >= 0xFF00 && code <= 0xFF20) || (code >= 0xFF3B && code <= 0xFF40) || (code >= 0xFF5B && code <= 0xFF65))
        return false;
    return code < 0xF0000; // the supplementary private use planes are not letters
}

namespace {

bool isCombiningMark(char32_t code)
{
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF)
           || (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF)
           || (code >= 0xFE20 && code <= 0xFE2F);
}

} // namespace

char32_t foldedAccent(char32_t code)
{
    // Nothing below U+00C0 is in the fold table, so the search is skipped.
    if (code < 0xC0)
        return code;
    if (isCombiningMark(code))
        return 0;
    // Binary search for the entry whose `from` equals the code; this needs accentFoldTable sorted
    // by increasing `from`. A code point absent from the table comes back unchanged.
    const AccentFoldEntry *end = accentFoldTable + accentFoldTableSize;
    const AccentFoldEntry *found = std::lower_bound(
        accentFoldTable, end, code, [](const AccentFoldEntry &entry, char32_t c) { return entry.from < c; });
    return found != end && found->from == code ? found->to : code;
}

namespace {

// Appends the upper-cased code points of one code point, as the window upper-cases it.
void appendUpper(char32_t code, std::u32string &out)
{
    // ASCII upper-cases by shifting a–z; e.g. 'q' (0x71) - 'a' + 'A' gives 'Q' (0x51). Other code
    // points go through UTF-16 so that upperCased applies its own rules, which may yield several
    // code points.
    if (code < 0x80) {
        out.push_back(code >= U'a' && code <= U'z' ? code - U'a' + U'A' : code);
        return;
    }
    std::u16string unit;
    appendCode(unit, code);
    const std::u16string upper = upperCased(unit);
    for (std::size_t at = 0; at < upper.size();)
        out.push_back(nextCharacter(upper, at));
}

} // namespace

std::u32string lettersOf(std::string_view text, bool foldAccents)
{
    std::u32string upper;
    upper.reserve(text.size());
    // In an ASCII text each byte is one code point.
    if (std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
        // Its own normal form, and so is its upper-casing; likewise below U+0300 (ß: SS, ǰ:
        // J and a caron that composes with nothing), whose upper-casing composes again.
        for (const char byte : text)
            appendUpper(char32_t(byte), upper);
    } else {
        std::u32string codes;
        codes.reserve(text.size());
        for (std::size_t at = 0; at < text.size();)
            codes += nextUtf8Character(text, at);
        const bool composed = std::all_of(codes.begin(), codes.end(), [](char32_t code) { return code < 0x300; });
        // composedForm runs only when some code point reaches U+0300, so an E followed by U+0301
        // becomes É before upper-casing.
        for (const char32_t code : composed ? codes : composedForm(codes))
            appendUpper(code, upper);
        if (std::any_of(upper.begin(), upper.end(), [](char32_t code) { return code >= 0x300; }))
            upper = composedForm(upper); // upper-casing may decompose (ΐ: Ι, two marks)
    }
    std::u32string out;
    out.reserve(upper.size());
    for (char32_t code : upper) {
        // Folding comes before the letter test, so a lone combining mark folded to 0 is dropped;
        // unfolded marks still pass isLetter.
        if (foldAccents)
            code = foldedAccent(code);
        if (code != 0 && isLetter(code))
            out.push_back(code);
    }
    return out;
}
