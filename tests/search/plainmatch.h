#pragma once

#include <string_view>

// The plain reading of a line pattern: '?' one unit, '*' any run, others themselves.
inline bool plainMatch(std::u16string_view pattern, std::u16string_view line)
{
    if (pattern.empty())
        return line.empty();
    if (pattern[0] == u'*') {
        for (std::size_t skip = 0; skip <= line.size(); ++skip)
            if (plainMatch(pattern.substr(1), line.substr(skip)))
                return true;
        return false;
    }
    return !line.empty() && (pattern[0] == u'?' || pattern[0] == line[0]) && plainMatch(pattern.substr(1), line.substr(1));
}
