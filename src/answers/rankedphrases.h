#pragma once

#include "bestphrases.h"
#include "phraseshape.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PhraseList;

// How the phrases of a list are scored: each word's score (any sign) and form, and the shape
// its forms make (the phrase grammar, phrasegrammar.h, or PhraseShape{} for none) with its
// repeat weight.
struct PhraseScoring {
    std::vector<long long> wordScores; // one per word of the list (PhraseList::word)
    std::vector<int> wordForms;        // one per word, below shape.forms
    PhraseShape shape;
};

// The score of a phrase of a list: the sum of its words' scores, shape.repeatCost for each of
// its free words (not contained) that occurs in it again ("is is" is one repeat; contained
// words are given, not chosen, and never count as repeats), and the term of its words' forms,
// contained words included (phraseshape.h).
//
//     PhraseScorer scorer(phrases, scoring);
//     scorer.score(phrases.phraseAt(0));
//
// Cost: O(words²) a phrase (the repeats), O(words × factors) for the term.
class PhraseScorer {
public:
    PhraseScorer(const PhraseList &phrases, PhraseScoring scoring);
    long long score(const std::vector<int> &words) const;
    const PhraseScoring &scoring() const { return m_scoring; }

private:
    const PhraseList &m_phrases;
    PhraseScoring m_scoring;
    PhraseSummaries m_summaries;
};

// A PhraseList's phrases best first: by PhraseScorer's score, lowest first, ties in the list's
// own order, each phrase once, without counting or listing the rest first (and so without the
// list's table: a list whose table was not built, or could not be, is ranked all the same).
//
//     PhraseList phrases(letters, read.words, {.minLength = 2, .counted = false});
//     RankedPhrases ranked(phrases, letters, scoring, {});
//     while (std::optional<RankedPhrase> p = ranked.next())
//         write(phrases.utf8(p->words), p->score);
//
// Phrases of more than maxWords words (contained words included) are not listed.
// Pieces: BestPhrases over the free words (each word its own class, so two words of one
// letter multiset, "eat" and "tea", are ranked apart; a word's cost is its score plus a
// fixed amount per letter, which every phrase pays alike, so that no cost is below 0); the
// shape started where the contained words leave it (each factor's states renumbered), and
// one more factor that counts the words when they are limited; a run of phrases of one
// score gathered and sorted again into the list's order (the walk orders ties by word
// indexes, which is the list's order only where no two words share their letters).
// Cost: BestPhrases' (bestphrases.h); O(words) per phrase beyond it, and a run of ties is
// held whole. Runs on any thread; the PhraseList must outlive it.
struct RankedPhrase {
    std::vector<int> words; // word indexes in phrase order (contained words first), as phraseAt's
    long long score = 0;
};

class RankedPhrases {
public:
    struct Options {
        int maxWords = 0;                          // 0: any number
        const std::atomic<bool> *cancel = nullptr; // when set, next() ends the list
    };

    // wordLetters: the letters the PhraseList was built from (lettersOf of the word).
    RankedPhrases(const PhraseList &phrases, std::u32string_view wordLetters, const PhraseScoring &scoring,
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
