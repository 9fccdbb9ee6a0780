#pragma once

#include "arrangementlist.h"
#include "characterkinds.h"
#include "exactcount.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// Counting a word's list of arrangements line by line, exactly and for any length: what
// ranking, unranking beyond 2^64 and pattern matching share.
//
// A line is a kept setting: equal characters keep their positions in increasing order,
// and the settings come in lexicographic order. So a line is fixed by the kind of
// character at each place, and at each place the kinds still to be placed are tried in
// the order of their smallest unused positions; a choice leaves a multinomial number of
// completions: the completions M of r places, times the kind's remaining count, over r.
struct WordTally {
    explicit WordTally(std::u16string_view word);

    CharacterKinds kinds;
    std::vector<int> counts; // by kind: how often it occurs
    std::unordered_map<char32_t, int> kindOfCharacter;
    std::vector<int> kindOfLatin1; // by character below U+0100: its kind, or -1

    // The kind of a character (textcoding.h), or nullopt when the word lacks it.
    std::optional<int> kindOf(char32_t character) const;
    int length() const { return int(kinds.kindOf.size()) - 1; }
};

// (c1 + c2 + ...)! / (c1! c2! ...), exactly. O(total) multiplications.
ExactCount multinomial(const std::vector<int> &counts);

// M part / whole, exactly, where the result is known to be whole: M times the characters of one
// or more kinds over the characters left, a sum of completion counts. In 64 bits M part may not
// fit, so the quotient and the remainder of M / whole are scaled apart.
inline std::uint64_t scaledCount(std::uint64_t m, unsigned part, unsigned whole)
{
    return (m / whole) * part + (m % whole) * part / whole;
}
inline ExactCount scaledCount(const ExactCount &m, unsigned part, unsigned whole) { return m * part / whole; }

// The kinds still to be placed, in the order they are tried at the next place: by their
// smallest unused position. Taking a kind moves it back or drops it, O(k) for k kinds.
class ChoiceOrder {
public:
    explicit ChoiceOrder(const WordTally &tally);
    // Back to the start, with nothing placed: reuses the storage. O(k).
    void reset();

    // The kinds with characters left, in the order of their smallest unused positions.
    const std::vector<int> &kinds() const { return m_order; }
    int remaining(int kind) const { return m_remaining[std::size_t(kind)]; }
    std::int32_t smallestUnused(int kind) const;
    // Places one character of `kind` (which has some left) at the next place; returns the
    // position it takes.
    std::int32_t take(int kind);

private:
    const WordTally &m_tally;
    std::vector<int> m_order;
    std::vector<int> m_remaining; // by kind
    std::vector<int> m_used;      // by kind: how many of its positions are taken
};

// The kind at each place (from 1) of a kept setting.
std::vector<int> kindsOfSetting(const WordTally &tally, const std::int32_t *positions);

// Line `line` of the list (0-based, below the number of lines) as a setting in
// positions[1..n]; lines below 2^64 go to ArrangementList::unrank, others are unranked
// here. O(n k) operations on counts of up to log2(lines) bits.
void unrankAnyLine(const ArrangementList &list, const WordTally &tally, const ExactCount &line,
                   std::int32_t *positions);
