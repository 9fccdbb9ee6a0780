#pragma once

#include <string>
#include <vector>

class ScowlRanks;

// Whether a word list is English, so that the score reads its words as English words: at
// least half of its entries are in scowl's lists up to size 60, as spelled, in lower case or
// capitalised. Debian's English lists score 1.00, wfrench 0.03, wngerman 0.02.
//
//     isEnglishList(scowl, entries)   // true for /usr/share/dict/words
//
// An empty list is English. Without scowl no list is (the score then prices words by their
// length alone). Cost: up to three hashes per entry.
bool isEnglishList(const ScowlRanks &scowl, const std::vector<std::string> &entries);
