#include "bestphrases.h"
#include "finishbound.h"
#include "phrasegrammar.h"
#include "wordforms.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

// The cheapest-first phrases against a brute-force reference: every multiset of classes
// whose letters are exactly the word's, each costed by the rule written out plainly, sorted.

namespace {

struct Problem {
    std::vector<int> held;
    std::vector<BestClass> classes;
    PhraseShape shape;
};

long long plainCost(const Problem &p, const std::vector<int> &phrase)
{
    long long cost = 0;
    std::vector<int> states(p.shape.factors.size(), 0);
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        const BestClass &c = p.classes[phrase[i]];
        cost += c.cost;
        if (i > 0 && phrase[i] == phrase[i - 1])
            cost += p.shape.repeatCost;
        for (std::size_t f = 0; f < states.size(); ++f)
            states[f] = p.shape.factors[f].next[states[f] * p.shape.forms + c.form];
    }
    long long term = 0;
    for (std::size_t f = 0; f < states.size(); ++f) {
        const ShapeFactor &factor = p.shape.factors[f];
        if (!factor.bare.empty() && factor.bare[states[f]])
            return cost;
        term += factor.term[states[f]];
    }
    return cost + term;
}

// Every multiset (ascending class indices) that spends exactly the held letters.
void allPhrases(const Problem &p, std::vector<int> left, int from, std::vector<int> &phrase,
                std::vector<BestPhrase> &out)
{
    if (std::all_of(left.begin(), left.end(), [](int n) { return n == 0; })) {
        if (!phrase.empty())
            out.push_back({phrase, plainCost(p, phrase)});
        return;
    }
    for (int c = from; c < int(p.classes.size()); ++c) {
        std::vector<int> after = left;
        bool fits = true;
        for (std::size_t k = 0; k < after.size(); ++k)
            fits &= (after[k] -= p.classes[c].need[k]) >= 0;
        if (!fits)
            continue;
        phrase.push_back(c);
        allPhrases(p, after, c, phrase, out);
        phrase.pop_back();
    }
}

std::vector<BestPhrase> reference(const Problem &p)
{
    std::vector<BestPhrase> out;
    std::vector<int> phrase;
    allPhrases(p, p.held, 0, phrase, out);
    std::sort(out.begin(), out.end(), [](const BestPhrase &a, const BestPhrase &b) {
        return a.cost != b.cost ? a.cost < b.cost : a.classes < b.classes;
    });
    return out;
}

std::vector<BestPhrase> listed(const Problem &p, BestPhrases::Options options = {})
{
    BestPhrases best(p.held, p.classes, p.shape, options);
    std::vector<BestPhrase> out;
    while (std::optional<BestPhrase> phrase = best.next())
        out.push_back(*phrase);
    return out;
}

// A factor that counts some forms, each up to a cap, as an order-free shape must: its
// terms random, negative too, and its bare states none, a random few, or those that count
// at most one word (as the grammar's phrase of one word).
ShapeFactor randomFactor(std::mt19937 &random, int forms)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<int> caps, stride;
    int states = 1;
    for (int f = 0; f < forms; ++f) {
        caps.push_back(pick(0, 2));
        stride.push_back(states);
        states *= caps.back() + 1;
    }
    ShapeFactor factor;
    for (int s = 0; s < states; ++s)
        for (int f = 0; f < forms; ++f)
            factor.next.push_back(s / stride[f] % (caps[f] + 1) < caps[f] ? s + stride[f] : s);
    const int bareKind = pick(0, 2);
    for (int s = 0; s < states; ++s) {
        factor.term.push_back(pick(-20, 20));
        int words = 0;
        for (int f = 0; f < forms; ++f)
            words += s / stride[f] % (caps[f] + 1);
        if (bareKind == 1)
            factor.bare.push_back(pick(0, 3) == 0);
        else if (bareKind == 2)
            factor.bare.push_back(words <= 1);
    }
    return factor;
}

