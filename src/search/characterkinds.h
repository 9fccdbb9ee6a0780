#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The kinds of character in a word: equal characters are one kind, numbered in the order
// their first occurrence comes. O(n) to make, for the n characters of the word.
struct CharacterKinds {
    explicit CharacterKinds(const std::u16string &word);

    std::vector<int> kindOf;                           // by position (from 1; element 0 unused)
    std::vector<std::vector<std::int32_t>> positions;  // by kind: its positions, increasing
};
