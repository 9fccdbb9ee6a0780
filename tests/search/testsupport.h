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
