#pragma once

#include "textcoding.h"

#include <string_view>

// The plain reading of a line pattern: '?' one character, '*' any run, others themselves;
// both texts split into characters (a surrogate pair is one) first.
inline bool plainMatch(std::u32string_view pattern, std::u32string_view line)
{
    if (pattern.empty())
        return line.empty();
    if (pattern[0] == U'*') {
        for (std::size_t skip = 0; skip <= line.size(); ++skip)
            if (plainMatch(pattern.substr(1), line.substr(skip)))
                return true;
        return false;
    }
    return !line.empty() && (pattern[0] == U'?' || pattern[0] == line[0])
           && plainMatch(pattern.substr(1), line.substr(1));
}

inline bool plainMatch(std::u16string_view pattern, std::u16string_view line)
{
    return plainMatch(charactersOf(pattern), charactersOf(line));
}
