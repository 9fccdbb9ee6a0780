#pragma once

#include "progresstext.h"
#include "textcoding.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The search done literally, step by step: every odometer setting examined and the list
// searched twice a pass. Slow and plain, it is the reference the program's fast search
// is checked against. Standard C++ only, so it runs wherever the engine does.
namespace Oracle {

// The odometer, literally: add 1 to the last wheel, one carry pass from right to left,
// then the n x n distinctness test; a rejected setting goes round again. One pump call
// begins every examined setting.
struct LiteralOdometer {
    explicit LiteralOdometer(int n) : n(n), positions(std::size_t(n) + 1, 0)
    {
        for (int i = 1; i <= n; ++i)
            positions[std::size_t(i)] = i;
    }

    void advance(const std::function<void()> &pump)
    {
        for (;;) {
            pump();
            positions[std::size_t(n)] += 1;
            for (int i = n; i >= 1; --i) {
                if (positions[std::size_t(i)] > n) {
                    positions[std::size_t(i)] = 1;
                    positions[std::size_t(i) - 1] += 1;
                }
            }
            bool rejected = false;
            for (int i = 1; i <= n && !rejected; ++i)
                for (int j = 1; j <= n && !rejected; ++j)
                    if (i != j && positions[std::size_t(i)] == positions[std::size_t(j)])
                        rejected = true;
            if (!rejected)
                return;
        }
    }

    int n;
    std::vector<std::int32_t> positions;
};

// One pass of the step-by-step search: the counts its status line shows, the last pump
// call of its advance, and whether its candidate is kept after that advance.
struct Pass {
    std::uint64_t lastCall = 0;
    std::int64_t found = 0;
    std::int64_t total = 0;
    bool keptAfter = false;
};

struct Walk {
    std::vector<Pass> passes;          // passes[k - 1] is pass k
    std::vector<std::u16string> lines; // the kept arrangements, the word first
    std::uint64_t pumpCalls = 0;

    // The pass whose advance makes pump call `call` (from 1).
    std::size_t passOfCall(std::uint64_t call) const
    {
        std::size_t low = 0, high = passes.size() - 1;
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (passes[middle].lastCall < call)
                low = middle + 1;
            else
                high = middle;
        }
        return low + 1;
    }
};

inline std::u16string joined(const std::vector<std::u16string> &lines, std::size_t count)
{
    std::u16string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i)
        text += (i == 0 ? u"" : u"\r\n") + lines[i];
    return text;
}
inline std::u16string joined(const std::vector<std::u16string> &lines) { return joined(lines, lines.size()); }

// The whole run over an upper-cased word without carriage returns or line feeds,
// recording every pass. Its characters are the odometer's wheels: a surrogate pair is one.
inline Walk walk(const std::u16string &word)
{
    const std::u32string characters = charactersOf(word);
    const int n = int(characters.size());
    LiteralOdometer odometer(n);
    std::int64_t factorial = 1;
    for (int i = 1; i <= n; ++i)
        factorial *= i;
    Walk walk;
    walk.lines.push_back(word);
    std::u16string resultList = word;
    std::int64_t total = factorial + 1;
    for (std::int64_t numdone = 1;; ++numdone) {
        std::u16string candidate;
        for (int i = 1; i <= n; ++i)
            appendCode(candidate, characters[std::size_t(odometer.positions[std::size_t(i)]) - 1]);
        if (resultList.find(candidate) != std::u16string::npos)
            total -= 1;
        Pass pass;
        pass.found = std::int64_t(walk.lines.size());
        pass.total = total;
        odometer.advance([&] { ++walk.pumpCalls; });
        pass.lastCall = walk.pumpCalls;
        pass.keptAfter = resultList.find(candidate) == std::u16string::npos;
        if (pass.keptAfter) {
            walk.lines.push_back(candidate);
            resultList += u"\r\n" + candidate;
        }
        walk.passes.push_back(pass);
        if (std::int64_t(walk.lines.size()) >= total)
            return walk;
    }
}

// The status line of pass `numdone` of a complete walk: "17% done (1 of 6)".
inline std::u16string statusLine(const Walk &walk, std::size_t numdone)
{
    const Pass &pass = walk.passes[numdone - 1];
    const double percentage = double(numdone) / double(walk.passes.size()) * 100; // a complete run makes n! passes
    const std::string text = std::to_string(ProgressText::wholePercent(percentage)) + "% done ("
                             + std::to_string(pass.found) + " of " + std::to_string(pass.total) + ")";
    return std::u16string(text.begin(), text.end());
}

} // namespace Oracle
