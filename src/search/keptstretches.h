#pragma once

#include "exactcount.h"

#include <array>
#include <bit>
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
// Two ways to step. following() starts from any setting and counts exactly for any
// length: O(m k + m n / 64) for the m places that change and the k different characters,
// plus arithmetic on counts of n log n bits. stepKept() starts from a kept setting of a
// word of up to 15 characters, where every count fits in 64 bits: one pass over the
// changed places with a bit set per kind, amortised O(1) places, the cost of a generator
// step.
class KeptStretches {
public:
    // Words whose counts of passes and settings all fit in 64 bits (15^15 < 2^64).
    static constexpr int longestQuickWord = 15;
    // Words whose exact counts stay cheap: i! for every i <= n takes O(n^2 log n) bits.
    static constexpr int longestCountedWord = 4096;

    // word: 2 to longestCountedWord characters, not all different.
    explicit KeptStretches(const std::u16string &word);

    struct Stretch {
        bool toKept = false;          // false: no kept setting follows; the stretch ends at the wrap
        int from = 1;                 // the first place of next() that differs from x
        ExactCount passes = 0;        // toKept: rank(next) - rank(x); otherwise 0
        std::uint64_t settings = 0;   // settings examined from x to next (or round to the identity), saturated
    };

    // The stretch from x (elements 1..n of the odometer) to the next kept setting, which
    // it leaves in next() from place `from` on. xIsKept: the caller knows x is kept,
    // which spares looking for its longest kept prefix.
    Stretch following(const std::int32_t *x, bool xIsKept);

    // The part of the stretch from x that ends at the pass whose advance examines the
    // setting `settingsAhead` + 1 settings after x: next() becomes the largest permutation
    // whose value is at most value(x) + settingsAhead. O(n^2) and counts of n log n bits.
    Stretch upToSetting(const std::int32_t *x, std::uint64_t settingsAhead);

    // For words of up to longestQuickWord characters: moves x (elements 1..n), a kept
    // setting, to the next kept one, up to `steps` times in a row; returns how many steps
    // were taken (fewer when the last kept setting is reached). Amortised O(1) places a
    // step, a generator step. The passes and settings a run of such steps spans are the
    // differences of quickRank() and quickReading() at its ends.
    int stepKept(std::int32_t *x, int steps) const
    {
        const int n = m_n;
        const std::uint64_t *sameKind = m_sameKind.data();
        std::uint64_t unused = 0;
        for (int taken = 0; taken < steps; ++taken)
            if (!step<false>(x, n, sameKind, unused, unused))
                return taken;
        return steps;
    }
    // One step, adding the passes and the settings between the two kept settings to
    // `passes` and `settings`; false, x and the sums untouched, at the last one.
    bool stepKept(std::int32_t *x, std::uint64_t &passes, std::uint64_t &settings) const
    {
        return step<true>(x, m_n, m_sameKind.data(), passes, settings);
    }
    // For words of up to longestQuickWord characters: the rank of x among the n!
    // orderings, from 0, and x read as base-n digits (places 1..n). O(n).
    std::uint64_t quickRank(const std::int32_t *x) const;
    std::uint64_t quickReading(const std::int32_t *x) const;

    // Elements 1..n of the setting a stretch leads to; only places from..n are written.
    const std::int32_t *next() const { return m_next.data(); }

    // The rank (1 for the identity) of a permutation among all n! in lexicographic order.
    // O(n^2 / 64) and counts of n log n bits.
    ExactCount rank(const std::int32_t *x) const;

    // i! for i = 0..n.
    const std::vector<ExactCount> &factorials() const { return m_factorial; }

private:
    // The members of a set of positions below 2^16, by two lookups in a table of 256
    // bytes: std::popcount may become a library call on a machine without a population
    // count instruction, and this runs at every changed place of a quick step.
    static int countQuick(std::uint64_t positions) { return bitsInByte[positions & 0xFF] + bitsInByte[positions >> 8]; }

