#include "keptstretches.h"

#include "characterkinds.h"

#include <bit>
#include <cmath>

namespace {

constexpr WideCount largestWide = ~WideCount(0);

std::uint64_t bit(std::int32_t position) { return std::uint64_t(1) << position; }
// The positions below `position` (positions count from 1, bit 0 is never set).
std::uint64_t below(std::int32_t position) { return bit(position) - 1; }
int count(std::uint64_t mask) { return std::popcount(mask); }

} // namespace

KeptStretches::KeptStretches(const std::u16string &word)
    : m_n(int(word.size())), m_factorial(std::size_t(m_n) + 1, 1), m_next(std::size_t(m_n) + 1, 0)
{
    CharacterKinds kinds(word);
    m_class = std::move(kinds.kindOf);
    m_positions = std::move(kinds.positions);
    m_used.assign(m_positions.size(), 0);
    for (int i = 2; i <= m_n; ++i)
        m_factorial[std::size_t(i)] = m_factorial[std::size_t(i) - 1] * WideCount(i);
    if (m_n <= longestExactWord) {
        m_weight.assign(std::size_t(m_n) + 1, 1);
        for (int i = m_n - 1; i >= 0; --i)
            m_weight[std::size_t(i)] = m_weight[std::size_t(i) + 1] * WideCount(m_n);   // element 0: n^n
    } else {
        m_wideWeight.assign(std::size_t(m_n) + 1, 1);
        for (int i = m_n - 1; i >= 0; --i)
            m_wideWeight[std::size_t(i)] = m_wideWeight[std::size_t(i) + 1] * m_n;
    }
}

WideCount KeptStretches::settingsBetween(const std::int32_t *x, const std::int32_t *y, int from) const
{
    if (!m_weight.empty()) {
        // Exact modulo 2^128, and the true difference is below n^n < 2^128.
        WideCount difference = 0;
        for (int i = from; i <= m_n; ++i)
            difference += (WideCount(std::uint32_t(y[i])) - WideCount(std::uint32_t(x[i]))) * m_weight[std::size_t(i)];
        return difference;
    }
    long double difference = 0;
    for (int i = from; i <= m_n; ++i)
        difference += (long double)(y[i] - x[i]) * m_wideWeight[std::size_t(i)];
    return std::isfinite(difference) && difference < 3.4e38L ? WideCount(std::max(difference, 1.0L)) : largestWide;
}

WideCount KeptStretches::settingsToWrap(const std::int32_t *x) const
{
    // On to n, ..., n, then round to the identity: n^n less the way from the identity to x.
    if (!m_weight.empty()) {
        WideCount difference = m_weight[0];
        for (int i = 1; i <= m_n; ++i)
            difference += (WideCount(std::uint32_t(i)) - WideCount(std::uint32_t(x[i]))) * m_weight[std::size_t(i)];
        return difference;
    }
    return largestWide;
}

WideCount KeptStretches::value(const std::int32_t *x) const
{
    WideCount total = 0;
    for (int i = 1; i <= m_n; ++i)
        total += WideCount(std::uint32_t(x[i] - 1)) * m_weight[std::size_t(i)];
    return total;
}

WideCount KeptStretches::rank(const std::int32_t *x) const
{
    WideCount result = 1;
    std::uint64_t used = 0;
    for (int i = 1; i <= m_n; ++i) {
        const int smallerLeft = x[i] - 1 - count(used & below(x[i]));
        result += WideCount(std::uint32_t(smallerLeft)) * m_factorial[std::size_t(m_n - i)];
        used |= bit(x[i]);
    }
    return result;
}