// A random word of a few letter kinds, random classes that fit it (single letters always
// among them, so that most words have phrases) and a random shape of up to three factors.
Problem randomProblem(std::mt19937 &random)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Problem p;
    const int kinds = pick(1, 4);
    for (int k = 0; k < kinds; ++k)
        p.held.push_back(pick(1, 4));
    const int forms = pick(1, 3);
    p.shape.forms = forms;
    for (int factors = pick(0, 3); factors > 0; --factors)
        p.shape.factors.push_back(randomFactor(random, forms));
    p.shape.repeatCost = pick(0, 10);
    for (int k = 0; k < kinds; ++k) {
        BestClass single{std::vector<int>(kinds, 0), pick(0, 30), pick(0, forms - 1)};
        single.need[k] = 1;
        p.classes.push_back(single);
    }
    for (int extra = pick(0, 8); extra > 0; --extra) {
        BestClass c{std::vector<int>(kinds, 0), pick(0, 30), pick(0, forms - 1)};
        for (int k = 0; k < kinds; ++k)
            c.need[k] = pick(0, p.held[k]);
        if (std::any_of(c.need.begin(), c.need.end(), [](int n) { return n > 0; }))
            p.classes.push_back(c);
    }
    std::shuffle(p.classes.begin(), p.classes.end(), random);
    return p;
}

void requireSame(const std::vector<BestPhrase> &got, const std::vector<BestPhrase> &want)
{
    REQUIRE(got.size() == want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        CAPTURE(i);
        CHECK(got[i].cost == want[i].cost);
        CHECK(got[i].classes == want[i].classes);
    }
}

} // namespace

TEST_CASE("every phrase once, cheapest first, ties by class indices")
{
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        CAPTURE(round);
        const Problem p = randomProblem(random);
        requireSame(listed(p), reference(p));
    }
}

TEST_CASE("the grammar's shape lists every phrase once, cheapest first")
{
    // Words of any of the grammar's forms at costs like the score's: the grammar's bounds
    // (three factors, a phrase of one word without a term) keep the walk exact, and each
    // phrase costs its words, repeats and weighed features.
    std::mt19937 random(44);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int forms = int(wordForms().size());
    for (int round = 0; round < 300; ++round) {
        CAPTURE(round);
        Problem p = randomProblem(random);
        p.shape = phraseGrammar(60);
        for (BestClass &c : p.classes)
            c.form = pick(0, forms - 1), c.cost = pick(40, 200);
        const std::vector<BestPhrase> want = reference(p);
        requireSame(listed(p), want);
        for (const BestPhrase &phrase : want) {
            long long cost = 0;
            std::vector<int> phraseForms;
            for (std::size_t i = 0; i < phrase.classes.size(); ++i) {
                cost += p.classes[phrase.classes[i]].cost + (i > 0 && phrase.classes[i] == phrase.classes[i - 1]) * 60;
                phraseForms.push_back(p.classes[phrase.classes[i]].form);
            }
            CHECK(phrase.cost == cost + weigh(phraseFeatures(phraseForms)));
        }
    }
}

TEST_CASE("small bands and small tables list the same")
{
    // Bands of two phrases force the narrowing path; a table of four remainders forces
    // the reachability test to answer without learning; a bound table of a few states
    // leaves most kinds to letter prices.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        CAPTURE(round);
        const Problem p = randomProblem(random);
        const std::size_t states = std::size_t(1) << (round % 4);
        requireSame(listed(p, {.memoEntries = 4, .bandPhrases = 2, .boundStates = states}), reference(p));
    }
}

TEST_CASE("the finishing bound never passes the cheapest way, and is it with a whole table")
{
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        CAPTURE(round);
        Problem p = randomProblem(random);
        p.shape = PhraseShape{};
        for (BestClass &c : p.classes)
            c.form = 0;
        const std::vector<BestPhrase> all = reference(p);
        const long long cheapest = all.empty() ? FinishBound::unfinishable : all.front().cost;
        const FinishBound whole(p.held, p.classes);
        CHECK(whole.of(p.held.data()) == cheapest);
        for (std::size_t states : {1, 2, 5}) {
            CAPTURE(states);
            const long long bound = FinishBound(p.held, p.classes, states).of(p.held.data());
            CHECK(bound <= cheapest);
        }
    }
}

