#include "answerrequest.h"
#include "letters.h"
#include "phrasegrammar.h"
#include "rankedphrases.h"
#include "wordforms.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

// The phrases best first against a brute-force sort: every phrase of the list, in list
// order, scored by PhraseScorer and sorted stably (ties stay in list order).

namespace {

struct Ranked {
    std::vector<std::vector<int>> phrases;
    std::vector<long long> scores;
};

Ranked bruteForce(const PhraseList &phrases, const PhraseScoring &scoring)
{
    const PhraseScorer scorer(phrases, scoring);
    std::vector<std::pair<long long, std::vector<int>>> all;
    for (PhraseList::Cursor cursor = phrases.cursorAt(0); !cursor.atEnd(); cursor.next())
        all.emplace_back(scorer.score(cursor.phrase()), cursor.phrase());
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    Ranked out;
    for (auto &[score, words] : all) {
        out.scores.push_back(score);
        out.phrases.push_back(std::move(words));
    }
    return out;
}

Ranked ranked(RankedPhrases &walk)
{
    Ranked out;
    while (std::optional<RankedPhrase> phrase = walk.next()) {
        out.scores.push_back(phrase->score);
        out.phrases.push_back(std::move(phrase->words));
    }
    return out;
}

struct Case {
    std::string word;
    std::string list;
    PhraseOptions options;
};

// A word of a few letters, a list of words made of them (some sharing their letters:
// "ab", "ba"), and options.
Case randomCase(std::mt19937 &random)
{
    const std::string alphabet = "abcde";
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Case c;
    const int kinds = pick(1, 4);
    const int length = pick(1, 9);
    for (int i = 0; i < length; ++i)
        c.word += alphabet[std::size_t(pick(0, kinds - 1))];
    const int words = pick(1, 14);
    for (int i = 0; i < words; ++i) {
        std::string w;
        const int n = pick(1, 4);
        for (int k = 0; k < n; ++k)
            w += alphabet[std::size_t(pick(0, kinds - 1))];
        c.list += w + "\n";
    }
    c.options.minLength = pick(1, 2);
    if (pick(0, 2) == 0)
        c.options.maxWords = pick(1, 4);
    if (pick(0, 3) == 0)
        c.options.contain = {std::string(1, c.word[0])};
    if (pick(0, 3) == 0)
        c.options.exclude = {std::string(1, alphabet[std::size_t(pick(0, kinds - 1))])};
    return c;
}

// Scores of every word alike, no forms, no shape but the repeat weight.
PhraseScoring flat(const PhraseList &phrases, long long score, int repeat)
{
    PhraseScoring scoring;
    scoring.wordScores.assign(phrases.wordCount(), score);
    scoring.wordForms.assign(phrases.wordCount(), 0);
    scoring.shape.repeatCost = repeat;
    return scoring;
}

// The phrases as "score: text" lines, so that a failure shows them.
std::string shown(const PhraseList &phrases, const Ranked &r)
{
    std::string out;
    for (std::size_t i = 0; i < r.phrases.size(); ++i)
        out += std::to_string(r.scores[i]) + ": " + phrases.utf8(r.phrases[i]) + "\n";
    return out;
}

} // namespace

TEST_CASE("best first is the brute-force sort by score, ties in list order")
{
    std::mt19937 random(20261215);
    int withPhrases = 0, withTies = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const Case c = randomCase(random);
        CAPTURE(trial);
        CAPTURE(c.word);
        CAPTURE(c.list);
        const std::u32string letters = lettersOf(c.word, false);
        std::istringstream list(c.list);
        const LetterWordReading read = readLetterWords(letters, {}, list);
        const PhraseList phrases(letters, read.words, c.options);
        if (phrases.problem() != PhraseList::Problem::None)
            continue;
        // Scores of either sign; with the phrase grammar and words of random forms, or none.
        PhraseScoring scoring;
        const bool grammar = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        const int repeat = std::uniform_int_distribution<int>(0, 3)(random);
        scoring.shape = grammar ? phraseGrammar(repeat) : PhraseShape{};
        scoring.shape.repeatCost = repeat;
        const int forms = int(wordForms().size());
        for (std::size_t i = 0; i < phrases.wordCount(); ++i) {
            scoring.wordScores.push_back(std::uniform_int_distribution<long long>(-3, 4)(random));
            scoring.wordForms.push_back(grammar ? std::uniform_int_distribution<int>(0, forms - 1)(random) : 0);
        }
        const Ranked expected = bruteForce(phrases, scoring);
        RankedPhrases walk(phrases, letters, scoring, {.maxWords = c.options.maxWords});
        const Ranked got = ranked(walk);
        CHECK(shown(phrases, got) == shown(phrases, expected));
        CHECK(got.phrases == expected.phrases);
        // Without the table the same.
        PhraseOptions uncounted = c.options;
        uncounted.counted = false;
        const PhraseList words(letters, read.words, uncounted);
        CHECK(words.problem() == PhraseList::Problem::NotCounted);
        RankedPhrases untabled(words, letters, scoring, {.maxWords = c.options.maxWords});
        CHECK(ranked(untabled).phrases == expected.phrases);
        withPhrases += !expected.phrases.empty();
        withTies += std::adjacent_find(expected.scores.begin(), expected.scores.end()) != expected.scores.end();
    }
    // The random cases reach what they are for.
    CHECK(withPhrases > 250);
    CHECK(withTies > 25);
}

