/*
 * Checks the word-cost reader against a small scowl and WordNet built in temporary folders.
 * Spellings are case-changed and reduced to the letters the score counts, and each spelling is
 * read into a kind, a cost and a form. A relatedness callback adds one feature's weight, a class
 * of spellings is read as one chosen spelling, and a list is judged English or not. Each case
 * builds its own fixture folders, opens ScowlRanks and WordNetIndex on their paths and hands both
 * to a WordReading, whose English flag and callback decide which costs apply.
 */
#include "englishlist.h"
#include "scorefixture.h"
#include "scowlranks.h"
#include "spellingcase.h"
#include "wordcost.h"
#include "wordnetindex.h"

#include <doctest/doctest.h>

// A word's reading and cost on a small scowl and WordNet (scorefixture.h): each expected cost is
// the sum of the weights its features name, worked out from the files by hand.

namespace {

// The weight scoreWeights holds for one feature, so each expected cost below reads as a sum of
// named features and follows any change to the weights.
int w(Feature f) { return scoreWeights[int(f)]; }

} // namespace

// Apostrophes, blanks and digits drop out of the letters while the cased forms keep them: "Room's"
// gives ROOMS (5) and "4 x 4" gives only X (1).
TEST_CASE("spellings change case and give their letters as the score reads them")
{
    struct Row {
        std::string spelling, lower, upper, capitalized, letters;
        int count;
    };
    // Capitalizing raises only the first letter and leaves the rest as given, so "o'clock" becomes
    // "O'clock" and "Room's" keeps its lower case.
    const std::vector<Row> rows = {
        {"Room's", "room's", "ROOM'S", "Room's", "ROOMS", 5},
        {"o'clock", "o'clock", "O'CLOCK", "O'clock", "OCLOCK", 6},
        {"Bogot\xc3\xa1", "bogot\xc3\xa1", "BOGOT\xc3\x81", "Bogot\xc3\xa1", "BOGOT\xc3\x81", 6},
        {"stra\xc3\x9f"
         "e",
         "stra\xc3\x9f"
         "e",
         "STRASSE",
         "Stra\xc3\x9f"
         "e",
         "STRASSE", 7},
        {"\xc3\x89T\xc3\x89", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "\xc3\x89t\xc3\xa9", "\xc3\x89T\xc3\x89", 3},
        {"a\xff"
         "b",
         "a\xff"
         "b",
         "A\xff"
         "B",
         "A\xff"
         "b",
         "AB", 2}, // a stray byte is kept, no letter
        {"4 x 4", "4 x 4", "4 X 4", "4 x 4", "X", 1},
    };
    for (const Row &row : rows) {
        // Names the spelling in any failure report, as one loop runs every row.
        CAPTURE(row.spelling);
        CHECK(lowerSpelling(row.spelling) == row.lower);
        CHECK(upperSpelling(row.spelling) == row.upper);
        CHECK(capitalizedSpelling(row.spelling) == row.capitalized);
        CHECK(spellingLetters(row.spelling) == row.letters);
        CHECK(spellingLetterCount(row.spelling) == row.count);
    }
}

