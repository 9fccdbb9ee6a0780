/*
 * Upper-cases UTF-16 text one code point at a time: ASCII directly, a surrogate pair joined into
 * one code point, and any other code point looked up in upperCaseTable by binary search, which
 * needs the table sorted by `from`. A code point with no entry goes to appendCode as it is.
 */
#include "uppercase.h"

#include "textcoding.h"

#include <algorithm>

std::u16string upperCased(std::u16string_view text)
{
    const UpperCaseEntry *const begin = upperCaseTable;
    const UpperCaseEntry *const end = upperCaseTable + upperCaseTableSize;
    std::u16string out;
    out.reserve(text.size());
    // As Qt does: the units before the first one that changes are kept as they are; from
    // there on a surrogate without its partner becomes U+FFFD.
    bool changed = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t code = text[at];
        if (code >= 'a' && code <= 'z') {
            out += char16_t(code - 'a' + 'A');
            changed = true;
            continue;
        }
        if (code < 0x80) {
            out += char16_t(code);
            continue;
        }
        // A high surrogate followed by a low one is joined; a low one first, or either one alone,
        // is a lone surrogate.
        if (code >= 0xD800 && code < 0xE000) {
            const bool pair = code < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000;
            if (!pair) {
                out += changed ? u'\uFFFD' : char16_t(code);
                continue;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(text[++at]) - 0xDC00);
        }
        const UpperCaseEntry *found = std::lower_bound(
            begin, end, code, [](const UpperCaseEntry &entry, char32_t value) { return entry.from < value; });
        if (found != end && found->from == code) {
            out.append(found->to, found->length);
            changed = true;
        } else {
            appendCode(out, code);
        }
    }
    return out;
}
