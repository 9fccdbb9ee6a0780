#include "keptstretches.h"

#include "characterkinds.h"
#include "odometer.h"
#include "positionset.h"
#include "textcoding.h"

#include <algorithm>
#include <climits>

KeptStretches::KeptStretches(const std::u16string &word)
    : m_n(characterCount(word)), m_factorial(::factorials(m_n)),
      m_wholeWalk(boost::multiprecision::pow(ExactCount(m_n), unsigned(m_n))), m_next(std::size_t(m_n) + 1, 0)
{
    CharacterKinds kinds(word);
    m_kindOf = std::move(kinds.kindOf);
    m_positionsOf = std::move(kinds.positions);
    m_used.assign(m_positionsOf.size(), 0);
    // Place p weighs n^(n-p): below 2^64 for the last `powers` + 1 places.
    int powers = 0;
    for (std::uint64_t power = 1; power <= UINT64_MAX / std::uint64_t(m_n) && powers < m_n; power *= std::uint64_t(m_n))
        ++powers;
    m_firstSmallWeight = m_n - powers;
    if (m_n <= longestQuickWord) {
        const std::vector<ExactCount> weights = PositionOdometer::weights(m_n);
        for (int i = 0; i <= m_n; ++i) {
            m_quickFactorial.push_back(m_factorial[std::size_t(i)].convert_to<std::uint64_t>());
            m_quickWeight.push_back(weights[std::size_t(i)].convert_to<std::uint64_t>());
        }
    }
}

namespace {

// A positive count read as base-n digits d[from..n] (d[j] may be negative), by Horner's
// rule, saturated at 2^64 - 1: once the digits read so far make at least 2 while the
// places left weigh 2^64 or more, or make 2^65, the rest cannot bring it below 2^64
// (they add less than the weight of the place before them in either direction). So the
// sum never grows past a few words. O(n - from).
template<class Digit>
std::uint64_t saturatedReading(int n, int from, int firstSmallWeight, Digit digit)
{
    static const ExactCount large = ExactCount(1) << 65;
    ExactCount sum = 0;
    for (int j = from; j <= n; ++j) {
        if (sum >= 2 && (j - 1 < firstSmallWeight || sum >= large))
            return UINT64_MAX;
        sum = sum * n + digit(j);
    }
    return saturated(sum);
}

} // namespace

std::uint64_t KeptStretches::quickRank(const std::int32_t *x) const
{
    std::uint64_t result = 0;
    std::uint64_t used = 0;
    for (int i = 1; i <= m_n; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << x[i];
        result += std::uint64_t(x[i] - 1 - countQuick(used & (bit - 1))) * m_quickFactorial[std::size_t(m_n - i)];
        used |= bit;
    }
    return result;
}

std::uint64_t KeptStretches::quickReading(const std::int32_t *x) const
{
    std::uint64_t total = 0;
    for (int i = 1; i <= m_n; ++i)
        total += std::uint64_t(x[i]) * m_quickWeight[std::size_t(i)];
    return total;
}

std::uint64_t KeptStretches::settingsBetween(const std::int32_t *x, const std::int32_t *y, int from) const
{
    return saturatedReading(m_n, from, m_firstSmallWeight, [&](int j) { return y[j] - x[j]; });
}

std::uint64_t KeptStretches::settingsToWrap(const std::int32_t *x) const
{
    // On to n, ..., n, then round to the identity: n^n less the way from the identity to x.
    return saturatedReading(m_n, 0, m_firstSmallWeight, [&](int j) { return j == 0 ? 1 : j - x[j]; });
}

ExactCount KeptStretches::tailRank(const std::int32_t *x, int from) const
{
    PositionSet right(m_n);
    ExactCount result = 0;
    for (int i = m_n; i >= from; --i) {
        const int smallerRight = right.countBelow(x[i]);
        if (smallerRight != 0)
            result += m_factorial[std::size_t(m_n - i)] * smallerRight;
        right.add(x[i]);
    }
    return result;
}

KeptStretches::Way KeptStretches::between(const std::int32_t *x, const std::int32_t *y) const
{
    Way way;
    if (m_n <= longestQuickWord) {
        way.passes = quickRank(y) - quickRank(x);
        way.settings = quickReading(y) - quickReading(x);
        return way;
    }
    int from = 1;
    while (from <= m_n && x[from] == y[from])
        ++from;
    if (from > m_n)
        return way;
    way.passes = tailRank(y, from) - tailRank(x, from);
    way.settings = settingsBetween(x, y, from);
    return way;
}