// A spelling's kind decides which features price it: plain words get level, tag and WordNet
// features, letters and abbreviations only the word, level and kind features, and function words
// only their own feature, contraction aside.
TEST_CASE("a spelling's kind, features and form")
{
    // Each fixture folder is made before the index that opens its path and, being declared first,
    // is destroyed after it.
    const ScoreFixture scowlFolder(fixtureScowl()), wordnetFolder(fixtureWordNet());
    const ScowlRanks scowl(scowlFolder.path());
    const WordNetIndex wordnet(wordnetFolder.path());
    // The true flag reads words as English, so scowl levels and WordNet tags are priced (the last
    // case shows the plain pricing with false), and the empty callback prices no relatedness.
    const WordReading reading{scowl, wordnet, true, {}};
    using F = Feature;
    struct Row {
        std::string spelling;
        WordKind kind;
        // By the formula below, room's 15 tags give 8 - floor(log2 16) = 4 untagged weights, the 7
        // verb tags of boxes give 8 - 3 = 5, and a spelling with no tags gives 8 - 0 = 8, as rose
        // and zebra show.
        long long cost;
        // "n", "ns" and "v_ns" for words, "letter" and "abbr" for those kinds, and a tag with
        // key=value pairs for function words.
        std::string form;
    };
    // untagged: 8 - floor(log2(tags + 1)); room has 15 tags (4 halvings), box 2 + 5
    const std::vector<Row> rows = {
        {"room", WordKind::word, w(F::word) + w(F::level0) + 4 * w(F::untagged), "n"},
        {"rooms", WordKind::word, w(F::word) + w(F::level9) + 4 * w(F::untagged), "ns"},
        {"room's", WordKind::word, w(F::word) + w(F::level9) + 4 * w(F::untagged) + w(F::possessive), "n"},
        // more tags as a verb: read as a verb that may be a plural noun
        {"boxes", WordKind::word, w(F::word) + w(F::level9) + 5 * w(F::untagged), "v_ns"},
        {"rose", WordKind::word, w(F::word) + w(F::level9) + 8 * w(F::untagged), "v"},
        {"zebra", WordKind::word, w(F::word) + w(F::level4) + 8 * w(F::untagged) + w(F::noWordNet), "n"},
        {"zebrastripes", WordKind::word,
         w(F::word) + w(F::level9) + 8 * w(F::untagged) + w(F::noWordNet) + 4 * w(F::longWord), "n"},
        {"yo", WordKind::word, w(F::word) + w(F::level9) + 8 * w(F::untagged) + w(F::noWordNet) + w(F::shortWord), "n"},
        {"x", WordKind::letter, w(F::word) + w(F::level9) + w(F::letter), "letter"},
        {"b's", WordKind::letter, w(F::word) + w(F::level9) + w(F::letter), "letter"},
        {"NASA", WordKind::abbreviation, w(F::word) + w(F::level1) + w(F::abbreviation), "abbr"},
        {"lead", WordKind::abbreviation, w(F::word) + w(F::level0) + w(F::abbreviation), "abbr"},
        {"Janus", WordKind::abbreviation, w(F::word) + w(F::level9) + w(F::abbreviation), "abbr"},
        {"Janus's", WordKind::abbreviation, w(F::word) + w(F::level9) + w(F::abbreviation) + w(F::possessive), "abbr"},
        {"a", WordKind::function, w(F::funcArt), "art:det=2"},
        {"A", WordKind::function, w(F::funcArt), "art:det=2"},
        {"the", WordKind::function, w(F::funcArt), "art:det=1"},
        {"The", WordKind::abbreviation, w(F::word) + w(F::level9) + w(F::abbreviation), "abbr"},
        {"I", WordKind::function, w(F::funcSubj), "subj:subj=1"},
        {"it's", WordKind::function, w(F::funcSubj) + w(F::contraction), "subj:aux=1,finite=1,subj=2"},
        {"does", WordKind::function, w(F::funcAux), "aux:aux=2,finite=1"},
        {"was", WordKind::function, w(F::funcAux), "aux:aux=1"},
        {"of", WordKind::function, w(F::funcPrep), "prep"},
    };
    for (const Row &row : rows) {
        CAPTURE(row.spelling);
        // The letter count is taken from the spelling here; the relatedness case passes the same
        // fixed count to both sides of each comparison.
        const ScoredWord word = readSpelling(reading, spellingLetterCount(row.spelling), row.spelling);
        // Kinds are compared as ints, so CHECK compares plain numbers.
        CHECK(int(word.kind) == int(row.kind));
        CHECK(word.cost == row.cost);
        CHECK(word.form == row.form);
    }
}

// Each of the four relations the callback may return adds exactly its own feature's weight, shown
// by reading each spelling once with the callback and once without.
TEST_CASE("relatedness prices words, names and abbreviations only")
{
    const ScoreFixture scowlFolder(fixtureScowl()), wordnetFolder(fixtureWordNet());
    const ScowlRanks scowl(scowlFolder.path());
    const WordNetIndex wordnet(wordnetFolder.path());
    // Records every spelling the callback is asked about, so the case can show that letters and
    // function words never reach it.
    std::vector<std::string> asked;
    // relations[k] is priced by features[k], so the two arrays must stay in the same order.
    const Relation relations[] = {Relation::echo, Relation::near, Relation::gloss, Relation::far};
    const Feature features[] = {Feature::echo, Feature::relNear, Feature::relGloss, Feature::relFar};
    for (int k = 0; k < 4; ++k) {
        CAPTURE(k);
        // Built in the same pass as related, so the two readings differ only in the callback.
        const WordReading plain{scowl, wordnet, true, {}};
        // The callback captures k and asked by reference, is used only within this pass, and
        // returns the relation under test for any spelling.
        const WordReading related{scowl, wordnet, true, [&](std::string_view s) {
                                      asked.emplace_back(s);
                                      return relations[k];
                                  }};
        // Cleared each pass, so the final check sees only this pass's calls.
        asked.clear();
        // Words, names and abbreviations, possessives included, cost the plain cost plus the
        // relation's weight.
        for (const char *spelling : {"room", "NASA", "Janus's"})
            CHECK(readSpelling(related, 4, spelling).cost
                  == readSpelling(plain, 4, spelling).cost + scoreWeights[int(features[k])]);
        // Letters, function words and contractions cost the same with or without the callback.
        for (const char *spelling : {"x", "the", "it's"})
            CHECK(readSpelling(related, 4, spelling).cost == readSpelling(plain, 4, spelling).cost);
        // Exactly three calls, in order: one per priced reading, none for the other spellings, and
        // the possessive is passed whole.
        CHECK(asked == std::vector<std::string>{"room", "NASA", "Janus's"});
    }
}

