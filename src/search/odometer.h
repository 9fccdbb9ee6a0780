#pragma once

#include "exactcount.h"
#include "pacer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The position odometer: n wheels, each showing a position 1..n, the rightmost turning
// fastest. It stops only on settings whose wheels all differ, so it walks the orderings
// of 1..n in lexicographic order, starting from the identity 1, 2, ..., n; after the
// last one, n, ..., 1, it wraps (element 0 takes the carry) and comes back to the identity.
//
// Cost. Read as an n-digit number, each advance moves to the next larger setting with
// distinct digits, so a complete walk of n! advances examines every one of the n^n
// settings exactly once, and every examined setting begins with one event pump call.
// This odometer does not visit the rejected settings one by one: an advance finds the
// next permutation directly (amortised O(1), like std::next_permutation) and tells the
// pacer in one call how many settings lay between, the difference of the two settings
// read as base-n numbers over the places that changed. So an advance costs O(1)
// amortised, not O(n^2) per setting, and the pump still accounts n^n calls for a complete
// walk. Counts are exact for n <= 15 (n^n < 2^64); beyond, a count too large for 64 bits
// is passed as the largest 64-bit value.
class PositionOdometer {
public:
    // Set up: element 0 is 0, element i is i.
    explicit PositionOdometer(int n);

    // The weight of each wheel read as a digit: n^(n-i) for wheel i, element 0's n^n the
    // whole walk. Exact, for any n. O(n) multiplications.
    static std::vector<ExactCount> weights(int n);

    // Elements 0..n; element 0 counts the wraps.
    const std::vector<std::int32_t> &positions() const { return m_positions; }
    std::int32_t operator[](int i) const { return m_positions[std::size_t(i)]; }

    // Moves to the next permutation, telling the pacer the settings examined on the way.
    void advance(Pacer &pacer);

    // Moves to a later permutation that agrees with this one left of place `from`, taking
    // places from..n of `setting` (elements 1..n); the caller has told the pacer the
    // settings in between. O(n - from).
    void jumpTo(int from, const std::int32_t *setting);
    // Moves round to the identity past the wrap, as the advance from the last permutation
    // does (element 0 takes the carry). O(n).
    void wrapToIdentity();
    // The settings the advances from here to a later permutation (elements 1..n of
    // `setting`), or round to the identity past the wrap, examine in all, as the pump
    // takes them: the difference of the two settings read as base-n numbers, exact for
    // walks of at most 15 wheels; beyond, in long double and the largest 64-bit value for
    // a count too large for 64 bits, as an advance does. A caller that jumps accounts
    // them at once. O(n).
    std::uint64_t settingsTo(const std::int32_t *setting) const;
    std::uint64_t settingsToWrap() const;

    // Whether the walk has wrapped: the last permutation has been left.
    bool wrapped() const { return m_positions[0] != 0; }

private:
    // The next permutation: raise the rightmost wheel k that has a larger value on its
    // right to the smallest such, then put the wheels right of it in increasing order;
    // from the last permutation n, ..., 1 back to the identity, element 0 taking the
    // carry. Returns k, 0 for the wrap. Amortised O(1).
    int step()
    {
        std::int32_t *p = m_positions.data();
        const int n = m_n;
        int k = n - 1;
        while (k >= 1 && p[k] > p[k + 1])
            --k;
        if (k < 1) {
            std::reverse(p + 1, p + n + 1);
            p[0] += 1;
            return 0;
        }
        int l = n;
        while (p[l] < p[k])
            --l;
        std::swap(p[k], p[l]);
        std::reverse(p + k + 1, p + n + 1);
        return k;
    }
    // What the step that changed places k..n (k = 0: the wrap) added to the reading, in
    // `weights` (exact modulo 2^64, or long double). O(n - k).
    template<class Number>
    Number stepChange(int k, const Number *weights) const;

    int m_n;
    std::vector<std::int32_t> m_positions;
    std::vector<std::uint64_t> m_weights;   // n^(n-i) for wheel i, modulo 2^64: exact while m_exact
    std::vector<long double> m_wideWeights; // the same in long double, for n > 15 (infinite past the range)
    bool m_exact;                           // n^n fits in 64 bits
};
