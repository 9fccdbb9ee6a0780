#pragma once

#include <bit>
#include <cstdint>
#include <vector>

// A set of positions 0..n, one bit each in 64-bit words. Adding, removing and testing
// cost O(1); counting or finding cost O(n / 64) words at most.
class PositionSet {
public:
    explicit PositionSet(int n) : m_words(std::size_t(n) / 64 + 1, 0) {}

    void add(std::int32_t p) { m_words[std::size_t(p) / 64] |= bit(p); }
    void remove(std::int32_t p) { m_words[std::size_t(p) / 64] &= ~bit(p); }
    bool has(std::int32_t p) const { return (m_words[std::size_t(p) / 64] & bit(p)) != 0; }

    // How many members lie below p.
    int countBelow(std::int32_t p) const
    {
        const std::size_t word = std::size_t(p) / 64;
        int count = std::popcount(m_words[word] & (bit(p) - 1));
        for (std::size_t w = 0; w < word; ++w)
            count += std::popcount(m_words[w]);
        return count;
    }
    // The smallest member above p, or -1.
    std::int32_t firstAbove(std::int32_t p) const
    {
        std::size_t word = std::size_t(p + 1) / 64;
        if (word >= m_words.size())
            return -1;
        std::uint64_t rest = m_words[word] & (~std::uint64_t(0) << ((p + 1) % 64));
        while (rest == 0) {
            if (++word == m_words.size())
                return -1;
            rest = m_words[word];
        }
        return std::int32_t(word * 64 + std::size_t(std::countr_zero(rest)));
    }

private:
    static std::uint64_t bit(std::int32_t p) { return std::uint64_t(1) << (p % 64); }

    std::vector<std::uint64_t> m_words;
};
