/*
 * Records, for each word position, the last earlier position holding the same character. A
 * candidate passes only if each such earlier position is placed before it, checked with
 * per-candidate marks that need no clearing.
 */
#include "arrangementfilter.h"

#include "characterkinds.h"

#include <algorithm>

ArrangementFilter::ArrangementFilter(const std::u16string &word)
{
    const CharacterKinds kinds(word);
    m_n = kinds.length();
    m_previousEqual.assign(std::size_t(m_n) + 1, 0);
    m_seenIn.assign(std::size_t(m_n) + 1, 0);
    m_allDistinct = kinds.positions.size() == std::size_t(m_n);
    for (const std::vector<std::int32_t> &positions : kinds.positions)
        for (std::size_t i = 1; i < positions.size(); ++i)
            m_previousEqual[std::size_t(positions[i])] = positions[i - 1];
}

bool ArrangementFilter::repeatsKeepTheirOrder(const std::int32_t *positions)
{
    if (++m_candidate == 0) { // the marks wrapped: forget them all
        std::fill(m_seenIn.begin(), m_seenIn.end(), 0);
        m_candidate = 1;
    }
    // Every position must come after the earlier position holding the same character.
    for (int place = 1; place <= m_n; ++place) {
        const std::int32_t position = positions[place];
        const std::int32_t previous = m_previousEqual[std::size_t(position)];
        // For "TEE", position 3's previous is 2, so in setting 1 3 2 position 3 comes before 2 is
        // marked, and the candidate fails.
        if (previous != 0 && m_seenIn[std::size_t(previous)] != m_candidate)
            return false;
        m_seenIn[std::size_t(position)] = m_candidate;
    }
    return true;
}
