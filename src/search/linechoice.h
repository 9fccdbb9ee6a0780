#pragma once

#include "exactcount.h"

#include <cstdint>
#include <vector>

// Choosing lines of a list by their numbers alone, without reading the list: an exact
// share of it for one of N jobs, or a uniform random sample. Both are arithmetic on the
// list's length, so they cost nothing per line of the list.
//
//     const JobPart part = jobPart(6227020800, 2, 3);      // lines [2075673600, 4151347200)
//     SeededRandom random(42);
//     const std::vector<ExactCount> lines = sampleLines(120, 5, random);   // 5 distinct, in order

// Lines [first, end) of a list of `lines` lines: share `job` (from 1) of `jobs` equal
// shares, which differ in size by at most one line and, concatenated in order, make the
// whole list. job in [1, jobs]. O(1) products.
struct JobPart {
    ExactCount first;
    ExactCount end;
};
JobPart jobPart(const ExactCount &lines, std::uint64_t job, std::uint64_t jobs);

// Pseudo-random numbers that are the same for the same seed on every platform and
// compiler: SplitMix64 (a 64-bit counter through a fixed mix), and uniform numbers below
// any bound by rejection, so no platform's distribution decides a draw. Not for secrets.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}
    // A seed of the moment, from the system's source of randomness, for a draw that
    // need not be repeated.
    static std::uint64_t momentSeed();
    std::uint64_t next();
    // Uniform in [0, bound), bound > 0: whole 64-bit words, the top one masked to the
    // bound's bits, drawn again while at or past it (fewer than two draws on average).
    ExactCount below(const ExactCount &bound);

private:
    std::uint64_t m_state;
};

// `count` distinct line numbers of a list of `lines` lines (all of them when count is at
// least that), each set of that size equally likely, in increasing order (Floyd's
// algorithm: one draw a line chosen). O(count log count) time and O(count) memory,
// whatever the list's length.
std::vector<ExactCount> sampleLines(const ExactCount &lines, std::uint64_t count, SeededRandom &random);

// The lines in an order drawn uniformly at random (Fisher-Yates). O(size) draws.
void shuffleLines(std::vector<ExactCount> &lines, SeededRandom &random);
