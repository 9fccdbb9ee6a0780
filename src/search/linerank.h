#pragma once

#include "arrangementlist.h"
#include "exactcount.h"
#include "listarithmetic.h"

#include <optional>
#include <string_view>

// Where an arrangement stands in its word's list, and the list's size, exactly for a word
// of any length. Built on listarithmetic's choice order: the rank of a line is the sum,
// over its places, of the completions of the choices tried before the one it makes.

// The number of lines of the list of `list`'s word: n! / (c1! c2! ...). O(n) products.
ExactCount exactLineCount(const ArrangementList &list);

// Ranks many arrangements of one word: the word's tally and the scratch of a ranking are
// made once, so a ranking allocates nothing (one thread at a time). Counts in 64 bits
// while the list's lines fit there, in ExactCount beyond.
class LineRanker {
public:
    explicit LineRanker(std::u16string_view word);
    LineRanker(const LineRanker &) = delete; // its choice order refers to its own tally
    LineRanker &operator=(const LineRanker &) = delete;

    // The line (0-based) holding `arrangement`, or nullopt when it is not an arrangement
    // of the word (other characters, or as many but not as often; a surrogate pair is one
    // character). O(n k) for n characters of k kinds.
    std::optional<ExactCount> lineOf(std::u16string_view arrangement) const;

private:
    template<class Count>
    Count rank(const std::vector<int> &kindAt, const Count &lines) const;

    WordTally m_tally;
    ExactCount m_lines;
    mutable ChoiceOrder m_order;
    mutable std::vector<int> m_kindAt; // by place, from 0
    mutable std::vector<int> m_seen;   // by kind
};

// LineRanker(list.word()).lineOf(arrangement).
std::optional<ExactCount> lineOf(const ArrangementList &list, std::u16string_view arrangement);
