#pragma once

#include "count.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

// Helpers shared by the engine's tests: text of plain ASCII, wide numbers as digits,
// and the seed of randomised tests.

inline std::u16string u16(const std::string &ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// For messages: the units below 0x80 as they are, others as \uXXXX.
inline std::string printable(const std::u16string &text)
{
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(unit));
            out += escape;
        }
    }
    return out;
}

inline std::string digits(WideCount value)
{
    std::string text;
    do {
        text.insert(text.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

inline WideCount factorial(int n)
{
    WideCount result = 1;
    for (int i = 2; i <= n; ++i)
        result *= WideCount(i);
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
