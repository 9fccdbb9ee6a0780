/*
 * Checks the phrase grammar from four sides: phraseFeatures on hand-worked phrases, the size and
 * numbering of each factor's GrammarTable, the PhraseShape's summaries against weigh, and
 * readingOrder on lists of scored words. Forms are named by strings that formIndex turns into
 * indices, and feature lists are compared as text so a failing row prints both sides. The shape
 * test walks every phrase of up to three words over a spread of forms, folding summaries.after
 * from summary 0, and checks both the term it reaches and the least term that bounds longer
 * phrases.
 */
#include "phrasegrammar.h"
#include "readingorder.h"
#include "wordcost.h"
#include "wordforms.h"

#include <doctest/doctest.h>

#include <sstream>
#include <string>
#include <vector>

// The phrase grammar's factors against phrases whose features were worked out by hand from
// the reference grammar, its tables' numbering, the shape it makes for the cheapest-first
// walk, and the reading order of a phrase's words.

namespace {

// Maps form names to indices; REQUIRE_MESSAGE ends the test case on a name formIndex gives a
// negative index for, and prints that name.
std::vector<int> formsOf(const std::vector<std::string> &names)
{
    std::vector<int> out;
    for (const std::string &name : names) {
        const int form = formIndex(name);
        REQUIRE_MESSAGE(form >= 0, name);
        out.push_back(form);
    }
    return out;
}

// One "feature x count" item per entry in the container's own order, so two texts are equal only
// with equal features in the same order; an empty Features gives an empty text.
std::string text(const Features &features)
{
    std::ostringstream out;
    for (const auto &[feature, count] : features)
        out << int(feature) << "x" << count << " ";
    return out.str();
}

// The forms of a few words, as wordcost reads them.
const std::string I = "subj:subj=1", he = "subj:subj=2", we = "subj:subj=3", is = "aux:aux=1,finite=1",
                  are = "aux:aux=1,finite=2", am = "aux:aux=1,finite=4", was = "aux:aux=1", can = "aux:aux=2",
                  a = "art:det=2", the = "art:det=1", these = "det:det=3", of = "prep", to = "prep";

} // namespace

TEST_CASE("a phrase's features, as the grammar's three factors give them")
{
    using F = Feature;
    struct Row {
        std::string phrase;
        std::vector<std::string> forms;
        Features features;
    };
    // Each row gives a phrase's words as forms and the features, with counts, that phraseFeatures
    // must return; an empty list means the phrase raises none.
    const std::vector<Row> rows = {
        {"bad credit", {"a", "n"}, {}},
        {"I is", {I, is}, {{F::noContent, 1}, {F::funcExcess, 1}, {F::agreement, 1}}},
        {"is rooms", {is, "ns"}, {{F::agreement, 1}}},
        {"is room", {is, "n"}, {}},
        {"lays rooms room", {"vs", "ns", "n"}, {}},
        {"we lays", {we, "vs"}, {{F::agreement, 1}}},
        {"I am", {I, am}, {{F::noContent, 1}, {F::funcExcess, 1}}},
        {"am room", {am, "n"}, {{F::agreement, 1}}},
        {"is are room", {is, are, "n"}, {{F::agreement, 1}}},
        {"he we treats", {he, we, "vs"}, {{F::subjMany, 1}}},
        {"a rooms", {a, "ns"}, {{F::detNumber, 1}}},
        {"a shake", {a, "v_n"}, {{F::artAlone, 1}}}, // a noun to the determiners, a verb to the shape
        {"these room", {these, "n"}, {{F::detNumber, 1}}},
        {"these a rooms", {these, a, "ns"}, {{F::detNumber, 1}}},
        {"these a rooms room", {these, a, "ns", "n"}, {}},
        {"the the", {the, the}, {{F::noContent, 1}, {F::funcExcess, 1}, {F::artAlone, 1}}},
        {"the rose", {the, "v"}, {{F::artAlone, 1}}},
        {"quick red fox", {"a", "a", "n"}, {{F::modExcess, 1}}},
        {"can room", {can, "n"}, {{F::auxAlone, 1}}},
        {"can run", {can, "v"}, {}},
        {"I of", {I, of}, {{F::noContent, 1}, {F::funcExcess, 1}, {F::subjAlone, 1}}},
        {"I was", {I, was}, {{F::noContent, 1}, {F::funcExcess, 1}}},
        {"of to of to room", {of, to, of, to, "n"}, {{F::funcExcess, 1}}},
        {"of to of to", {of, to, of, to}, {{F::noContent, 1}, {F::funcExcess, 2}}},
        // a phrase of one word, or single letters beside it, has no term
        {"is", {is}, {}},
        {"a", {a}, {}},
        {"x is", {"letter", is}, {}},
        {"x y a", {"letter", "letter", a}, {}},
        {"x is a",
         {"letter", is, a},
         {{F::noContent, 1}, {F::funcExcess, 1}, {F::artAlone, 1}, {F::agreement, 1}, {F::detNumber, 1}}},
        {"NASA Janus", {"abbr", "name"}, {}},
    };
    for (const Row &row : rows) {
        CAPTURE(row.phrase);
        CHECK(text(phraseFeatures(formsOf(row.forms))) == text(row.features));
    }
}

