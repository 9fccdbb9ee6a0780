#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

// How far the building of a phrase table has come, as a share that rises steadily for a
// progress bar. The building's cost is in the remainders it keeps (each once), so the
// share is the larger of two measures that each stay at or below the truth:
//  - the remainders kept, against those there can be (every part of the word's letters,
//    times the words left where a phrase's words are limited): close for most words,
//    whose parts are nearly all reached;
//  - the memory taken, against the table's budget: close for the builds that take
//    longest (a pangram with long words only), which are stopped when they fill it.
// Neither is known from the classes chosen at the top, whose first one builds nearly
// everything below it.
//
//   BuildProgress progress(report, possibleRemainders, bytesAtStart, budgetBytes);
//   progress.reached(remainders, bytes);   // reports a share that rose by 1/1000 or more
//   progress.done();                       // reports 1
//
// Calls `report` (when set) on the building thread, each share higher than the last, so
// that a build begun again in exact counts goes on from where the bar stood. O(1) a call.
class BuildProgress {
public:
    BuildProgress(std::function<void(double)> report, double possibleRemainders, std::size_t bytesAtStart,
                  std::size_t budgetBytes)
        : m_report(std::move(report)), m_possible(std::max(possibleRemainders, 1.0)), m_bytesAtStart(bytesAtStart),
          m_budgetBytes(budgetBytes)
    {
    }

    void reached(std::size_t remainders, std::size_t bytes)
    {
        const double byRemainders = double(remainders) / m_possible;
        const double byMemory = bytes <= m_bytesAtStart || m_budgetBytes <= m_bytesAtStart
                                    ? 0.0
                                    : double(bytes - m_bytesAtStart) / double(m_budgetBytes - m_bytesAtStart);
        const double share = std::min(std::max(byRemainders, byMemory), shareBeforeDone);
        if (share >= m_shown + step)
            show(share);
    }

    void done()
    {
        if (m_shown < 1.0)
            show(1.0);
    }

private:
    // Reports closer than this are not worth a call; the last share before done() stays
    // below 1, since the measures may reach it before the build ends.
    static constexpr double step = 0.001;
    static constexpr double shareBeforeDone = 0.99;

    void show(double share)
    {
        m_shown = share;
        if (m_report)
            m_report(share);
    }

    std::function<void(double)> m_report;
    double m_possible;
    std::size_t m_bytesAtStart;
    std::size_t m_budgetBytes;
    double m_shown = 0.0;
};
