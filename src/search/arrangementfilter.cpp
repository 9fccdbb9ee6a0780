#include "arrangementfilter.h"

#include <QHash>
#include <algorithm>

ArrangementFilter::ArrangementFilter(const QString &word)
    : m_n(int(word.size())), m_previousEqual(std::size_t(m_n) + 1, 0), m_seenIn(std::size_t(m_n) + 1, 0)
{
    QHash<char16_t, std::int32_t> lastPosition;
    QHash<char16_t, int> counts;
    for (std::int32_t position = 1; position <= m_n; ++position) {
        const char16_t unit = word.at(position - 1).unicode();
        const auto found = lastPosition.constFind(unit);
        if (found != lastPosition.constEnd()) {
            m_previousEqual[std::size_t(position)] = *found;
            m_allDistinct = false;
        }
        lastPosition.insert(unit, position);
        ++counts[unit];
    }
    for (int count : std::as_const(counts))
        m_multiplicities.push_back(count);
}

bool ArrangementFilter::repeatsKeepTheirOrder(const std::int32_t *positions)
{
    if (++m_candidate == 0) {   // the marks wrapped: forget them all
        std::fill(m_seenIn.begin(), m_seenIn.end(), 0);
        m_candidate = 1;
    }
    // Every position must come after the earlier position holding the same character.
    for (int place = 1; place <= m_n; ++place) {
        const std::int32_t position = positions[place];
        const std::int32_t previous = m_previousEqual[std::size_t(position)];
        if (previous != 0 && m_seenIn[std::size_t(previous)] != m_candidate)
            return false;
        m_seenIn[std::size_t(position)] = m_candidate;
    }
    return true;
}

std::int64_t ArrangementFilter::distinctArrangements() const
{
    // Multiply in the multinomial coefficients C(total, k) one factor at a time; each
    // intermediate value is itself a whole binomial product, so the divisions are exact.
    std::int64_t result = 1;
    std::int64_t total = 0;
    for (int multiplicity : m_multiplicities) {
        for (int j = 1; j <= multiplicity; ++j) {
            ++total;
            __int128 next = (__int128)result * total / j;
            if (next > INT64_MAX)
                return -1;
            result = std::int64_t(next);
        }
    }
    return result;
}