TEST_CASE("ties among words of the same letters follow the list: more of a class first")
{
    // "tea" and "eat" are one class; "tea tea" comes before "eat" with other words in the
    // list, although "eat" has the lower index.
    const std::u32string letters = lettersOf("eattea", false);
    std::istringstream list("eat\ntea\nate\nta\ne\n");
    const LetterWordReading read = readLetterWords(letters, {}, list);
    const PhraseList phrases(letters, read.words, {});
    const PhraseScoring scoring = flat(phrases, 1, 0);
    RankedPhrases walk(phrases, letters, scoring, {});
    const Ranked expected = bruteForce(phrases, scoring);
    const Ranked got = ranked(walk);
    REQUIRE(got.phrases.size() == expected.phrases.size());
    CHECK(got.phrases == expected.phrases);
    CHECK(phrases.utf8(got.phrases.front()) == "ate ate");
}

TEST_CASE("a phrase of contained words alone; contained words are no repeats")
{
    std::istringstream list("ab\nba\na\nb\n");
    const std::u32string abab = lettersOf("abab", false);
    const LetterWordReading read = readLetterWords(lettersOf("ababab", false), {}, list);
    PhraseOptions twice;
    twice.contain = {"ab", "ab"};
    const PhraseList all(abab, read.words, twice);
    RankedPhrases walk(all, abab, flat(all, 2, 5), {});
    const Ranked got = ranked(walk);
    CHECK(shown(all, got) == "4: ab ab\n");

    // "ababab" given "ab" once: the free "ab" is no repeat of it; a second free "ab" is one.
    const std::u32string ababab = lettersOf("ababab", false);
    PhraseOptions once;
    once.contain = {"ab"};
    const PhraseList one(ababab, read.words, once);
    RankedPhrases walkOne(one, ababab, flat(one, 2, 5), {});
    const Ranked gotOne = ranked(walkOne);
    CHECK(shown(one, gotOne) == shown(one, bruteForce(one, flat(one, 2, 5))));
    REQUIRE(gotOne.phrases.size() > 3);
    CHECK(shown(one, gotOne).substr(0, 21) == "6: ab ab ba\n8: ab ab ");
}

TEST_CASE("answers ranked through the request: the same phrases as the list, best first")
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lettrune-ranked-list.txt";
    std::ofstream(path) << "dirty\nroom\nMoor\nmoor\ndormitory\nRT\nI\nY\nDOM\nrot\n";
    AnswerRequest request;
    request.word = "DORMITORY";
    request.wordList = path;
    request.wantWithin = false;
    request.wantScores = true;
    // No scowl or WordNet: every word is uncommon, and fewer words are better.
    request.scoreSources = {"/nonexistent", "/nonexistent"};
    const AnswerResults counted = answersFor(request);
    REQUIRE(counted.scoredWords.size() == counted.phrases.wordCount());
    const std::unique_ptr<RankedPhrases> best = bestFirst(counted, request);
    REQUIRE(best);
    std::vector<std::string> texts;
    while (std::optional<RankedPhrase> phrase = best->next())
        texts.push_back(counted.phrases.utf8(phrase->words));
    CHECK(texts.size() == counted.phrases.count64());
    REQUIRE(texts.size() >= 2);
    CHECK(texts[0] == "dormitory");
    CHECK(texts[1] == "dirty moor");
    std::filesystem::remove(path);
}
