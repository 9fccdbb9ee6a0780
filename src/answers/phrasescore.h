#pragma once

#include "scowlranks.h"
#include "wordcost.h"
#include "wordnetindex.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PhraseList;

// Where the phrase score reads its data: Debian's scowl and wordnet-base.
struct ScoreSources {
    std::string scowlDir = "/usr/share/dict/scowl";
    std::string wordnetDir = "/usr/share/wordnet";
};

// The data the phrase score reads for one word's phrases: scowl's commonness levels of the
// spellings within its letters, and WordNet's index (read once a process per folder and
// shared, as it never changes while the program runs).
//
//     std::shared_ptr<const ScoreData> data = ScoreData::load(letters, false, {});
//     std::vector<ScoredWord> words = scorePhraseWords(*data, phrases, "dormitory");
//
// Without scowl or WordNet the folders are empty, and the score falls back to what it can
// read (every word uncommon, no parts of speech). Cost: scowl's files are scanned whole
// (8.5 MB) and only the spellings whose letters fit are kept; WordNet's index is read the
// first time only (7.3 MB, some 40 MB of tables). Safe to call from any thread.
struct ScoreData {
    ScowlRanks scowl;
    std::shared_ptr<const WordNetIndex> wordnet;
    std::string wordnetDir;

    // For the words whose letters (lettersOf(spelling, foldAccents)) fit in `letters`.
    static std::shared_ptr<const ScoreData> load(std::u32string_view letters, bool foldAccents,
                                                 const ScoreSources &sources);
};

// The score's reading of every word of a PhraseList (its phrase words and contained words, in
// its order): cost, kind, part of speech, form. The list is English when most of those words
// are in scowl's commoner lists (isEnglishList); else every word is priced by its length
// alone. A word bears on `input` (the word typed, UTF-8) by Relatedness. Cost: a few hashes
// per word, and reading the input's WordNet synsets and each word's once.
std::vector<ScoredWord> scorePhraseWords(const ScoreData &data, const PhraseList &phrases, std::string_view input);