ExactCount KeptStretches::value(const std::int32_t *x) const
{
    ExactCount total = 0;
    for (int i = 1; i <= m_n; ++i)
        total = total * m_n + (x[i] - 1);
    return total;
}

ExactCount KeptStretches::rank(const std::int32_t *x) const
{
    ExactCount result = 1;
    PositionSet used(m_n);
    for (int i = 1; i <= m_n; ++i) {
        const int smallerRight = x[i] - 1 - used.countBelow(x[i]);
        if (smallerRight != 0)
            result += m_factorial[std::size_t(m_n - i)] * smallerRight;
        used.add(x[i]);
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
        for (std::size_t c = 0; c < m_positionsOf.size(); ++c)
            m_used[c] = int(m_positionsOf[c].size());
    } else {
        std::fill(m_used.begin(), m_used.end(), 0);
    }
    while (keptPrefix < n) {
        const std::int32_t position = x[keptPrefix + 1];
        const int c = m_kindOf[std::size_t(position)];
        if (m_positionsOf[std::size_t(c)][std::size_t(m_used[std::size_t(c)])] != position)
            break;
        ++m_used[std::size_t(c)];
        ++keptPrefix;
    }

    // From the right: give back each place's position, and look for a larger valid value.
    PositionSet right(n);      // the positions at places i..n
    ExactCount rankOfTail = 0; // x's rank among the orderings of its places i..n, less 1
    for (int i = n; i >= 1; --i) {
        const std::int32_t position = x[i];
        if (i <= keptPrefix)
            --m_used[std::size_t(m_kindOf[std::size_t(position)])];
        const int smallerRight = right.countBelow(position);
        if (smallerRight != 0)
            rankOfTail += m_factorial[std::size_t(n - i)] * smallerRight;
        right.add(position);
        if (i > keptPrefix + 1)
            continue;
        std::int32_t raised = INT32_MAX;
        for (std::size_t c = 0; c < m_positionsOf.size(); ++c) {
            const std::vector<std::int32_t> &positions = m_positionsOf[c];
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
        right.remove(raised);
        std::int32_t rest = 0;
        for (int place = i + 1; place <= n; ++place) {
            rest = right.firstAbove(rest);
            m_next[std::size_t(place)] = rest;
        }
        stretch.passes = m_factorial[std::size_t(n - i)] * right.countBelow(raised) - rankOfTail;
        stretch.settings = settingsBetween(x, m_next.data(), i);
        return stretch;
    }
    Stretch last;
    last.settings = settingsToWrap(x);
    return last;
}

KeptStretches::Stretch KeptStretches::upToSetting(const std::int32_t *x, std::uint64_t settingsAhead)
{
    const int n = m_n;
    const ExactCount target = value(x) + settingsAhead;
    Stretch stretch;
    stretch.from = 1;
    if (target >= m_wholeWalk) {
        // Past n, ..., n: the setting lies in the last permutation's advance.
        for (int i = 1; i <= n; ++i)
            m_next[std::size_t(i)] = n + 1 - i;
    } else {
        // The target's digits, as positions 1..n.
        std::vector<std::int32_t> digit(std::size_t(n) + 1, 0);
        ExactCount rest = target;
        for (int i = n; i >= 1; --i) {
            digit[std::size_t(i)] = (rest % n).convert_to<std::int32_t>() + 1;
            rest /= n;
        }
        // Its longest prefix of distinct digits.
        PositionSet prefix(n);
        int distinct = 0;
        while (distinct < n && !prefix.has(digit[std::size_t(distinct) + 1]))
            prefix.add(digit[std::size_t(++distinct)]);
        if (distinct == n) {
            for (int i = 1; i <= n; ++i)
                m_next[std::size_t(i)] = digit[std::size_t(i)];
        } else {
            // The rightmost place that can go below the target's digit, the largest such
            // value there, then the rest in decreasing order. x itself qualifies, so one does.
            for (int i = distinct + 1; i >= 1; --i) {
                if (i <= distinct)
                    prefix.remove(digit[std::size_t(i)]); // now the digits of places 1..i-1
                std::int32_t lower = digit[std::size_t(i)] - 1;
                while (lower >= 1 && prefix.has(lower))
                    --lower;
                if (lower < 1)
                    continue;
                for (int place = 1; place < i; ++place)
                    m_next[std::size_t(place)] = digit[std::size_t(place)];
                m_next[std::size_t(i)] = lower;
                prefix.add(lower);
                std::int32_t largest = n + 1;
                for (int place = i + 1; place <= n; ++place) {
                    do
                        --largest;
                    while (prefix.has(largest));
                    m_next[std::size_t(place)] = largest;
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
