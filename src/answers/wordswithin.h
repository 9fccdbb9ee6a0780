#pragma once

#include "letterwords.h"

#include <string>
#include <string_view>
#include <vector>

// Words within a word's letters (sub-anagrams), and its whole words with blanks.
//
//   wordsWithin(U"DORMITORY", words, {.minLength = 4})
//   // dormitory, ..., dirty (left over "OMOR"), ..., room (left over "DITRY"), ...
//
// Pieces: the words read by readLetterWords (blanks included there), filtered by length
// and by the blanks they need; each with the word's letters it leaves over and the places
// of its letters that blanks stand for. A word's letters are matched to the word's from its
// left: the occurrences of a letter past the word's count of it are the blanks.
// Order: most letters first, then by letters (code point order), then spelling.
// Cost: O(words × length) and a sort.

struct WithinOptions {
    int minLength = 1;      // letters
    int blanks = 0;         // 0 to 2, at most as many as the reading allowed
    bool wholeOnly = false; // only words using every letter of the word and exactly `blanks` blanks
};

struct WordWithin {
    std::string spelling; // UTF-8, as the list spells it (LetterWord's)
    std::u32string letters;
    std::u32string lettersLeft;   // the word's letters it does not use, in the word's order,
                                  // then a '?' for each blank it does not use
    std::vector<int> blankPlaces; // indexes into `letters` that blanks stand for, increasing
};

std::vector<WordWithin> wordsWithin(std::u32string_view wordLetters, const std::vector<LetterWord> &words,
                                    const WithinOptions &options);

// The spelling with the characters that blanks stand for in brackets: "t[e]a". A
// character whose upper-casing gives several letters (ß: SS) is bracketed when any of
// them is a blank; a letter spelled decomposed is bracketed with its marks ("caf[e\u0301]").
// O(length).
std::string markedSpelling(const WordWithin &word, bool foldAccents);
