#pragma once

#include <vector>

// The shape of a phrase as the cheapest-first walk prices it: a few order-free factors, each
// a small state that adding a word of some form moves on, and a term a finished phrase adds.
//
//     PhraseShape shape{.forms = 2, .factors = {{.next = {1, 0, 1, 1}, .term = {0, 7}}}};
//     PhraseSummaries summaries(shape);
//     summaries.term(summaries.after(0, 0))   // 7: a phrase with a word of form 0
//
// Term of a finished phrase: the sum of its factors' terms at their states, or nothing at
// all when some factor's state is bare (the grammar's phrase of one word). Each factor's
// state 0 is the empty phrase's; its table must be order-free (adding f then g reaches the
// state g then f does). No factors: no term.
//
// PhraseSummaries numbers the summaries, a state per factor, as one int (a digit per factor,
// so the factors' state counts' product must fit in an int); and bounds from below the term
// of any phrase that reaches a summary or goes on from it: the sum over the factors of the
// least term each can reach among its states that are not bare, or 0 when some factor can
// reach a bare state and that sum is higher. Cost: building is O(states × forms × depth) per
// factor (the longest chain of state changes); after, term and least are O(factors).
struct ShapeFactor {
    std::vector<int> next;  // states × forms: the state after adding a form
    std::vector<int> term;  // per state: the cost a finished phrase in it adds
    std::vector<char> bare; // per state, or empty for none: a phrase in it has no term at all
};

struct PhraseShape {
    int forms = 1;
    std::vector<ShapeFactor> factors;
    int repeatCost = 0;
};

class PhraseSummaries {
public:
    // Throws std::invalid_argument for a shape whose tables do not close or are too big.
    explicit PhraseSummaries(const PhraseShape &shape);

    int after(int summary, int form) const;
    long long term(int summary) const;
    long long least(int summary) const;

private:
    struct Factor {
        int states = 1, stride = 1;
        std::vector<int> next, term;
        std::vector<char> bare;
        std::vector<long long> leastLoud; // per state: the least term of a reachable state not bare
        std::vector<char> reachesBare;    // per state: a bare state is reachable
    };
    int m_forms = 1;
    std::vector<Factor> m_factors;
};
