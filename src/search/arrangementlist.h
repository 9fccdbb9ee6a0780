#pragma once

#include "positionset.h"
#include "textsource.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The list a search makes, computed rather than stored: the word itself, then every
// other distinct arrangement of its characters, one per line, joined by "\r\n", in the
// order the search discovers them.
//
//   ArrangementList list(u"TEA");   // TEA TAE ETA EAT ATE AET
//   list.lineCount();               // 6
//   std::int32_t setting[4];
//   list.unrank(2, setting);        // setting[1..3] = 2 1 3: E, T, A, the line "ETA"
//   list.step(setting);             // 2 3 1: "EAT"
//
// A character is a code point (textcoding.h): a surrogate pair moves as one, so every
// line has the word's units, in whole pairs. Nothing grows with the list; a run only says
// how many of its lines it has reached.
//
// Line k is a function of k. The search keeps a candidate exactly when equal characters
// keep their positions in increasing order (call such a setting kept), and it discovers
// the kept settings in lexicographic order, so line k is the k-th kept setting, counting
// the identity (the word itself) as line 0.
// - Unranking: at each place the choices are, for each character, its smallest unused
//   position, in increasing order; choosing one leaves a multinomial number of
//   completions. The head of a setting is the identity's for as long as the completions
//   of the rest exceed k, so only a short tail is decided choice by choice. Exact for
//   every line up to 2^64 - 1, whatever the word's length: completion counts are exact
//   below 2^64 and only ever compared with a line number.
// - Stepping: from a kept setting to the next one, the rightmost place that can take a
//   larger choice takes the smallest such, and the places right of it take the positions
//   left over in increasing order (std::next_permutation when all characters differ).
// - Reading: a few cursors remember the lines read last, so reading on line after line
//   costs a step per line and reading the same line again costs nothing more.
//
// Costs, for a word of n characters of k kinds: unranking O(n + t k) for a tail of t
// places (t <= 21 for words whose characters all differ); a step amortised O(1) for such
// words, O(m + n / 64) for m changed places otherwise; a read O(units read) from a cursor,
// plus O(n) a line for a word holding surrogate pairs (a unit's place is then a sum).
// Memory: O(n) for the word, O(t) for the completion counts, four cursors of n positions.
// One thread: reads share the cursors.
class ArrangementList final : public TextSource {
public:
    // Completion counts while unranking: below 2^64 times n, so 128 bits hold them
    // exactly; a fixed width, kept on the stack.
    using Completions = boost::multiprecision::uint128_t;

    // word: at least one character.
    explicit ArrangementList(std::u16string word);

    const std::u16string &word() const { return m_word; }
    // The characters n: the places of a setting.
    int length() const { return m_n; }
    // The units of every line: the word's.
    std::int64_t lineUnits() const { return std::int64_t(m_word.size()); }

    // The number of lines of the whole list (the distinct arrangements), or UINT64_MAX
    // when there are at least that many.
    std::uint64_t lineCount() const;
    // The units of the text made of the first `lines` lines (at least one).
    std::int64_t unitsOfLines(std::uint64_t lines) const { return std::int64_t(lines) * (lineUnits() + 2) - 2; }

    // Writes the setting of line `line` into positions[1..n]: a line below lineCount(),
    // or any 64-bit line of a list of more lines.
    void unrank(std::uint64_t line, std::int32_t *positions) const;
    // Moves positions[1..n], a kept setting, to the next kept one; false when it was the
    // last (the setting is then left as it was, or for a word of distinct characters
    // turned back to the identity).
    bool step(std::int32_t *positions) const;

    void read(std::int64_t from, std::int64_t length, char16_t *out) const override;
    bool isLatin1() const override { return m_latin1; }
    // Lines of the word's units; a word holding carriage returns or line feeds but not both puts
    // the same number of lone breaks in every line. One holding both has no fixed shape.
    LineShape lineShape() const override { return m_shape; }
    // Every line, one arrangement, has the word's units.
    std::int64_t listLineLength() const override { return std::int64_t(m_word.size()); }

private:
    struct Cursor {
        std::uint64_t line = 0;
        std::uint64_t lastUse = 0;
        std::vector<std::int32_t> positions; // elements 1..n; empty while unused
    };
    const std::int32_t *positionsOfLine(std::uint64_t line) const;
    // Units [column, column + count) of the line whose setting is positions[1..n], for a
    // word holding pairs. O(n).
    void readPairs(const std::int32_t *positions, std::int64_t column, std::int64_t count, char16_t *out) const;
    bool stepWithRepeats(std::int32_t *positions) const;
    // Unranking's choices at places head+1..n among the kinds in `order`: Number is 64
    // bits when the tail's completions are below 2^64, else Completions.
    template<class Number>
    void chooseTail(int head, Number completions, Number rank, std::vector<int> &order, std::int32_t *positions) const;

    std::u16string m_word;
    int m_n = 0;
    std::vector<std::int32_t> m_unitAt; // for a word holding pairs: by position, its first unit; then the word's size
    bool m_latin1 = true;
    bool m_allDistinct = true;
    LineShape m_shape;
    std::vector<int> m_kindOf;                            // by position: its character's kind
    std::vector<std::vector<std::int32_t>> m_positionsOf; // by kind: its positions, increasing
    // m_tail[t]: the completions of the last t places of the identity, exact below 2^64;
    // the last entry is the first at or above 2^64 (saturated here, exact in m_lastTail)
    // or the whole list's count.
    std::vector<std::uint64_t> m_tail;
    Completions m_lastTail;

    // Scratch for stepping and unranking, and the read cursors.
    mutable PositionSet m_inSuffix{0};            // the positions in the suffix
    mutable PositionSet m_leaders{0};             // the smallest position of each kind in the suffix
    mutable std::vector<std::int32_t> m_leaderOf; // by kind: its smallest position in the suffix, 0 for none
    mutable std::vector<int> m_remaining;         // by kind, while unranking
    mutable std::vector<int> m_nextIndex;         // by kind, while unranking
    mutable Cursor m_cursors[4];
    mutable std::uint64_t m_uses = 0;
};