TEST_CASE("each factor numbers the states it reaches so that adding a word never lowers the number")
{
    struct Row {
        GrammarFactor factor;
        std::size_t parts, states; // the reference's reachable states
    };
    // Each table's next array has one entry per state and form, row-major: the state after form f
    // in state s is next[s * forms + f].
    const std::size_t forms = wordForms().size();
    for (const Row &row : {Row{GrammarFactor::shape, 7, 1026}, Row{GrammarFactor::agreement, 3, 120},
                           Row{GrammarFactor::determiners, 2, 20}}) {
        CAPTURE(int(row.factor));
        const GrammarTable &table = grammarTable(row.factor);
        REQUIRE(table.states.size() == row.states);
        // State 0 is the start, every part zero, and it carries no features.
        CHECK(table.states[0] == std::vector<int>(row.parts, 0));
        CHECK(table.next.size() == row.states * forms);
        CHECK(table.features[0].empty());
        bool rising = true;
        // A next index below s would put a state after one numbered higher; every state and form
        // is checked, not only the reachable pairs.
        for (std::size_t s = 0; s < row.states; ++s)
            for (std::size_t f = 0; f < forms; ++f)
                rising &= table.next[s * forms + f] >= int(s);
        CHECK(rising);
    }
}

TEST_CASE("the grammar's shape prices a phrase as its features weigh")
{
    // Every phrase of up to three words from a spread of forms: the shape's summaries give
    // the weighed features, and their least term bounds every phrase that goes on.
    const PhraseShape shape = phraseGrammar(60);
    const PhraseSummaries summaries(shape);
    // The argument to phraseGrammar comes back as the shape's repeat cost.
    CHECK(shape.repeatCost == 60);
    const std::vector<int> spread =
        formsOf({"n", "ns", "v", "vs", "a", "letter", I, he, we, is, are, am, can, a, the, these, of});
    // Folds a phrase's forms through summaries.after, starting from summary 0 for the empty
    // phrase, and returns the term and the least term of the summary reached.
    const auto termOf = [&](const std::vector<int> &forms) {
        int summary = 0;
        for (int f : forms)
            summary = summaries.after(summary, f);
        return std::pair{summaries.term(summary), summaries.least(summary)};
    };
    // Breadth-first: each phrase shorter than three gets every form appended; indexing rather than
    // iterating stays valid as push_back grows the vector, giving 1 + 17 + 289 + 4913 = 5220
    // phrases from the 17 forms.
    std::vector<std::vector<int>> phrases{{}};
    for (std::size_t at = 0; at < phrases.size(); ++at)
        if (phrases[at].size() < 3)
            for (int f : spread) {
                std::vector<int> longer = phrases[at];
                longer.push_back(f);
                phrases.push_back(longer);
            }
    for (const std::vector<int> &phrase : phrases) {
        const auto [term, least] = termOf(phrase);
        CAPTURE(text(phraseFeatures(phrase)));
        // The term a phrase reaches must be exactly the weight of its features.
        CHECK(term == weigh(phraseFeatures(phrase)));
        for (int f : spread) {
            std::vector<int> longer = phrase;
            longer.push_back(f);
            // The least term must not exceed that of any one-word extension, and below it the term
            // itself, so it bounds every phrase that goes on.
            CHECK(least <= termOf(longer).second);
        }
        CHECK(least <= term);
    }
}

TEST_CASE("a phrase's words in reading order")
{
    const auto word = [](std::string spelling, std::string category) {
        ScoredWord w;
        w.letters = int(spelling.size()) - int(spelling.find('\'') != std::string::npos);
        w.spelling = std::move(spelling);
        w.category = std::move(category);
        return w;
    };
    struct Row {
        std::vector<ScoredWord> words;
        std::string read;
    };
    // Each row lists words in a scrambled order and the text readingOrder must arrange them into.
    const std::vector<Row> rows = {
        {{word("place", "n"), word("dot", "n"), word("in", "prep"), word("a", "art"), word("I'm", "subj")},
         "I'm a dot in place"},
        {{word("smile", "n"), word("no", "det"), word("hat", "n"), word("a", "art")}, "a hat no smile"},
        {{word("x", "letter"), word("me", "obj"), word("run", "v"), word("dog", "n"), word("big", "a"),
          word("the", "art"), word("not", "adv"), word("can", "aux"), word("I", "subj"), word("and", "conj")},
         "and I can not the big dog run me x"},
        {{word("hat", "n"), word("cat", "n"), word("NASA", "abbr"), word("Bob", "name")}, "Bob cat hat NASA"},
        // the last noun follows the last preposition, unless an object pronoun is there
        {{word("dog", "n"), word("cat", "n"), word("to", "prep"), word("up", "prep")}, "cat to up dog"},
        {{word("dog", "n"), word("cat", "n"), word("to", "prep"), word("him", "obj")}, "cat dog to him"},
        // with more determiners than nouns, they keep their places
        {{word("the", "art"), word("a", "art"), word("cat", "n")}, "a the cat"},
        // both rules: the moved noun takes no determiner
        {{word("the", "art"), word("a", "art"), word("cat", "n"), word("dog", "n"), word("rug", "n"),
          word("on", "prep")},
         "a cat the dog on rug"},
        // a repeated word keeps each of its places
        {{word("cat", "n"), word("cat", "n"), word("in", "prep")}, "cat in cat"},
        {{word("word", "other"), word("cat", "n")}, "cat word"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.read);
        // readingOrder takes pointers into row.words and returns indices into it, which are joined
        // by single blanks as spellings.
        std::vector<const ScoredWord *> words;
        for (const ScoredWord &w : row.words)
            words.push_back(&w);
        std::string read;
        for (int at : readingOrder(words))
            read += (read.empty() ? "" : " ") + row.words[at].spelling;
        CHECK(read == row.read);
    }
}
