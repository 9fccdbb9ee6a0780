#pragma once

#include <string_view>
#include <vector>

struct ScoredWord;

// The order a phrase's words are written in, best-first view: by their part, then the shorter
// first, then by spelling; then two small rules: each article or determiner goes right before
// a noun of its own while nouns last ("a hat no smile"), and with a preposition and no object
// pronoun, the last of two or more nouns follows the last preposition ("I'm a dot in place").
//
//     readingOrder({&place, &dot, &in, &a, &im})   // {4, 3, 1, 2, 0}: "I'm a dot in place"
//
// Parts by ScoredWord::category: conj, subj, aux, adv, art and det alike, a and r alike,
// n, name and abbr alike (the nouns), v, prep, obj, letter, then any other; the length is the class's
// letters, the spelling compared by its bytes. A repeated word is each of its places.
// Pure; O(n log n) for n words.
std::vector<int> readingOrder(const std::vector<const ScoredWord *> &words); // places in `words`

// A part's place in the reading order (0 first), for a ScoredWord::category.
int readingRank(std::string_view category);