KeptStretches::Stretch KeptStretches::following(const std::int32_t *x, bool xIsKept)
{
    const int n = m_n;
    // The longest kept prefix: each place holds its character's smallest unused position.
    int keptPrefix = 0;
    if (xIsKept) {
        keptPrefix = n;
        for (std::size_t c = 0; c < m_positions.size(); ++c)
            m_used[c] = int(m_positions[c].size());
    } else {
        std::fill(m_used.begin(), m_used.end(), 0);
    }
    while (keptPrefix < n) {
        const std::int32_t position = x[keptPrefix + 1];
        const int c = m_class[std::size_t(position)];
        if (m_positions[std::size_t(c)][std::size_t(m_used[std::size_t(c)])] != position)
            break;
        ++m_used[std::size_t(c)];
        ++keptPrefix;
    }

    // From the right: give back each place's position, and look for a larger valid value.
    std::uint64_t right = 0;        // the positions at places i..n
    WideCount rankOfTail = 0;       // x's rank among the orderings of its places i..n, less 1
    for (int i = n; i >= 1; --i) {
        const std::int32_t position = x[i];
        if (i <= keptPrefix)
            --m_used[std::size_t(m_class[std::size_t(position)])];
        rankOfTail += WideCount(std::uint32_t(count(right & below(position)))) * m_factorial[std::size_t(n - i)];
        right |= bit(position);
        if (i > keptPrefix + 1)
            continue;
        std::int32_t raised = INT32_MAX;
        for (std::size_t c = 0; c < m_positions.size(); ++c) {
            const std::vector<std::int32_t> &positions = m_positions[c];
            const std::size_t used = std::size_t(m_used[c]);
            if (used < positions.size() && positions[used] > position && positions[used] < raised)
                raised = positions[used];
        }
        if (raised == INT32_MAX)
            continue;
        Stretch stretch;
        stretch.toKept = true;
        stretch.from = i;
        m_next[std::size_t(i)] = raised;
        std::uint64_t rest = right & ~bit(raised);
        for (int place = i + 1; place <= n; ++place) {
            m_next[std::size_t(place)] = std::countr_zero(rest);
            rest &= rest - 1;
        }
        stretch.passes = WideCount(std::uint32_t(count(right & below(raised)))) * m_factorial[std::size_t(n - i)] - rankOfTail;
        stretch.settings = settingsBetween(x, m_next.data(), i);
        return stretch;
    }
    Stretch last;
    last.settings = settingsToWrap(x);
    return last;
}

KeptStretches::Stretch KeptStretches::upToSetting(const std::int32_t *x, WideCount settingsAhead)
{
    const int n = m_n;
    const WideCount target = value(x) + settingsAhead;
    Stretch stretch;
    stretch.from = 1;
    if (settingsAhead >= m_weight[0] || target >= m_weight[0]) {
        // Past n, ..., n: the setting lies in the last permutation's advance.
        for (int i = 1; i <= n; ++i)
            m_next[std::size_t(i)] = n + 1 - i;
    } else {
        // The target's digits, as positions 1..n.
        std::vector<std::int32_t> digit(std::size_t(n) + 1, 0);
        WideCount rest = target;
        for (int i = n; i >= 1; --i) {
            digit[std::size_t(i)] = std::int32_t(rest % WideCount(std::uint32_t(n))) + 1;
            rest /= WideCount(std::uint32_t(n));
        }
        // Its longest prefix of distinct digits, and the masks of each prefix.
        std::vector<std::uint64_t> prefixMask(std::size_t(n) + 2, 0);
        int distinct = 0;
        while (distinct < n && !(prefixMask[std::size_t(distinct)] & bit(digit[std::size_t(distinct) + 1]))) {
            prefixMask[std::size_t(distinct) + 1] = prefixMask[std::size_t(distinct)] | bit(digit[std::size_t(distinct) + 1]);
            ++distinct;
        }
        const std::uint64_t all = below(n + 1) & ~std::uint64_t(1);
        if (distinct == n) {
            for (int i = 1; i <= n; ++i)
                m_next[std::size_t(i)] = digit[std::size_t(i)];
        } else {
            // The rightmost place that can go below the target's digit, the largest such
            // value there, then the rest in decreasing order. x itself qualifies, so one does.
            for (int i = distinct + 1; i >= 1; --i) {
                const std::uint64_t free = all & ~prefixMask[std::size_t(i) - 1] & below(digit[std::size_t(i)]);
                if (free == 0)
                    continue;
                for (int place = 1; place < i; ++place)
                    m_next[std::size_t(place)] = digit[std::size_t(place)];
                const std::int32_t lower = 63 - std::countl_zero(free);
                m_next[std::size_t(i)] = lower;
                std::uint64_t left = all & ~prefixMask[std::size_t(i) - 1] & ~bit(lower);
                for (int place = i + 1; place <= n; ++place) {
                    const std::int32_t largest = 63 - std::countl_zero(left);
                    m_next[std::size_t(place)] = largest;
                    left &= ~bit(largest);
                }
                break;
            }
        }
    }
    while (stretch.from <= n && m_next[std::size_t(stretch.from)] == x[stretch.from])
        ++stretch.from;
    stretch.toKept = false;
    stretch.passes = rank(m_next.data()) - rank(x);
    stretch.settings = settingsBetween(x, m_next.data(), 1);
    return stretch;
}
