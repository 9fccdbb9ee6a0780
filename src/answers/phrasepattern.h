#pragma once

#include "patternsyntax.h"

#include <string>
#include <string_view>
#include <vector>

// A find pattern over phrases, read as every find pattern of the program is
// (patternsyntax.h): '?' any one character, '*' any run (as many '*' as wanted), a
// backslash before '?', '*' or a backslash for that character itself, every other
// character itself; pattern and phrase are compared upper-cased as the window does it.
// Unlike a LinePattern (lines of one fixed length, counted by arithmetic), a phrase
// pattern is tested phrase by phrase.
//
//   PhrasePattern pattern("dirt* r*");   pattern.matches("DIRTY ROOM") == true
//   PhrasePattern("5\\*").matches("5*")  // true: the star escaped
//
// Pattern and phrases are UTF-8. Cost: O(pattern) to build; matches is the greedy
// wildcard match over characters, O(text × pattern) at worst and O(text) for a pattern
// with at most one '*'.
class PhrasePattern {
public:
    explicit PhrasePattern(std::string_view pattern);
    // upperText: upper-cased already (uppercase.h), UTF-8.
    bool matches(std::string_view upperText) const;
    // The pattern's longest run of characters that stand for themselves without a blank
    // among them, upper-cased UTF-8: a matching phrase holds it within one of its words.
    // Empty when the pattern has none.
    std::string longestPlainRun() const;

private:
    std::vector<PatternToken> m_tokens; // upper-cased
};