TEST_CASE("ties of one cost are held whole")
{
    // Every phrase of "aaaaaa" from {a, aa, aaa} costs 0: one band, seven phrases in
    // class order, though a band is meant to hold two.
    Problem p{{6}, {{{1}, 0, 0}, {{2}, 0, 0}, {{3}, 0, 0}}, {}};
    requireSame(listed(p, {.bandPhrases = 2}), reference(p));
    CHECK(reference(p).size() == 7);
}

TEST_CASE("no phrase where no class covers a letter, nor for no letters")
{
    const Problem uncovered{{1, 1}, {{{1, 0}, 1, 0}}, {}};
    CHECK(listed(uncovered).empty());
    const Problem nothing{{0}, {{{1}, 1, 0}}, {}};
    CHECK(listed(nothing).empty());
}

TEST_CASE("a long word is listed from its cheapest phrase on")
{
    // Forty letters of ten kinds, each kind a one-letter class costing its index and a
    // four-letter class costing 1: the cheapest phrase is the ten four-letter words.
    Problem p;
    p.shape.repeatCost = 5;
    p.held.assign(10, 4);
    for (int k = 0; k < 10; ++k) {
        BestClass one{std::vector<int>(10, 0), k, 0};
        one.need[k] = 1;
        BestClass four{std::vector<int>(10, 0), 1, 0};
        four.need[k] = 4;
        p.classes.push_back(one);
        p.classes.push_back(four);
    }
    BestPhrases best(p.held, p.classes, p.shape);
    const std::optional<BestPhrase> first = best.next();
    REQUIRE(first);
    CHECK(first->cost == 10);
    CHECK(first->classes == std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19});
    const std::optional<BestPhrase> second = best.next();
    REQUIRE(second);
    CHECK(second->cost == 9 + 4 * 0 + 15); // "a a a a" of class 0 (three repeats) for one four
}

TEST_CASE("cancelling ends the list")
{
    std::atomic<bool> cancel{true};
    Problem p{{30}, {{{1}, 1, 0}, {{2}, 1, 0}}, {}};
    BestPhrases best(p.held, p.classes, p.shape, {.cancel = &cancel});
    int listedCount = 0;
    while (best.next() && listedCount < 100000)
        ++listedCount;
    CHECK(listedCount < 100000);
}

TEST_CASE("a shape that does not close, or a class of no form it has, is refused")
{
    const std::vector<int> held{2};
    const std::vector<BestClass> classes{{{1}, 1, 1}};
    struct Row {
        const char *name;
        PhraseShape shape;
        bool refused;
    };
    const std::vector<Row> rows = {
        {"two forms, one factor", {2, {{{0, 1, 1, 1}, {0, 5}, {}}}, 0}, false},
        {"a state past the table", {2, {{{0, 2, 1, 1}, {0, 5}, {}}}, 0}, true},
        {"a table of the wrong size", {2, {{{0, 1, 1}, {0, 5}, {}}}, 0}, true},
        {"bare flags of the wrong size", {2, {{{0, 1, 1, 1}, {0, 5}, {1}}}, 0}, true},
        {"a factor without states", {2, {{{}, {}, {}}}, 0}, true},
        {"the class's form past the forms", {1, {}, 0}, true},
        {"a negative repeat", {2, {}, -1}, true},
    };
    for (const Row &row : rows) {
        CAPTURE(row.name);
        if (row.refused)
            CHECK_THROWS_AS(BestPhrases(held, classes, row.shape), std::invalid_argument);
        else
            CHECK(BestPhrases(held, classes, row.shape).next()->cost == 1 + 1 + 5);
    }
}
