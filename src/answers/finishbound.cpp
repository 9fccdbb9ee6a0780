/*
 * Computes a lower bound on the cost of finishing a remainder, from the classes that fit the word.
 * Letter prices that never price a class above its cost bound the kinds outside the table
 * linearly. For the dearest kinds whose count ranges fit in tableStates, an unbounded knapsack
 * table holds the least cost of covering each combination, each class charged only what the
 * outside prices leave of its cost. of() adds the two parts and rounds up.
 */
#include "finishbound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace {

constexpr double none = std::numeric_limits<double>::infinity();

// Prices with sum(need × price) <= cost for every class: all kinds rise together; a class
// whose slack runs out freezes its kinds; the rest rise on until every class has frozen.
std::vector<double> letterPrices(std::size_t kinds, const std::vector<BestClass> &classes)
{
    std::vector<double> price(kinds, 0), slack;
    std::vector<char> rising(kinds, 1);
    for (const BestClass &c : classes)
        slack.push_back(c.cost);
    // Each round brings some class's slack to zero and freezes at least one rising kind, so the
    // loop runs at most kinds rounds. Example: {a:1} at 5 and {a:1, b:1} at 3 give step min(5/1,
    // 3/2) = 1.5; the second class freezes a and b, both priced 1.5.
    for (;;) {
        double step = none;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            int n = 0;
            for (std::size_t k = 0; k < kinds; ++k)
                n += rising[k] ? classes[i].need[k] : 0;
            if (n > 0)
                step = std::min(step, slack[i] / n);
        }
        if (step == none)
            return price;
        std::vector<char> froze(kinds, 0);
        for (std::size_t i = 0; i < classes.size(); ++i) {
            int n = 0;
            for (std::size_t k = 0; k < kinds; ++k)
                n += rising[k] ? classes[i].need[k] : 0;
            slack[i] -= n * step;
            // The tolerance absorbs rounding in slack − n × step for the class that set the step.
            if (n > 0 && slack[i] <= 1e-9)
                for (std::size_t k = 0; k < kinds; ++k)
                    froze[k] |= classes[i].need[k] > 0;
        }
        for (std::size_t k = 0; k < kinds; ++k) {
            price[k] += rising[k] ? step : 0;
            rising[k] = rising[k] && !froze[k];
        }
    }
}

// The classes that fit in the word at all.
std::vector<BestClass> fitting(const std::vector<int> &held, const std::vector<BestClass> &classes)
{
    std::vector<BestClass> out;
    // A class fits when each of its counts is at most held's; std::equal with less_equal compares
    // them pairwise.
    for (const BestClass &c : classes)
        if (std::equal(c.need.begin(), c.need.end(), held.begin(), std::less_equal<int>()))
            out.push_back(c);
    return out;
}

} // namespace

FinishBound::FinishBound(const std::vector<int> &held, const std::vector<BestClass> &all, std::size_t tableStates)
    : FinishBound(held, fitting(held, all), tableStates, 0)
{
}

FinishBound::FinishBound(const std::vector<int> &held, const std::vector<BestClass> &classes, std::size_t tableStates,
                         int)
    : m_price(letterPrices(held.size(), classes)), m_held(held.size(), 0), m_stride(held.size(), 0)
{
    const std::size_t kinds = held.size();
    // Marks the kinds that some fitting class needs; of() calls a remainder holding any other kind
    // unfinishable.
    for (const BestClass &c : classes)
        for (std::size_t k = 0; k < kinds; ++k)
            m_held[k] |= c.need[k] > 0;
    // The table spans the dearest kinds that fit in it.
    std::vector<std::size_t> dearest(kinds);
    std::iota(dearest.begin(), dearest.end(), 0);
    std::stable_sort(dearest.begin(), dearest.end(),
                     [&](std::size_t a, std::size_t b) { return m_price[a] > m_price[b]; });
    std::size_t states = 1;
    for (std::size_t k : dearest)
        if (states * (held[k] + 1) <= tableStates) {
            m_stride[k] = states;
            states *= held[k] + 1;
        }
    // Each class once per projection on the table's kinds, at what its other letters'
    // prices leave of its cost.
    std::map<std::vector<int>, double> projections;
    for (const BestClass &c : classes) {
        std::vector<int> need(kinds, 0);
        double left = c.cost;
        bool inTable = false;
        for (std::size_t k = 0; k < kinds; ++k) {
            if (m_stride[k]) {
                need[k] = c.need[k];
                inTable |= c.need[k] > 0;
            } else {
                // By the price rule, left never falls below the priced share of the table kinds,
                // so the clamp at 0 only absorbs rounding.
                left -= m_price[k] * c.need[k];
            }
        }
        // The letter prices already bound the share of a class that touches no table kind.
        if (!inTable)
            continue;
        auto [at, fresh] = projections.try_emplace(need, std::max(0.0, left));
        // Classes with the same projection keep the cheapest charge.
        if (!fresh)
            at->second = std::min(at->second, std::max(0.0, left));
    }
    // Unbounded knapsack over the table's remainders, each projection swept over the
    // remainders that hold it, in increasing order.
    std::vector<std::size_t> inTable;
    for (std::size_t k = 0; k < kinds; ++k)
        if (m_stride[k])
            inTable.push_back(k);
    std::sort(inTable.begin(), inTable.end(), [&](std::size_t a, std::size_t b) { return m_stride[a] < m_stride[b]; });
    m_table.assign(states, none);
    m_table[0] = 0;
    std::vector<int> digit(kinds);
    for (const auto &[need, cost] : projections) {
        std::size_t key = 0;
        for (std::size_t k = 0; k < kinds; ++k)
            key += m_stride[k] * need[k];
        std::copy(need.begin(), need.end(), digit.begin());
        // Remainders run upward from key, so r − key has already been updated for this projection
        // and a class can be used any number of times. Example: one kind held 3, need 1 at 2: r =
        // 1, 2, 3 get 2, 4, 6.
        for (std::size_t r = key;;) {
            m_table[r] = std::min(m_table[r], m_table[r - key] + cost);
            // The next remainder up (the odometer turns the smallest stride first).
            std::size_t i = 0;
            for (; i < inTable.size(); ++i) {
                const std::size_t k = inTable[i];
                if (digit[k] < held[k]) {
                    ++digit[k];
                    r += m_stride[k];
                    break;
                }
                // A full digit winds back to need and carries to the next kind.
                r -= m_stride[k] * (digit[k] - need[k]);
                digit[k] = need[k];
            }
            if (i == inTable.size())
                break;
        }
    }
}

long long FinishBound::of(const int *counts) const
{
    double bound = 0;
    std::size_t at = 0;
    for (std::size_t k = 0; k < m_price.size(); ++k) {
        // A remainder holding a letter that no fitting class needs cannot be finished.
        if (counts[k] > 0 && !m_held[k])
            return unfinishable;
        if (m_stride[k])
            at += m_stride[k] * counts[k];
        else
            bound += m_price[k] * counts[k];
    }
    // No combination of classes covers the table part.
    if (m_table[at] == none)
        return unfinishable;
    // True costs are whole numbers, so rounding the bound up keeps it a lower bound; the 1e-6
    // keeps 6.0000001 from rounding up to 7.
    return static_cast<long long>(std::ceil(bound + m_table[at] - 1e-6));
}
