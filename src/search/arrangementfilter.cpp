#include "arrangementfilter.h"

#include <algorithm>
#include <unordered_map>

ArrangementFilter::ArrangementFilter(const std::u16string &word)
    : m_n(int(word.size())), m_previousEqual(std::size_t(m_n) + 1, 0), m_seenIn(std::size_t(m_n) + 1, 0)
{
    std::unordered_map<char16_t, std::int32_t> lastPosition;
    for (std::int32_t position = 1; position <= m_n; ++position) {
        const auto [found, first] = lastPosition.try_emplace(word[std::size_t(position) - 1], position);
        if (!first) {
            m_previousEqual[std::size_t(position)] = found->second;
            m_allDistinct = false;
            found->second = position;
        }
    }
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
