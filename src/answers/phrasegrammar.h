#pragma once

#include "bestphrases.h"
#include "scoreweights.h"

#include <vector>

// The grammar of a phrase, order-free: three small factors, each a state that only grows as
// words are added, and the features of the phrase's term that each state gives.
//
//     PhraseShape shape = phraseGrammar(scoreWeights[int(Feature::repeat)]);
//     BestClass word{need, scored.cost, formIndex(scored.form)};   // wordforms.h
//     phraseFeatures({formIndex("subj:subj=1"), formIndex("aux:aux=1,finite=1")})
//                                                      // "I is": {agreement, 1}
//
// Factors (a word's form, wordforms.h, moves each on):
//   shape       nouns (up to 2), verbs (2), modifiers (2), function words (3); whether there
//               is a determiner, a subject pronoun; auxiliaries (1 one that may stand alone,
//               2 one that asks for a verb, 3 both). Features: noContent, funcExcess,
//               modExcess, artAlone, subjAlone, auxAlone.
//   agreement   subject pronouns (0 none, 1 "I", 2 he/she/it, 3 we/you/they, 4 more than
//               one), present-tense forms (0 none, 1 "is", 2 "are", 3 "have", 4 "am", 5 more
//               than one), the nouns' number (0 none, 1 singular, 2 plural, 3 both).
//               Features: subjMany, agreement (no subject fits the present-tense forms).
//   determiners what the determiners want (0 none, 1 anything, 2 a singular noun, 3 a
//               plural, 4 both), the nouns' number. Feature: detNumber.
// A phrase whose shape counts at most one noun, verb, modifier or function word (one word,
// or single letters beside it) has no term at all: the shape factor's bare states.
//
// Each factor's table holds the states some phrase reaches, numbered by the sum of their
// parts, then as tuples, so that adding a word never lowers the number; state 0 is the
// empty phrase's. The phrase's term is the sum of its factors' weighed features.
// Cost: the tables are built once (a few thousand states, 44 forms); phraseGrammar copies
// them, about 60,000 ints; phraseFeatures is O(words).
enum class GrammarFactor { shape, agreement, determiners };

struct GrammarTable {
    std::vector<std::vector<int>> states; // each state's parts, as listed above
    std::vector<int> next;                // states × wordForms().size(): after adding a form
    std::vector<Features> features;       // per state, in Feature order
    std::vector<char> bare;               // per state: a phrase in it has no term (shape only)
};

const GrammarTable &grammarTable(GrammarFactor factor);

// The three factors as a shape for BestPhrases, terms weighed by `weights`.
PhraseShape phraseGrammar(int repeatCost, const Weights &weights = scoreWeights);

// The features of the term of a phrase whose words have these forms (wordForms() indices),
// in Feature order; none for a phrase of the shape's bare states.
Features phraseFeatures(const std::vector<int> &forms);
