#pragma once

#include "phraseshape.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// The phrases of a word cheapest first: multisets of word classes whose letters together
// are exactly the word's letters, in order of cost, each exactly once, without listing the
// rest first.
//
//   PhraseShape shape;   // no shape at all: no term
//   BestPhrases best({2, 1}, {{{1, 0}, 5, 0}, {{1, 1}, 3, 0}}, shape);
//   while (std::optional<BestPhrase> phrase = best.next())
//       use(phrase->classes, phrase->cost);   // {0, 1} at 8
//
// Cost of a phrase: the sum of its classes' costs, PhraseShape::repeatCost for each class
// that occurs again ("is is" is one repeat), and the term of its shape (phraseshape.h):
// adding a class of form f moves each factor of the shape on, and the finished phrase costs
// the sum of its factors' terms more, or nothing more when one of them is bare. The
// grammar's shape is phraseGrammar() (phrasegrammar.h).
// Order: by cost, then by the phrase's class indices (ascending, repeats included)
// compared as sequences; callers number the classes in the order ties should take.
//
// Contract: class costs and repeatCost are at least 0 (terms may be negative); every
// class needs at least one letter; need has one count per letter kind, as held does; each
// factor of the shape is order-free (adding f then g reaches the state g then f does).
//
// Pieces: the remainders (letters not yet used) packed a few bits per kind into 64-bit
// words, with a guard bit per field for the fit test; a canonical walk that covers the
// remainder's pivot letter (the first left in a fixed rarest-first order) with each word,
// so that each multiset is reached once; a reachability test, "can this remainder be
// finished for less than b?", that learns lower bounds per remainder in a hash table
// (raised each time it fails, never wrong), b being the band's end less the cost so far
// and less a lower bound on the term (PhraseSummaries::least); and cost bands: the walk
// lists every phrase whose cost lies in [lo, hi), sorts them, hands them out, then moves
// up a band.
//
// Cost: a band walks only the branches the reachability test lets through, so the first
// phrases of a long sentence come after a small part of its phrases' tree; the test's
// table holds at most Options::memoEntries remainders (about 40 bytes each), past which it
// still answers, only without learning. A band holds at most Options::bandPhrases phrases
// unless they all cost the same, in which case it holds them all (sorted).
struct BestClass {
    std::vector<int> need; // letters of each kind
    int cost = 0;          // at least 0
    int form = 0;          // the class's form in the phrase shape, below PhraseShape::forms
};

struct BestPhrase {
    std::vector<int> classes; // ascending, a repeated class once per use
    long long cost = 0;
};

class BestPhrases {
public:
    struct Options {
        std::size_t memoEntries = std::size_t(1) << 22;
        std::size_t bandPhrases = std::size_t(1) << 14;
        std::size_t boundStates = std::size_t(1) << 18; // FinishBound's table
        const std::atomic<bool> *cancel = nullptr;      // when set, next() ends the list
        int maxWords = 0; // phrases of more classes (repeats included) are not listed; 0: any
    };

    BestPhrases(std::vector<int> held, std::vector<BestClass> classes, PhraseShape shape);
    BestPhrases(std::vector<int> held, std::vector<BestClass> classes, PhraseShape shape, Options options);
    ~BestPhrases();
    BestPhrases(const BestPhrases &) = delete;
    BestPhrases &operator=(const BestPhrases &) = delete;

    // The next phrase in order, or nothing past the last one (or once cancelled).
    std::optional<BestPhrase> next();

private:
    struct Search;
    Search *m_search;
};
