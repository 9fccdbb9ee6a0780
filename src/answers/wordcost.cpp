/*
 * Turns a list entry's spellings into a ScoredWord. readSpelling sorts one spelling into a kind
 * (letter, function word, word or abbreviation) using scowl, the function-word table and WordNet.
 * It then adds the spelling's relation to the input, prices it through wordFeatures and weigh, and
 * names its category and form. readWord runs readSpelling over a class's spellings and keeps the
 * cheapest, while wordFeatures reads only a ScoredWord's fields.
 */
#include "wordcost.h"
#include "scowlranks.h"
#include "spellingcase.h"
#include "wordforms.h"
#include "wordnetindex.h"

#include <algorithm>
#include <optional>

namespace {

// A tag count of 255 or more costs nothing; 0 tags cost 8 units of untagged.
constexpr int tagCap = 8; // halvings of the tag count that still cost

// The capitalised function words that are still the ordinary word.
bool isCapitalFunction(std::string_view spelling)
{
    return spelling == "I" || spelling == "I'm" || spelling == "I'll" || spelling == "I'd" || spelling == "I've"
           || spelling == "A";
}

int floorLog2(long long n)
{
    // Starting at -1 makes 1 give 0 and 256 give 8; an n of 0 or less gives -1.
    int log = -1;
    for (; n > 0; n >>= 1)
        ++log;
    return log;
}

std::string categoryOf(const ScoredWord &w)
{
    switch (w.kind) {
    case WordKind::function:
        return std::string(roleName(w.role));
    case WordKind::word:
        // A word WordNet does not know counts as a noun.
        return w.pos < 0 ? "n" : std::string(1, WordNetIndex::posLetters[w.pos]);
    case WordKind::letter:
        return "letter";
    case WordKind::abbreviation:
        return "abbr";
    case WordKind::name:
        return "name";
    }
    return "n";
}

Feature kindFeature(WordKind kind)
{
    return kind == WordKind::name           ? Feature::name
           : kind == WordKind::abbreviation ? Feature::abbreviation
                                            : Feature::letter;
}

} // namespace

ScoredWord readSpelling(const WordReading &reading, int letters, std::string_view spelling)
{
    ScoredWord w;
    w.spelling = spelling;
    w.letters = letters;
    const std::string low = lowerSpelling(spelling);
    const std::optional<ScowlEntry> found =
        reading.english ? reading.scowl.lookup(spelling) : std::optional<ScowlEntry>();
    w.rank = found ? found->rank : ScowlRanks::unknownRank;
    const bool listedAbbreviation = found && found->kind == "abbreviations";
    // base drops a final 's for the letter test and the possessive reading.
    const std::string_view base = spelling.ends_with("'s") ? spelling.substr(0, spelling.size() - 2) : spelling;
    const std::optional<FunctionRole> role = functionRole(low);
    // One letter makes a letter unless the spelling is a bare "a" or "i" in either case: "x" and
    // "a's" are letters, while "A" and "I" go on to the function-word test.
    if (spellingLetterCount(base) == 1 && (base != spelling || (low != "a" && low != "i"))) {
        w.kind = WordKind::letter;
    } else if (reading.english && role && (spelling == low || isCapitalFunction(spelling))) {
        w.kind = WordKind::function;
        w.role = *role;
    } else if (!reading.english) {
        w.kind = WordKind::word;
    } else if (base == lowerSpelling(base) && !listedAbbreviation) {
        w.kind = WordKind::word;
        w.possessive = base != spelling;
        const auto info = reading.wordnet.info(lowerSpelling(base));
        for (int p = 0; p < WordNetIndex::posCount; ++p) {
            if (!info[p].known)
                continue;
            w.tags += info[p].tags;
            w.senses += info[p].senses;
            // Tags and senses are summed over every part of speech, while pos keeps the part with
            // most tags, then most senses; ties keep the earlier part.
            if (w.pos < 0 || std::pair(info[p].tags, info[p].senses) > std::pair(info[w.pos].tags, info[w.pos].senses))
                w.pos = p;
        }
    } else {
        // every letter of the letters is a capital, so a capitalised spelling lands here too
        w.kind = WordKind::abbreviation;
        w.possessive = base != spelling;
    }
    // Letters and function words never get a relation.
    if (reading.relationOf
        && (w.kind == WordKind::word || w.kind == WordKind::name || w.kind == WordKind::abbreviation))
        w.related = reading.relationOf(spelling);
    w.cost = weigh(wordFeatures(w, reading.english));
    w.category = categoryOf(w);
    if (!reading.english)
        w.form = w.category;
    else if (w.kind == WordKind::function)
        w.form = functionFormName(low, w.role);
    else if (w.kind != WordKind::word || w.possessive)
        w.form = w.category;
    else
        w.form = contentFormName(reading.wordnet, low, w.category);
    return w;
}

Features wordFeatures(const ScoredWord &w, bool english)
{
    Features f;
    if (!english) {
        f.emplace_back(Feature::plainWord, 1);
        if (w.letters >= 1 && w.letters <= 3)
            f.emplace_back(Feature(int(Feature::plain1) + w.letters - 1), 1);
        return f;
    }
    if (w.kind == WordKind::function) {
        // The role is added to funcArt, so FunctionRole's order has to match funcArt through
        // funcAdv.
        f.emplace_back(Feature(int(Feature::funcArt) + int(w.role)), 1);
        if (w.spelling.find('\'') != std::string::npos)
            f.emplace_back(Feature::contraction, 1);
        return f;
    }
    f.emplace_back(Feature::word, 1);
    // A rank of 0 to 9 picks level0 to level9.
    f.emplace_back(Feature(int(Feature::level0) + w.rank), 1);
    if (w.kind == WordKind::word) {
        // Each halving missing below 256 tags costs one unit: 10 tags give floorLog2(11) = 3, so 8
        // - 3 = 5 units.
        f.emplace_back(Feature::untagged, tagCap - std::min(tagCap, floorLog2(w.tags + 1)));
        if (w.possessive)
            f.emplace_back(Feature::possessive, 1);
        if (w.pos < 0)
            f.emplace_back(Feature::noWordNet, 1);
        if (w.letters <= 2)
            f.emplace_back(Feature::shortWord, 1);
        if (w.letters > 8)
            f.emplace_back(Feature::longWord, std::min(4, w.letters - 8));
    } else {
        f.emplace_back(kindFeature(w.kind), 1);
        if (w.possessive)
            f.emplace_back(Feature::possessive, 1);
    }
    if (w.related == Relation::echo)
        f.emplace_back(Feature::echo, 1);
    else if (w.related != Relation::none)
        f.emplace_back(Feature(int(Feature::relNear) + int(w.related) - int(Relation::near)), 1);
    return f;
}

ScoredWord readWord(const WordReading &reading, int letters, const std::vector<std::string> &spellings)
{
    std::optional<ScoredWord> best;
    for (const std::string &spelling : spellings) {
        ScoredWord w = readSpelling(reading, letters, spelling);
        // Lower cost wins, then the usual form; the strict comparison leaves a full tie with the
        // earlier spelling.
        if (!best || std::pair(w.cost, !isUsualForm(w.spelling)) < std::pair(best->cost, !isUsualForm(best->spelling)))
            best = std::move(w);
    }
    // An empty list of spellings gives a default ScoredWord.
    return best ? std::move(*best) : ScoredWord{};
}
