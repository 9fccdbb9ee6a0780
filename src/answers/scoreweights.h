#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// The numbers of the phrase score: a word's cost and a phrase's term are sums of these weights
// times the word's or the phrase's features (all integers; lower is better).
//
//     weigh({{Feature::word, 1}, {Feature::level0, 1}}, scoreWeights)   // 97 + 4
//
// Pure; weigh is O(features).
enum class Feature {
    word, // every word that is not a function word: fewer words read better
    // a function word costs one of these instead, by its role
    funcArt,
    funcDet,
    funcSubj,
    funcObj,
    funcAux,
    funcPrep,
    funcConj,
    funcAdv,
    contraction, // "it's", "I'll", on top of the role
    // commonness: the scowl rank of the spelling (0 = size 10 ... 9 = none)
    level0,
    level1,
    level2,
    level3,
    level4,
    level5,
    level6,
    level7,
    level8,
    level9,
    untagged,  // per halving of WordNet's tag count below 256
    noWordNet, // a word WordNet knows in no form
    shortWord, // of one or two letters, not a function word ("mi", "yo")
    longWord,  // each letter past 8, up to 4
    name,
    abbreviation,
    letter,
    possessive, // "evil's" with no plain spelling in the list
    // how the word bears on the input: a form of an input word, a synonym or one pointer
    // away, in an input word's gloss or naming one in its own, two steps away
    echo,
    relNear,
    relGloss,
    relFar,
    // the phrase
    noContent,  // no content word at all
    funcExcess, // each function word beyond one more than the content words
    modExcess,  // each adjective or adverb beyond the nouns
    artAlone,   // an article or determiner with no noun or modifier
    subjAlone,  // a subject pronoun with no verb or auxiliary
    auxAlone,   // "do", "can", "I'll" with no verb
    subjMany,   // two different subject persons ("he we treats")
    agreement,  // present-tense forms no subject fits ("I is", "we lays")
    detNumber,  // "a", "every" with no singular noun, "these" with no plural
    repeat,     // each word that repeats the one before it ("is is")
    // on a list that is not English: each word, and each word of 1, 2, 3 letters
    plainWord,
    plain1,
    plain2,
    plain3,
    count
};

using Weights = std::array<int, int(Feature::count)>;
using Features = std::vector<std::pair<Feature, int>>;

constexpr Weights makeScoreWeights()
{
    using F = Feature;
    Weights w{};
    const auto set = [&w](F feature, int weight) { w[int(feature)] = weight; };
    set(F::word, 97);
    set(F::funcArt, 90), set(F::funcDet, 47), set(F::funcSubj, 52), set(F::funcObj, 60);
    set(F::funcAux, 47), set(F::funcPrep, 70), set(F::funcConj, 70), set(F::funcAdv, 90);
    set(F::contraction, 85);
    set(F::level0, 4), set(F::level1, 6), set(F::level2, 36), set(F::level3, 45), set(F::level4, 46);
    set(F::level5, 62), set(F::level6, 70), set(F::level7, 80), set(F::level8, 90), set(F::level9, 100);
    set(F::untagged, 8), set(F::noWordNet, 0), set(F::shortWord, 1), set(F::longWord, -13);
    set(F::name, 110), set(F::abbreviation, 60), set(F::letter, 200), set(F::possessive, 48);
    set(F::echo, 60), set(F::relNear, -35), set(F::relGloss, -53), set(F::relFar, -20);
    set(F::noContent, 150), set(F::funcExcess, 80), set(F::modExcess, 13), set(F::artAlone, 54);
    set(F::subjAlone, 34), set(F::auxAlone, 52), set(F::subjMany, 40), set(F::agreement, 61);
    set(F::detNumber, 40), set(F::repeat, 60);
    set(F::plainWord, 100), set(F::plain1, 60), set(F::plain2, 30), set(F::plain3, 15);
    return w;
}

inline constexpr Weights scoreWeights = makeScoreWeights();

inline long long weigh(const Features &features, const Weights &weights = scoreWeights)
{
    long long sum = 0;
    for (const auto &[feature, count] : features)
        sum += static_cast<long long>(weights[int(feature)]) * count;
    return sum;
}
