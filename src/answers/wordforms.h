#pragma once

#include "functionwords.h"

#include <string>
#include <string_view>
#include <vector>

class WordNetIndex;

// A word's form: what the phrase summary sees of it, its part and what it asks of the others.
//
//     contentFormName(wordnet, "rooms", "n")      // "ns": a plural noun
//     contentFormName(wordnet, "shake", "v")      // "v_n": a verb that may be a noun
//     functionFormName("does", FunctionRole::aux) // "aux:aux=2,finite=1"
//
// Content forms: n, ns (may be a plural noun by morphy), v, vs (a verb's -s form that is no
// noun), a, r, and v_n, v_ns, a_n, a_ns, r_n, r_ns for a verb, adjective or adverb that may
// also be read as a noun; name, abbr, letter. A function word's form is its role and what it
// says beyond it: det (1 any, 2 wants a singular: "a", "every"; 3 a plural: "these"), subj
// (the person: 1 "I", 2 he/she/it, 3 we/you/they), finite (the present-tense form: 1 "is",
// "does", 2 "are", 3 "have", "do", 4 "am"), aux (1 may stand without a verb: "is", "I'm";
// 2 asks for one: "can", "I'll"), written "role:name=value,..." by name.
//
// wordForms() lists every form a word can have, the content forms first, then the function
// words' in the order of their words: 44 in all; a summary's tables are indexed by it.
// Pure; contentFormName is a few WordNet lookups.
struct WordForm {
    std::string name;
    bool function = false;
    FunctionRole role = FunctionRole::art;
    int det = 0, subj = 0, finite = 0, aux = 0;
};

const std::vector<WordForm> &wordForms();
int formIndex(std::string_view name); // -1 for no form
std::string functionFormName(std::string_view lowerCase, FunctionRole role);
// "n" when the word may be a singular noun, "ns" a plural one, else "".
std::string_view nounNumber(const WordNetIndex &wordnet, std::string_view lowerCase);
std::string contentFormName(const WordNetIndex &wordnet, std::string_view lowerCase, std::string_view category);
