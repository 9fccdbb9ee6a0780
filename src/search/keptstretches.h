#pragma once

#include "exactcount.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The settings of the odometer whose candidates a search keeps, and the stretches of
// duplicate candidates between them, for a word with repeated characters.
//
// A candidate is kept exactly when equal characters keep their positions in increasing
// order; call such a setting kept. The odometer visits settings in lexicographic order,
// so the kept settings come in lexicographic order too, and from any setting x the next
// kept one is found directly: the valid values for a place are, for each character, its
// smallest position not used to the left; the rightmost place that can take a larger
// valid value (inside x's longest kept prefix, or just past it) takes the smallest such,
// and the places right of it take the positions left over, in increasing order.
//
// A stretch is measured two ways: in passes (the difference of the two settings' ranks
// among the n! permutations, exact for any length) and in examined settings (the
// difference of the two settings read as base-n numbers, plus the wrap when no kept
// setting follows and the stretch runs round to the identity; exact below 2^64, the
// largest 64-bit value standing for every count beyond, as the pump takes it).
//
// following() steps from any setting and counts exactly for any length: O(m k + m n / 64)
// for the m places that change and the k different characters, plus arithmetic on counts
// of n log n bits. between() measures a longer way at once, from its two ends.
class KeptStretches {
public:
    // Words whose counts of passes and settings all fit in 64 bits (15^15 < 2^64).
    static constexpr int longestQuickWord = 15;
    // Words whose exact counts stay cheap: i! for every i <= n takes O(n^2 log n) bits.
    static constexpr int longestCountedWord = 4096;

    // word: 2 to longestCountedWord characters, not all different.
    explicit KeptStretches(const std::u16string &word);

    struct Stretch {
        bool toKept = false;        // false: no kept setting follows; the stretch ends at the wrap
        int from = 1;               // the first place of next() that differs from x
        ExactCount passes = 0;      // toKept: rank(next) - rank(x); otherwise 0
        std::uint64_t settings = 0; // settings examined from x to next (or round to the identity), saturated
    };

    // The stretch from x (elements 1..n of the odometer) to the next kept setting, which
    // it leaves in next() from place `from` on. xIsKept: the caller knows x is kept,
    // which spares looking for its longest kept prefix.
    Stretch following(const std::int32_t *x, bool xIsKept);

    // The part of the stretch from x that ends at the pass whose advance examines the
    // setting `settingsAhead` + 1 settings after x: next() becomes the largest permutation
    // whose value is at most value(x) + settingsAhead. O(n^2) and counts of n log n bits.
    Stretch upToSetting(const std::int32_t *x, std::uint64_t settingsAhead);

    // The way from x to a later setting y (elements 1..n of each): passes and settings
    // as a stretch counts them. O(n) in 64 bits for words of up to longestQuickWord
    // characters; beyond, O(m n / 64) for the m places from the first that differs, and
    // counts of n log n bits.
    struct Way {
        ExactCount passes = 0;
        std::uint64_t settings = 0; // saturated
    };
    Way between(const std::int32_t *x, const std::int32_t *y) const;

    // Elements 1..n of the setting a stretch leads to; only places from..n are written.
    const std::int32_t *next() const { return m_next.data(); }

    // The rank (1 for the identity) of a permutation among all n! in lexicographic order.
    // O(n^2 / 64) and counts of n log n bits.
    ExactCount rank(const std::int32_t *x) const;

    // i! for i = 0..n.
    const std::vector<ExactCount> &factorials() const { return m_factorial; }

private:
    // For words of up to longestQuickWord characters: the rank of x among the n!
    // orderings, from 0, and x read as base-n digits (places 1..n). O(n).
    std::uint64_t quickRank(const std::int32_t *x) const;
    std::uint64_t quickReading(const std::int32_t *x) const;

    // The members of a set of positions below 2^16, by two lookups in a table of 256
    // bytes: std::popcount may become a library call on a machine without a population
    // count instruction, and this runs at every place of a quick rank.
    static int countQuick(std::uint64_t positions) { return bitsInByte[positions & 0xFF] + bitsInByte[positions >> 8]; }

    static constexpr std::array<std::uint8_t, 256> bitsInByte = [] {
        std::array<std::uint8_t, 256> table{};
        for (int byte = 1; byte < 256; ++byte)
            table[std::size_t(byte)] = std::uint8_t(table[std::size_t(byte / 2)] + (byte & 1));
        return table;
    }();

    // The settings from x to y, which agree left of place `from` (y larger), saturated.
    std::uint64_t settingsBetween(const std::int32_t *x, const std::int32_t *y, int from) const;
    std::uint64_t settingsToWrap(const std::int32_t *x) const;
    // x's rank among the orderings of its places from..n, from 0.
    ExactCount tailRank(const std::int32_t *x, int from) const;
    ExactCount value(const std::int32_t *x) const;

    int m_n;
    std::vector<int> m_kindOf;                            // by position: its character's kind
    std::vector<std::vector<std::int32_t>> m_positionsOf; // by kind: its positions, increasing
    std::vector<int> m_used;                              // by kind: positions used in the kept prefix
    std::vector<ExactCount> m_factorial;                  // m_factorial[i] = i!
    ExactCount m_wholeWalk;                               // n^n
    int m_firstSmallWeight;                               // the first place whose weight is below 2^64
    std::vector<std::int32_t> m_next;
    // For between(), words of up to longestQuickWord characters:
    std::vector<std::uint64_t> m_quickFactorial; // i!
    std::vector<std::uint64_t> m_quickWeight;    // n^(n-i)
};
