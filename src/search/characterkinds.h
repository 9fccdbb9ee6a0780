#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The characters of a word and their kinds: equal characters are one kind, numbered in
// the order their first occurrence comes. A surrogate pair is one character (textcoding).
// O(units) to make. Example: u"\U0001F600A\U0001F600" has 3 characters of 2 kinds.
struct CharacterKinds {
    explicit CharacterKinds(std::u16string_view word);

    int length() const { return int(characters.size()); }

    std::u32string characters;                        // by position, from 0
    std::vector<int> kindOf;                          // by position (from 1; element 0 unused)
    std::vector<std::vector<std::int32_t>> positions; // by kind: its positions, increasing
};
