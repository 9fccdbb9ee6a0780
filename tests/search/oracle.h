#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The search done literally, step by step: every odometer setting examined and the list
// searched twice a pass. Slow and plain, it is the reference the program's fast search
// is checked against.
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

struct Outcome {
    QString resultList;
    std::int64_t foundCount = 0;
    std::int64_t totalCount = 0;
    QStringList statusLines;   // one per pass
    std::uint64_t pumpCalls = 0;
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
    std::vector<Pass> passes;   // passes[k - 1] is pass k
    QStringList lines;          // the kept arrangements, the word first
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

// The whole run over a word without carriage returns or line feeds, recording every pass.
inline Walk walk(const QString &typed)
{
    const QString word = typed.toUpper();
    const int n = int(word.size());
    LiteralOdometer odometer(n);
    std::int64_t factorial = 1;
    for (int i = 1; i <= n; ++i)
        factorial *= i;
    Walk walk;
    walk.lines << word;
    QString resultList = word;
    std::int64_t total = factorial + 1;
    for (std::int64_t numdone = 1;; ++numdone) {
        QString candidate;
        for (int i = 1; i <= n; ++i)
            candidate += word.at(odometer.positions[std::size_t(i)] - 1);
        if (resultList.contains(candidate, Qt::CaseSensitive))
            total -= 1;
        Pass pass;
        pass.found = walk.lines.size();
        pass.total = total;
        odometer.advance([&] { ++walk.pumpCalls; });
        pass.lastCall = walk.pumpCalls;
        pass.keptAfter = !resultList.contains(candidate, Qt::CaseSensitive);
        if (pass.keptAfter) {
            walk.lines << candidate;
            resultList += QLatin1String("\r\n") + candidate;
        }
        walk.passes.push_back(pass);
        if (walk.lines.size() >= total)
            return walk;
    }
}

// A whole run over a word without carriage returns or line feeds, with the duplicate
// test as a substring search of the list so far: the walk's passes as status lines.
inline Outcome run(const QString &typed)
{
    const Walk passes = walk(typed);
    Outcome outcome;
    outcome.resultList = passes.lines.join(QLatin1String("\r\n"));
    outcome.foundCount = passes.lines.size();
    outcome.totalCount = passes.passes.back().total;
    outcome.pumpCalls = passes.pumpCalls;
    const double numposs = double(passes.passes.size());   // a complete run makes n! passes
    for (std::size_t numdone = 1; numdone <= passes.passes.size(); ++numdone) {
        const Pass &pass = passes.passes[numdone - 1];
        const double percentage = double(numdone) / numposs * 100;
        outcome.statusLines << QStringLiteral("%1% done (%2 of %3)")
                                   .arg(qint64(std::nearbyint(percentage)))
                                   .arg(pass.found)
                                   .arg(pass.total);
    }
    return outcome;
}

} // namespace Oracle
