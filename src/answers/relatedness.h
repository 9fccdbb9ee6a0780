#pragma once

#include "wordcost.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class WordNetIndex;
class WordNetSynsets;

// How a word of the list bears on the input's meaning, read from WordNet alone: a form of one
// of the input's own words (echo), a lemma of an input word's synset or one pointer away
// (near), a content word of such a synset's gloss or a word whose own gloss names an input
// word (gloss), or two steps away (far).
//
//     Relatedness related(wordnet, synsets, "dormitory");
//     related.tier("dormitory");   // echo
//     related.tier("dorm");        // near
//     related.tier("room");        // gloss: "a large sleeping room"
//
// The input's words are its runs of [A-Za-z][A-Za-z']*, lower case, a final 's dropped; its
// content words (two letters or more, no function word) and their base forms are its own.
// Looked up: its own lemmas and its runs of two and three words holding a content word as
// collocations ("debit_card"), the last word also as each of its base forms. Every synset of
// them gives near (its lemmas, its pointers' targets: a pointer between words reaches that
// word only) and gloss (its gloss's content words); each synset a pointer reached gives far
// (its gloss's content words and its pointers' targets). A lemma keeps its nearest tier. A
// word's tier is that of its nearest form: itself, its base forms and their derivationally
// related forms; failing near or gloss, gloss when one of those forms' glosses names an input
// word. A gloss's content words are its [A-Za-z][A-Za-z'-]* tokens as lemmas, less function
// words and the 67 lemmas found in 1000 or more of WordNet's glosses ("use", "person").
//
// Without WordNet no word is related. Pieces: the tiers (lemma → nearest tier), the input's
// own lemmas, a memo of the words asked about; synsets are read through WordNetSynsets.
// Cost: building reads the input's synsets and their neighbours (10 to 1,500 lines of the
// data files); tier() reads each new word's synsets once (its derivation pointers and
// glosses), then answers from the memo.
class Relatedness {
public:
    Relatedness(const WordNetIndex &wordnet, WordNetSynsets &synsets, std::string_view source);

    Relation tier(std::string_view spelling);
    // The nearest tier of a lemma as the input's synsets give it (no echo, no derived forms).
    Relation lemmaTier(const std::string &lemma) const;
    const std::set<std::string> &own() const { return m_own; }

private:
    void put(const std::vector<std::string> &lemmas, Relation tier);
    std::vector<std::string> glossLemmas(std::string_view gloss) const;
    // A gloss token's lemmas: its base forms (itself when it has none), less the common ones.
    std::vector<std::string> tokenLemmas(const std::string &token) const;
    std::vector<std::string> derived(const std::vector<std::string> &forms);
    bool mentionsInput(const std::vector<std::string> &forms);
    Relation tierOfLower(const std::string &low);

    const WordNetIndex &m_wordnet;
    WordNetSynsets &m_synsets;
    std::set<std::string> m_own;
    std::unordered_map<std::string, Relation> m_tiers;
    std::unordered_map<std::string, Relation> m_memo;
    // gloss tokens → whether one of their lemmas (tokenLemmas) is one of the input's own
    std::unordered_map<std::string, bool> m_tokenNamesInput;
    bool tokenNamesInput(const std::string &token);
};
