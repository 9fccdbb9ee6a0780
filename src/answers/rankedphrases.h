#pragma once

#include "bestphrases.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PhraseList;

// A PhraseList's phrases best first: by score, lowest first, ties in the list's own order,
// each phrase once, without counting or listing the rest first (and so without the list's
// table: a list whose table was not built, or could not be, is ranked all the same).
//
//     PhraseList phrases(letters, read.words, {.minLength = 2, .counted = false});
//     RankedPhrases ranked(phrases, letters, wordScores, {.repeatCost = 40});
//     while (std::optional<RankedPhrase> p = ranked.next())
//         write(phrases.utf8(p->words), p->score);
//
// The score of a phrase: the sum of its words' scores (one per word of the list, contained
// words included), and repeatCost for each word the phrase holds again ("is is" is one
// repeat); contained words are given, not chosen, and are never counted as repeats.
// Phrases of more than maxWords words (contained words included) are not listed.
// Pieces: BestPhrases over the phrase words (each word its own class, so two words of one
// letter multiset, "eat" and "tea", are ranked apart), with a shape that counts the words
// when they are limited; a run of phrases of one score is gathered and sorted again into
// the list's order (the walk orders ties by word indexes, which is the list's order only
// where no two words share their letters).
// Cost: BestPhrases' (bestphrases.h); O(words) per phrase beyond it, and a run of ties is
// held whole. Runs on any thread; the PhraseList must outlive it.
struct RankedPhrase {
    std::vector<int> words; // word indexes in phrase order (contained words first), as phraseAt's
    long long score = 0;
};

class RankedPhrases {
public:
    struct Options {
        long long repeatCost = 0;
        int maxWords = 0;                          // 0: any number
        const std::atomic<bool> *cancel = nullptr; // when set, next() ends the list
    };

    // wordLetters: the letters the PhraseList was built from (lettersOf of the word);
    // wordScores: one per word of the list (PhraseList::word), at least 0.
    RankedPhrases(const PhraseList &phrases, std::u32string_view wordLetters, std::vector<long long> wordScores,
                  Options options);
    ~RankedPhrases();
    RankedPhrases(const RankedPhrases &) = delete;
    RankedPhrases &operator=(const RankedPhrases &) = delete;

    // The next phrase, or nothing past the last one (or once cancelled).
    std::optional<RankedPhrase> next();

    // Whether phrase a comes before phrase b in the list's order (word indexes in phrase
    // order, without the contained words): by their first class (word letters), more words of
    // it first, then which of its words, then the rest likewise. O(words).
    bool listOrderBefore(const std::vector<int> &a, const std::vector<int> &b) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The score of a phrase (word indexes of the list, contained words included): its words'
// scores, and repeatCost for each of its free words (not contained) that an earlier word of
// it is too. The order RankedPhrases lists by, for a phrase at hand. O(words²).
long long phraseScore(const PhraseList &phrases, const std::vector<long long> &wordScores,
                      const std::vector<int> &words, long long repeatCost);
