#pragma once

#include "count.h"
#include "text16.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

// Helpers shared by the engine's tests: exact numbers as digits, factorials and powers,
// and the seed of randomised tests.

inline std::string digits(const ExactCount &value) { return value.str(); }

inline ExactCount factorial(int n)
{
    ExactCount result = 1;
    for (int i = 2; i <= n; ++i)
        result *= i;
    return result;
}

inline std::uint64_t power(int n)
{
    std::uint64_t result = 1;
    for (int i = 0; i < n; ++i)
        result *= std::uint64_t(n);
    return result;
}

// The seed of a randomised test: LETTRUNE_SEED when set (to replay a run), else a fresh
// one, written to the log before it is used.
inline std::uint32_t testSeed()
{
    const char *given = std::getenv("LETTRUNE_SEED");
    const std::uint32_t seed = given ? std::uint32_t(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    MESSAGE("LETTRUNE_SEED=" << seed);
    return seed;
}

// A word of 1 to 34 letters for a random round: odd rounds draw from up to 34 letters,
// even ones from up to 5, so that repeats are common.
inline std::u16string randomWord(std::mt19937_64 &random, int round)
{
    const int n = 1 + int(random() % 34);
    const int letters = 1 + int(random() % (round % 2 ? 34 : 5));
    std::u16string word;
    for (int i = 0; i < n; ++i)
        word += char16_t(u'A' + random() % std::uint64_t(letters));
    return word;
}
