#pragma once

#include "scowlranks.h"
#include "wordcost.h"
#include "wordnetindex.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PhraseList;

// The data the phrase score reads: scowl's commonness levels and WordNet's index, loaded
// once and shared by every request of the process (they never change while it runs).
//
//     std::shared_ptr<const ScoreData> data = ScoreData::standard();
//     std::vector<ScoredWord> words = scorePhraseWords(*data, phrases, "dormitory");
//
// Without Debian's scowl or wordnet-base the folders are empty, and the score falls back to
// what it can read (every word uncommon, no parts of speech). Cost: standard() reads about
// 16 MB the first time (about a second) and nothing after; it is safe to call from any
// thread.
struct ScoreData {
    ScowlRanks scowl;
    WordNetIndex wordnet;
    std::string wordnetDir;

    ScoreData(const std::string &scowlDir, const std::string &wordnetDir);
    static std::shared_ptr<const ScoreData> standard(); // /usr/share/dict/scowl, /usr/share/wordnet
};

// The score's reading of every word of a PhraseList (its phrase words and contained words, in
// its order): cost, kind, part of speech, form. The list is English when most of those words
// are in scowl's commoner lists (isEnglishList); else every word is priced by its length
// alone. A word bears on `input` (the word typed, UTF-8) by Relatedness. Cost: a few hashes
// per word, and reading the input's WordNet synsets and each word's once.
std::vector<ScoredWord> scorePhraseWords(const ScoreData &data, const PhraseList &phrases, std::string_view input);