    // The tables come as arguments, so that a caller stepping many times keeps them in
    // registers.
    template <bool measure>
    bool step(std::int32_t *x, const int n, const std::uint64_t *sameKind, std::uint64_t &passes,
              std::uint64_t &settings) const
    {
        // Right to left, each place's position joins the suffix; in a kept setting it is
        // the smallest of its kind there, so it becomes its kind's leader. The choices at
        // a place are the leaders of the suffix from that place on.
        // Place n alone has no larger choice: start with it in the suffix.
        std::uint64_t suffix = std::uint64_t(1) << x[n];   // the positions at places i..n
        std::uint64_t leaders = suffix;                     // of those, each kind's smallest
        std::uint64_t tailRank = 0;   // measure: x's rank among the orderings of places i..n, from 0
        std::uint64_t before = measure ? std::uint64_t(x[n]) * m_quickWeight[std::size_t(n)] : 0;   // measure: places i..n read as digits
        for (int i = n - 1; i >= 1; --i) {
            const std::int32_t position = x[i];
            const std::uint64_t bit = std::uint64_t(1) << position;
            if constexpr (measure) {
                tailRank += std::uint64_t(countQuick(suffix & (bit - 1))) * m_quickFactorial[std::size_t(n - i)];
                before += std::uint64_t(position) * m_quickWeight[std::size_t(i)];
            }
            leaders = (leaders & ~sameKind[position]) | bit;
            suffix |= bit;
            const std::uint64_t larger = leaders & ~(bit | (bit - 1));
            if (larger == 0)
                continue;
            const std::int32_t raised = std::countr_zero(larger);
            x[i] = raised;
            std::uint64_t rest = suffix & ~(std::uint64_t(1) << raised);
            for (int place = i + 1; place <= n; ++place) {
                x[place] = std::countr_zero(rest);
                rest &= rest - 1;
            }
            if constexpr (measure) {
                std::uint64_t after = 0;
                for (int place = i; place <= n; ++place)
                    after += std::uint64_t(x[place]) * m_quickWeight[std::size_t(place)];
                const std::uint64_t lowerChoices = std::uint64_t(countQuick(suffix & ((std::uint64_t(1) << raised) - 1)));
                passes += lowerChoices * m_quickFactorial[std::size_t(n - i)] - tailRank;
                settings += after - before;
            }
            return true;
        }
        return false;
    }

    static constexpr std::array<std::uint8_t, 256> bitsInByte = [] {
        std::array<std::uint8_t, 256> table{};
        for (int byte = 1; byte < 256; ++byte)
            table[std::size_t(byte)] = std::uint8_t(table[std::size_t(byte / 2)] + (byte & 1));
        return table;
    }();

    // The settings from x to y, which agree left of place `from` (y larger), saturated.
    std::uint64_t settingsBetween(const std::int32_t *x, const std::int32_t *y, int from) const;
    std::uint64_t settingsToWrap(const std::int32_t *x) const;
    ExactCount value(const std::int32_t *x) const;

    int m_n;
    std::vector<int> m_kindOf;                            // by position: its character's kind
    std::vector<std::vector<std::int32_t>> m_positionsOf; // by kind: its positions, increasing
    std::vector<int> m_used;                              // by kind: positions used in the kept prefix
    std::vector<ExactCount> m_factorial;                  // m_factorial[i] = i!
    ExactCount m_wholeWalk;                               // n^n
    int m_firstSmallWeight;                               // the first place whose weight is below 2^64
    std::vector<std::int32_t> m_next;
    // For stepKept, words of up to longestQuickWord characters:
    std::vector<std::uint64_t> m_quickFactorial;   // i!
    std::vector<std::uint64_t> m_quickWeight;      // n^(n-i)
    std::vector<std::uint64_t> m_sameKind;         // by position: the bits of its kind's positions
};
