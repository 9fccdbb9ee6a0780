#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decides whether the candidate built from a setting of positions is an arrangement the
// search has not kept yet, without looking at the list kept so far.
//
// The odometer visits settings in lexicographic order, so of all the settings that
// build the same text, the first one visited is the one in which equal characters keep
// their positions in increasing order. A candidate is new exactly when its setting is
// that first one. This compares whole arrangements (a word holding carriage returns or
// line feeds gets no false matches across line breaks), and costs O(n) per candidate,
// however long the list has grown; a word whose characters all differ costs O(1).
class ArrangementFilter {
public:
    explicit ArrangementFilter(const std::u16string &word);

    // positions: elements 1..n of the odometer.
    bool isFirstOfItsArrangement(const std::int32_t *positions)
    {
        return m_allDistinct || repeatsKeepTheirOrder(positions);
    }

    bool allDistinct() const { return m_allDistinct; }

private:
    bool repeatsKeepTheirOrder(const std::int32_t *positions);

    int m_n = 0; // the word's characters
    bool m_allDistinct = true;
    std::vector<std::int32_t> m_previousEqual; // by position: the last earlier position with the same character, or 0
    std::vector<std::uint32_t> m_seenIn;       // by position: the candidate in which it was last placed
    std::uint32_t m_candidate = 0;
};
