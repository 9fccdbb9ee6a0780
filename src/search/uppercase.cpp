#include "uppercase.h"

#include <algorithm>

namespace {

void appendCode(std::u16string &out, char32_t code)
{
    if (code < 0x10000) {
        out += char16_t(code);
    } else {
        out += char16_t(0xD800 + ((code - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

} // namespace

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
        if (code >= 0xD800 && code < 0xE000) {
            const bool pair = code < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000;
            if (!pair) {
                out += changed ? u'\uFFFD' : char16_t(code);
                continue;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (char32_t(text[++at]) - 0xDC00);
        }
        const UpperCaseEntry *found = std::lower_bound(begin, end, code, [](const UpperCaseEntry &entry, char32_t value) {
            return entry.from < value;
        });
        if (found != end && found->from == code) {
            out.append(found->to, found->length);
            changed = true;
        } else {
            appendCode(out, code);
        }
    }
    return out;
}

std::u16string utf16FromUtf8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            out += char16_t(lead);
            ++at;
            continue;
        }
        const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? (lead < 0xF0 ? 3 : 0) : lead >= 0xC2 ? 2 : 0;
        char32_t code = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
        bool wellFormed = length != 0 && at + std::size_t(length) <= bytes.size();
        for (int i = 1; wellFormed && i < length; ++i) {
            const unsigned char next = static_cast<unsigned char>(bytes[at + std::size_t(i)]);
            wellFormed = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        wellFormed = wellFormed && !(length == 3 && code < 0x800) && !(length == 4 && (code < 0x10000 || code > 0x10FFFF))
                  && !(code >= 0xD800 && code < 0xE000);
        if (!wellFormed) {
            out += u'\uFFFD';
            ++at;
            continue;
        }
        appendCode(out, code);
        at += std::size_t(length);
    }
    return out;
}
