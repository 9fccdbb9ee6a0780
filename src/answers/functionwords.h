#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The closed classes of English by the part they play in a phrase: articles, determiners,
// subject and object pronouns, auxiliaries, prepositions, conjunctions and a few adverbs
// (168 words, contractions among them). WordNet lists few of them, some as nouns ("a" the
// vitamin, "I" the numeral), so the score knows them from this list instead.
//
//     functionRole("it's")   // FunctionRole::subj
//     functionRole("room")   // nothing
//
// Words are lower case, as "i'm" for "I'm". Pure; one hash.
enum class FunctionRole { art, det, subj, obj, aux, prep, conj, adv };

std::optional<FunctionRole> functionRole(std::string_view lowerCase);
std::string_view roleName(FunctionRole role); // "art", "det", ...
// Every function word, sorted by its bytes.
const std::vector<std::string> &functionWords();
