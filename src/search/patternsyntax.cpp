/*
 * Splits a find pattern into tokens, one per character or escaped pair, and escapes plain text so
 * that it reads back as literals.
 */
#include "patternsyntax.h"

std::vector<PatternToken> patternTokens(std::u32string_view pattern)
{
    std::vector<PatternToken> tokens;
    tokens.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char32_t code = pattern[at];
        // A backslash escapes only when a '?', '*' or backslash follows it, so "\a" gives two
        // Literals. The ++at below consumes the escaped character, so the pair becomes one token.
        const bool escapes = code == U'\\' && at + 1 < pattern.size()
                             && (pattern[at + 1] == U'?' || pattern[at + 1] == U'*' || pattern[at + 1] == U'\\');
        if (escapes)
            tokens.push_back({PatternToken::Literal, pattern[++at]});
        else
            tokens.push_back({code == U'?'   ? PatternToken::Any
                              : code == U'*' ? PatternToken::Star
                                             : PatternToken::Literal,
                              code});
    }
    return tokens;
}

std::u16string escapedPattern(std::u16string_view text)
{
    std::u16string escaped;
    for (const char16_t unit : text) {
        if (unit == u'?' || unit == u'*' || unit == u'\\')
            escaped += u'\\';
        escaped += unit;
    }
    return escaped;
}
