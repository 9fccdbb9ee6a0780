#pragma once

#include "count.h"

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
// among the n! permutations) and in examined settings (the difference of the two
// settings read as base-n numbers, plus the wrap when no kept setting follows and the
// stretch runs round to the identity).
//
// Cost: O(m k) for the m places that change and the k different characters; m is a few
// places per kept setting on average. Words of up to 34 characters (n! below 2^128);
// setting counts are exact up to 26 characters (n^n below 2^128) and saturate beyond.
class KeptStretches {
public:
    static constexpr int longestWord = 34;
    static constexpr int longestExactWord = 26;

    // word: 2 to longestWord characters.
    explicit KeptStretches(const std::u16string &word);

    struct Stretch {
        bool toKept = false;     // false: no kept setting follows; the stretch ends at the wrap
        int from = 1;            // the first place of next() that differs from x
        WideCount passes = 0;    // toKept: rank(next) - rank(x); otherwise 0
        WideCount settings = 0;  // settings examined from x to next (or round to the identity)
    };

    // The stretch from x (elements 1..n of the odometer) to the next kept setting, which
    // it leaves in next() from place `from` on. xIsKept: the caller knows x is kept,
    // which spares looking for its longest kept prefix.
    Stretch following(const std::int32_t *x, bool xIsKept);

    // The part of the stretch from x that ends at the pass whose advance examines the
    // setting `settingsAhead` + 1 settings after x: next() becomes the largest permutation
    // whose value is at most value(x) + settingsAhead. Only for words of up to
    // longestExactWord characters. O(n^2).
    Stretch upToSetting(const std::int32_t *x, WideCount settingsAhead);

    // Elements 1..n of the setting a stretch leads to; only places from..n are written.
    const std::int32_t *next() const { return m_next.data(); }

    // The rank (1 for the identity) of a permutation among all n! in lexicographic order.
    WideCount rank(const std::int32_t *x) const;

private:
    WideCount settingsBetween(const std::int32_t *x, const std::int32_t *y, int from) const;
    WideCount settingsToWrap(const std::int32_t *x) const;
    WideCount value(const std::int32_t *x) const;

    int m_n;
    std::vector<int> m_class;                     // by position: its character's class
    std::vector<std::vector<std::int32_t>> m_positions;   // by class: its positions, increasing
    std::vector<int> m_used;                      // by class: positions used in the kept prefix
    std::vector<WideCount> m_factorial;           // m_factorial[i] = i!
    std::vector<WideCount> m_weight;              // by place i: n^(n-i), when exact
    std::vector<long double> m_wideWeight;        // the same, beyond longestExactWord
    std::vector<std::int32_t> m_next;
};
