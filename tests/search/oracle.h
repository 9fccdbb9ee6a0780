#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// The search as first written down, step by step, kept as the reference the program's
// fast search is checked against.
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

// A whole run over a word without carriage returns or line feeds, with the duplicate
// test as a substring search of the list so far.
inline Outcome run(const QString &typed)
{
    const QString word = typed.toUpper();
    const int n = int(word.size());
    LiteralOdometer odometer(n);
    std::int64_t factorial = 1;
    for (int i = 1; i <= n; ++i)
        factorial *= i;
    Outcome outcome;
    outcome.totalCount = factorial + 1;
    outcome.foundCount = 1;
    outcome.resultList = word;
    const double numposs = double(factorial);
    for (std::int64_t numdone = 1;; ++numdone) {
        QString candidate;
        for (int i = 1; i <= n; ++i)
            candidate += word.at(odometer.positions[std::size_t(i)] - 1);
        if (outcome.resultList.contains(candidate, Qt::CaseSensitive))
            outcome.totalCount -= 1;
        const double percentage = double(numdone) / numposs * 100;
        outcome.statusLines << QStringLiteral("%1% done (%2 of %3)")
                                   .arg(qint64(std::nearbyint(percentage)))
                                   .arg(outcome.foundCount)
                                   .arg(outcome.totalCount);
        odometer.advance([&] { ++outcome.pumpCalls; });
        if (!outcome.resultList.contains(candidate, Qt::CaseSensitive)) {
            outcome.foundCount += 1;
            outcome.resultList += QLatin1String("\r\n") + candidate;
        }
        if (outcome.foundCount >= outcome.totalCount)
            return outcome;
    }
}

} // namespace Oracle
