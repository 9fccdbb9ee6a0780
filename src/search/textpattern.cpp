/*
 * Matches text against an upper-cased pattern in which '?' is any one unit and '*' any run of
 * units; the text's units are compared unchanged.
 */
#include "textpattern.h"

#include "uppercase.h"

TextPattern::TextPattern(std::u16string_view pattern) : m_pattern(upperCased(pattern)) {}

bool TextPattern::matches(std::u16string_view text) const
{
    // The greedy wildcard match: on a mismatch after a '*', the '*' takes one unit more.
    std::size_t p = 0, t = 0;
    std::size_t starAt = std::u16string::npos, starText = 0;
    while (t < text.size()) {
        if (p < m_pattern.size() && (m_pattern[p] == u'?' || m_pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < m_pattern.size() && m_pattern[p] == u'*') {
            starAt = p++;
            starText = t;
        } else if (starAt != std::u16string::npos) {
            // Example: for "A*C" on "ABC", 'C' fails on 'B', so '*' takes 'B' and 'C' then
            // matches.
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < m_pattern.size() && m_pattern[p] == u'*')
        ++p;
    return p == m_pattern.size();
}