TEST_CASE("a class reads as its cheapest spelling, then its usual form, then the first")
{
    const ScoreFixture scowlFolder(fixtureScowl()), wordnetFolder(fixtureWordNet());
    const ScowlRanks scowl(scowlFolder.path());
    const WordNetIndex wordnet(wordnetFolder.path());
    const WordReading reading{scowl, wordnet, true, {}};
    struct Row {
        std::vector<std::string> spellings;
        std::string chosen;
    };
    // In the "i"/"I" row the usual form comes second and still wins, so a spelling's position
    // decides only when neither spelling is the usual form.
    const std::vector<Row> rows = {
        {{"Room", "room"}, "room"},     // cheaper
        {{"A", "a"}, "a"},              // as cheap: the usual form
        {{"i", "I"}, "I"},              // as cheap: "I" is the usual form
        {{"Zebra", "ZEBRA"}, "Zebra"},  // as cheap, neither usual: the first
        {{"rooms", "room's"}, "rooms"}, // the possessive costs more
    };
    for (const Row &row : rows) {
        CAPTURE(row.chosen);
        // The letter count comes from the chosen spelling; the spellings of each row have the same
        // letters.
        CHECK(readWord(reading, spellingLetterCount(row.chosen), row.spellings).spelling == row.chosen);
    }
}

TEST_CASE("a list is English when half its entries are common in scowl; otherwise words are plain")
{
    const ScoreFixture scowlFolder(fixtureScowl()), wordnetFolder(fixtureWordNet());
    const ScowlRanks scowl(scowlFolder.path());
    const WordNetIndex wordnet(wordnetFolder.path());
    struct Row {
        std::vector<std::string> entries;
        bool english;
    };
    // An entry ranked at size 50, or as a variant at 60, counts as common, while one at size 80 or
    // unranked does not; one common entry of two makes a list English, one of three does not, and
    // an empty list is English.
    const std::vector<Row> rows = {
        {{"room", "Cat", "ROOM", "xyz"}, true}, // lower-cased and capitalised forms count
        {{"room", "xyz"}, true},                // half
        {{"room", "xyz", "abc"}, false},        // less than half
        {{"colonise", "zebra"}, true},          // size 50 is common
        {{"colonise", "Foo"}, false},           // size 80 and no rank are not
        {{"colour", "Foo"}, true},              // a variant at size 60 still is
        {{}, true},
    };
    for (const Row &row : rows) {
        // The row has no name, so only its entry count can be shown.
        CAPTURE(row.entries.size());
        CHECK(isEnglishList(scowl, row.entries) == row.english);
    }
    // A scowl folder that cannot be read ranks nothing, so even "room" leaves the list not
    // English.
    CHECK_FALSE(isEnglishList(ScowlRanks("/nonexistent"), {"room"}));

    // With the English flag false every spelling is priced plainly; the callback returns near for
    // any spelling, yet no relNear weight appears in the expected costs.
    const WordReading plain{scowl, wordnet, false, [](std::string_view) { return Relation::near; }};
    for (const char *spelling : {"x", "yo", "the", "room", "rooms", "NASA"}) {
        CAPTURE(std::string(spelling));
        const int letters = spellingLetterCount(spelling);
        const ScoredWord word = readSpelling(plain, letters, spelling);
        // Plain cost is plainWord plus, for three letters or fewer, the feature that many places
        // on from plain1: "yo" (2 letters) adds plain1 + 1, "the" adds plain1 + 2, and "room" (4)
        // adds nothing.
        long long expected = w(Feature::plainWord);
        if (letters <= 3)
            expected += w(Feature(int(Feature::plain1) + letters - 1));
        CHECK(word.cost == expected);
        // The form is "letter" for one letter and "n" for everything else, "rooms" and "NASA"
        // included.
        CHECK(word.form == (letters == 1 ? "letter" : "n"));
    }
}
