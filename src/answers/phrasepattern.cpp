#include "phrasepattern.h"

#include "textcoding.h"
#include "uppercase.h"

PhrasePattern::PhrasePattern(std::string_view pattern)
    : m_tokens(patternTokens(charactersOf(upperCased(utf16FromUtf8(pattern)))))
{
}

namespace {

// The character at text[at], moving `at` past it: a byte below 0x80 is its own, without
// a call, since most phrases are ASCII and find tests millions of them.
inline char32_t characterAt(std::string_view text, std::size_t &at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        ++at;
        return byte;
    }
    return nextUtf8Character(text, at);
}

} // namespace

bool PhrasePattern::matches(std::string_view text) const
{
    // The greedy wildcard match: on a mismatch after a '*', the '*' takes one character
    // more.
    constexpr std::size_t none = std::string_view::npos;
    const std::size_t tokens = m_tokens.size();
    std::size_t p = 0, t = 0;
    std::size_t starAt = none, starText = 0;
    while (t < text.size()) {
        std::size_t after = t;
        const char32_t code = characterAt(text, after);
        const PatternToken *token = p < tokens ? &m_tokens[p] : nullptr;
        if (token
            && (token->kind == PatternToken::Any || (token->kind == PatternToken::Literal && token->code == code))) {
            ++p;
            t = after;
        } else if (token && token->kind == PatternToken::Star) {
            starAt = p++;
            starText = t;
        } else if (starAt != none) {
            p = starAt + 1;
            characterAt(text, starText);
            t = starText;
        } else {
            return false;
        }
    }
    while (p < tokens && m_tokens[p].kind == PatternToken::Star)
        ++p;
    return p == tokens;
}

std::string PhrasePattern::longestPlainRun() const
{
    std::u32string longest, run;
    for (std::size_t at = 0; at <= m_tokens.size(); ++at) {
        if (at < m_tokens.size() && m_tokens[at].kind == PatternToken::Literal && m_tokens[at].code != U' ') {
            run += m_tokens[at].code;
            continue;
        }
        if (run.size() > longest.size())
            longest = run;
        run.clear();
    }
    std::string text;
    for (const char32_t code : longest) {
        std::uint32_t bytes = 0;
        for (int n = utf8Bytes(utf8Code(code), bytes); n > 0; --n, bytes >>= 8)
            text += char(bytes & 0xFF);
    }
    return text;
}
