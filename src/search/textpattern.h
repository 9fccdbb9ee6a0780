#pragma once

#include <string>
#include <string_view>

// A find pattern over free text, such as a phrase: '?' stands for any one unit, '*' for any
// run of units (any number of '*'), every other unit for itself, compared after both are
// upper-cased as the window does it. Unlike LinePattern (lines of one fixed length, counted
// by arithmetic), a text pattern is tested line by line.
//
//   TextPattern p(u"dirt* r*");  p.matches(u"DIRTY ROOM") == true
//
// Cost: O(pattern) to build; matches is the greedy wildcard match, O(text × pattern) at
// worst and O(text) for a pattern with at most one '*'.
class TextPattern {
public:
    explicit TextPattern(std::u16string_view pattern);
    // upperText: already upper-cased (uppercase.h).
    bool matches(std::u16string_view upperText) const;
    const std::u16string &upperPattern() const { return m_pattern; }

private:
    std::u16string m_pattern;
};
