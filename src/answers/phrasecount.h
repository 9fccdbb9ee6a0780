#pragma once

#include "exactcount.h"
#include "letterwords.h"
#include "phraselist.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The number of a word's phrases, without PhraseList's table: one count per remainder (a
// part of the letters the free words spend) instead of the classes that fit each, so a
// word whose table would pass its budget is counted all the same.
//
//   std::u32string letters = lettersOf("circumstantial evidence", false);
//   LetterWordReading read = readLetterWords(letters, {}, list);
//   countPhrases(letters, read.words, {});   // 3731525702165 against wamerican, where
//                                            // PhraseList's table would pass 256 MiB
//
// Pieces: the phrase words and the contained words, as PhraseList chooses them (minimum
// length, left-out words, contained words taken off the letters first, words within what
// is left: a PhraseList built without its table); the remainders as mixed-radix numbers of
// their letter counts, the kinds fewest words hold at the lowest strides (so that most
// words find the remainders holding them in long contiguous runs); and, with a maximum, a
// layer per number of free words spent. A phrase is a multiset of phrase words, so the count is
// an unbounded knapsack: ways[nothing] = 1, then for each phrase word w, for each
// remainder r holding w in increasing order, ways[r] += ways[r − w] (with a maximum,
// ways[r][k] += ways[r − w][k − 1]). Every word counts on its own: choosing k words of a
// class of m members ("eat", "tea") comes to C(m+k−1, k), as PhraseList counts it.
//
// Contract: the count PhraseList(wordLetters, words, options).count() gives wherever its
// table is built: 0 where a contained word does not fit or no letters are given, 1 for
// contained words that use every letter. nullopt when the counts would pass `budget`
// bytes (checked before each pass allocates them), or when `cancel` turned true (polled
// per word and every 2^20 remainders).
//
// Cost: one addition per phrase word, per remainder holding it, per layer: for 22 letters
// of 13 kinds (221,184 remainders) and wamerican's 6,270 words within them, 92 million
// additions, well under a second. Counts are 64-bit, and all are counted again in
// ExactCount when one overflows. Memory: remainders × layers × 8 bytes, or, counted
// again, × (sizeof(ExactCount) plus the digits of the largest count the words could
// make); layers are 1, or the free words allowed plus one, at most the letters plus one.

// The counts' budget, 1 GiB: 27 kinds of letter once each, or 17 kinds twice each, counted
// in 64 bits.
inline constexpr std::size_t phraseCountBudget = std::size_t(1) << 30;

std::optional<ExactCount> countPhrases(std::u32string_view wordLetters, const std::vector<LetterWord> &words,
                                       const PhraseOptions &options, const std::atomic<bool> *cancel = nullptr,
                                       std::size_t budget = phraseCountBudget);

// The same count from a PhraseList's words: one built from wordLetters with maxWords as
// its maximum, counted or not (any problem but ContainMissing leaves its words), so that a caller whose table was too
// large counts without choosing them again.
std::optional<ExactCount> countPhrases(std::u32string_view wordLetters, const PhraseList &phrases, int maxWords,
                                       const std::atomic<bool> *cancel = nullptr,
                                       std::size_t budget = phraseCountBudget);
