#include "wordmatch.h"

#include "linerank.h"
#include "textcoding.h"
#include "uppercase.h"

#include <algorithm>

namespace {

// Whether `entry` holds the units the word holds, as often: `owed` holds the word's count
// by unit and is left as it was found. O(entry). Holding the same characters implies it.
bool sameUnits(std::u16string_view entry, std::vector<int> &owed)
{
    std::size_t taken = 0;
    bool same = true;
    for (; taken < entry.size(); ++taken) {
        if (--owed[entry[taken]] < 0) {
            same = false;
            ++taken;
            break;
        }
    }
    for (std::size_t at = 0; at < taken; ++at)
        ++owed[entry[at]];
    return same;
}

} // namespace

std::vector<WordLine> wordsOfList(std::u16string_view word, std::istream &wordList)
{
    std::vector<int> owed(0x10000, 0);
    for (const char16_t unit : word)
        ++owed[unit];
    const LineRanker ranker(word);

    std::vector<WordLine> found;
    std::u16string upper;
    std::string entry;
    while (std::getline(wordList, entry)) {
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        const bool ascii =
            std::all_of(entry.begin(), entry.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
        if (ascii) {
            // One unit a byte, and upper-casing keeps the length.
            if (entry.size() != word.size())
                continue;
            upper.assign(entry.begin(), entry.end());
            for (char16_t &unit : upper)
                if (unit >= u'a' && unit <= u'z')
                    unit = char16_t(unit - u'a' + u'A');
        } else {
            upper = upperCased(utf16FromUtf8(entry));
        }
        if (upper.size() != word.size() || !sameUnits(upper, owed))
            continue;
        // The same units may still pair otherwise, where the word holds a lone surrogate.
        if (const std::optional<ExactCount> line = ranker.lineOf(upper))
            found.push_back({entry, *line});
    }
    std::stable_sort(found.begin(), found.end(), [](const WordLine &a, const WordLine &b) { return a.line < b.line; });
    found.erase(
        std::unique(found.begin(), found.end(), [](const WordLine &a, const WordLine &b) { return a.line == b.line; }),
        found.end());
    return found;
}
