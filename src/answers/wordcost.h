#pragma once

#include "functionwords.h"
#include "scoreweights.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ScowlRanks;
class WordNetIndex;

// The cost of a word of a phrase: a class of the list's entries with the same letters, read
// as its cheapest spelling, priced as its features times the score's weights.
//
//     WordReading reading{scowl, wordnet, english, relationOf};
//     ScoredWord w = readWord(reading, 4, {"Room", "room"});   // "room", cost 97 + 4 + ...
//
// A spelling is a single letter ("x", "b's"; not "a" or "I"), a function word (in lower case,
// or "I" and its contractions, "A"), a word (lower case: its WordNet tags, senses and part of
// speech from its base forms), or else an abbreviation (capitals, or so listed by scowl).
// A capitalised spelling that scowl does not list as an abbreviation ("Janus") reads as an
// abbreviation too: the weights were set on that reading. WordKind::name and its weight are
// kept for a reading that tells names apart; none is made yet. On a list that is not English every entry is a plain
// word priced by its length alone. Features: see scoreweights.h. Relatedness (relationOf, optional) applies to words,
// names and abbreviations. Of a class's spellings the cheapest wins, then the usual form ("a" before "A", "I" before
// "i"), then the list's first. Cost: a few hashes per spelling (scowl, WordNet's morphy) plus relationOf.
enum class WordKind { letter, function, word, abbreviation, name };
enum class Relation { none, echo, near, gloss, far };

using RelationOf = std::function<Relation(std::string_view spelling)>;

struct WordReading {
    const ScowlRanks &scowl;
    const WordNetIndex &wordnet;
    bool english = true;
    RelationOf relationOf; // empty: no word bears on the input
};

struct ScoredWord {
    std::string spelling;
    int letters = 0; // the class's letters
    WordKind kind = WordKind::word;
    FunctionRole role = FunctionRole::art;
    int rank = 9;
    long long tags = 0;
    int senses = 0;
    int pos = -1; // WordNetIndex::Pos by most tags, then senses; -1 when WordNet knows none
    bool possessive = false;
    Relation related = Relation::none;
    long long cost = 0;
    std::string category; // the part: a role, n, v, a, r, letter, abbr, name
    std::string form;     // wordforms.h
};

ScoredWord readSpelling(const WordReading &reading, int letters, std::string_view spelling);
ScoredWord readWord(const WordReading &reading, int letters, const std::vector<std::string> &spellings);
Features wordFeatures(const ScoredWord &word, bool english);
