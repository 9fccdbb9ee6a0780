/*
 * Checks countPhrases, which counts phrases without listing them, against the count of a
 * PhraseList built from the same letters, words and options. Each Case row is read once into a
 * Built, and both counters take that same Built, so any difference comes from the counting alone.
 * The fixed rows also say whether the count passes 64 bits, so rows on both sides of UINT64_MAX
 * are checked. Further tests give countPhrases a byte budget and a cancel flag, and check that it
 * returns no value when the budget is short or the flag is set.
 */
#include "letters.h"
#include "letterwords.h"
#include "phrasecount.h"
#include "phraselist.h"
#include "testsupport.h"

#include <random>
#include <sstream>

// Counting phrases by remainders against PhraseList's table, which counts them its own way
// (and is tested against a brute-force enumeration in test_phraselist).

namespace {

// One fixture: the word, the list as newline-separated entries, and the options both counters get;
// past64 is checked only by the first test case.
struct Case {
    const char *name;
    std::string word;
    std::string list;
    PhraseOptions options;
    bool past64 = false; // the count passes 64 bits
};

// The word's letters and the list's words as read for one Case, handed unchanged to both
// PhraseList and countPhrases.
struct Built {
    std::u32string letters;
    std::vector<LetterWord> words;
};

// The word and the list are both read with the row's foldAccents, so a folding row compares folded
// letters on both sides; the list is read against the word's letters.
Built read(const Case &row)
{
    Built built;
    built.letters = lettersOf(row.word, row.options.foldAccents);
    std::istringstream stream(row.list);
    built.words = readLetterWords(built.letters, {0, row.options.foldAccents}, stream).words;
    return built;
}

const std::string smallList = "dirty\nroom\ndormitory\nrid\nmoo\ntory\nroomy\ndirt\ntoy\nmy\nor\ndo\nit\ntim\nry\nTRY\n"
                              "miry\ndory\no\nrot\ntor\nort\ndor\nrod\nyo\nmid\nI\na\n";
// Classes of several members: the six orders of ABC, three of AAB, and pieces.
const std::string classList = "abc\nacb\nbac\nbca\ncab\ncba\naab\naba\nbaa\nab\nba\na\nb\nc\nca\n";

// Entries of one to `longest` A's, e.g. upTo(3) gives "a\naa\naaa\n"; a word of n A's then has one
// phrase for each partition of n into parts of at most `longest`.
std::string upTo(int longest)
{
    std::string list;
    for (int length = 1; length <= longest; ++length)
        list += std::string(std::size_t(length), 'a') + "\n";
    return list;
}

// Every word of A and B of 1 to `longest` letters: classes of up to C(longest, longest / 2)
// members.
std::string abWords(int longest)
{
    // Bit `at` of `bits` picks the letter at position `at`, low bit first: for length 2, bits 0 to
    // 3 give "aa", "ba", "ab", "bb". For longest 6 that is 2 + 4 + ... + 64 = 126 entries.
    std::string list;
    for (int length = 1; length <= longest; ++length)
        for (int bits = 0; bits < (1 << length); ++bits) {
            for (int at = 0; at < length; ++at)
                list += (bits >> at & 1) ? 'b' : 'a';
            list += "\n";
        }
    return list;
}

std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int at = 0; at < times; ++at)
        out += text;
    return out;
}

// Options are written as {minLength, maxWords, contain, exclude, foldAccents}, as the row names
// show; maxWords 0 leaves the number of words unlimited.
std::vector<Case> cases()
{
    return {
        {"dormitory, any length", "dormitory", smallList, {}},
        {"dormitory, min 3", "dormitory", smallList, {3, 0, {}, {}, false}},
        {"dormitory, at most 2 words", "dormitory", smallList, {1, 2, {}, {}, false}},
        {"dormitory, at most 3 words, min 2", "dormitory", smallList, {2, 3, {}, {}, false}},
        {"dormitory, at most 1 word", "dormitory", smallList, {1, 1, {}, {}, false}},
        {"dormitory, contain room", "dormitory", smallList, {1, 0, {"room"}, {}, false}},
        {"dormitory, contain ROOM and O, at most 3", "dormitory", smallList, {1, 3, {"ROOM", "o"}, {}, false}},
        {"dormitory, contain an unlisted word", "dormitory", smallList, {2, 0, {"tiy"}, {}, false}},
        {"dormitory, contain what it lacks", "dormitory", smallList, {1, 0, {"zoo"}, {}, false}},
        {"dormitory, exclude room and or", "dormitory", smallList, {1, 0, {}, {"room", "OR"}, false}},
        {"contain every letter", "room", smallList, {1, 0, {"room"}, {}, false}},
        {"contain every letter, at most 1", "room", smallList, {1, 1, {"room"}, {}, false}},
        {"contain more than max words", "room", smallList, {1, 1, {"mo", "or"}, {}, false}},
        {"empty word", "", smallList, {}},
        {"word of no letters", "--- '", smallList, {}},
        {"empty list", "dormitory", "", {}},
        {"accents folded", "\xC3\xA9t\xC3\xA9", "ete\nte\ne\nt\n", {1, 0, {}, {}, true}},
        {"classes of several members", "abcabcaab", classList, {}},
        {"classes of several members, at most 4", "abcabcaab", classList, {1, 4, {}, {}, false}},
        {"classes of several members, min 2, without ab", "abcabcaab", classList, {2, 0, {}, {"ab"}, false}},
        {"one class many times", repeated("abc", 12), "abc\nacb\nbac\nbca\ncab\ncba\n", {}},
        // A × 600 from A, AA, ..., A × 60: the partitions of 600 into parts of at most 60
        {"partitions past 2^64", std::string(600, 'a'), upTo(60), {}, true},
        {"partitions past 2^64, at most 40 words", std::string(600, 'a'), upTo(60), {1, 40, {}, {}, false}, true},
        {"partitions, at most 12 words", std::string(600, 'a'), upTo(60), {1, 12, {}, {}, false}},
        // 40 A and 40 B from every word of A and B of 1 to 6 letters
        {"classes past 2^64", repeated("ab", 40), abWords(6), {}, true},
        {"classes, at most 9 words", repeated("ab", 40), abWords(6), {1, 9, {}, {}, false}},
        {"a phrase of 1202 words", std::string(1202, 'a'), "a\n", {}},
    };
}

} // namespace

TEST_CASE("counting by remainders equals the table's count")
{
    for (const Case &row : cases()) {
        CAPTURE(std::string(row.name));
        const Built built = read(row);
        const PhraseList table(built.letters, built.words, row.options);
        // ContainMissing is let through because some rows contain a word the letters lack, and
        // countPhrases must then agree with that table's count too.
        REQUIRE(
            (table.problem() == PhraseList::Problem::None || table.problem() == PhraseList::Problem::ContainMissing));
        // No budget and no cancel flag are passed, so the default budget applies; every row here
        // must fit within it, hence the REQUIRE before the value is read.
        const std::optional<ExactCount> counted = countPhrases(built.letters, built.words, row.options);
        REQUIRE(counted);
        CHECK(*counted == table.count());
        // Ties each row to its side of UINT64_MAX: 600 A's from upTo(60) must pass it, while the
        // same word capped at 12 words must not.
        CHECK((*counted > UINT64_MAX) == row.past64);
        // from a list of the phrase words alone, and from the counted list itself
        PhraseOptions wordsOnly = row.options;
        wordsOnly.counted = false;
        const PhraseList words(built.letters, built.words, wordsOnly);
        // The overloads taking a PhraseList get the word limit as a separate argument; both the
        // words-only list and the full table must give the table's count.
        CHECK(countPhrases(built.letters, words, row.options.maxWords) == table.count());
        CHECK(countPhrases(built.letters, table, row.options.maxWords) == table.count());
    }
}

// Random rows: 3 to 22 list entries of 1 to 4 characters, from an alphabet where A is the most
// frequent and E comes in both cases, a word of 2 to 13 characters, minLength 1 or 2 and maxWords
// 0 to 4.
TEST_CASE("random small lists and words: counting by remainders equals the table's count")
{
    std::mt19937 random(testSeed());
    const std::string alphabet = "aaabbcdeE'";
    for (int round = 0; round < 300; ++round) {
        Case row{"random", "", "", {}};
        const int entries = 3 + int(random() % 20);
        for (int i = 0; i < entries; ++i) {
            const int length = 1 + int(random() % 4);
            for (int j = 0; j < length; ++j)
                row.list += alphabet[random() % alphabet.size()];
            row.list += "\n";
        }
        const int length = 2 + int(random() % 12);
        // The word draws from every alphabet character but the last, so it never holds the
        // apostrophe, while list entries may.
        for (int j = 0; j < length; ++j)
            row.word += alphabet[random() % (alphabet.size() - 1)];
        row.options.minLength = 1 + int(random() % 2);
        row.options.maxWords = int(random() % 5);
        // Contain and exclude draw from the first six characters, "aaabbc", so they are only ever
        // A, B or C, each a one-letter word.
        if (random() % 4 == 0)
            row.options.contain.push_back(std::string(1, alphabet[random() % 6]));
        if (random() % 4 == 0)
            row.options.exclude.push_back(std::string(1, alphabet[random() % 6]));
        CAPTURE(row.list);
        CAPTURE(row.word);
        CAPTURE(row.options.minLength);
        CAPTURE(row.options.maxWords);
        const Built built = read(row);
        const PhraseList table(built.letters, built.words, row.options);
        CHECK(countPhrases(built.letters, built.words, row.options) == table.count());
    }
}

TEST_CASE("counting refuses where its counts would pass the budget")
{
    // DORMITORY: 2·3·3·2·2·2·2 = 288 remainders, 8 bytes each; with at most 3 words, 4
    // layers (0 to 3 words spent).
    const Case dormitory{"dormitory", "dormitory", smallList, {}};
    const Built built = read(dormitory);
    const ExactCount expected = PhraseList(built.letters, built.words, {}).count();
    REQUIRE(expected > 0);
    // The budget is inclusive: one byte under 288 remainders of 8 bytes refuses, exactly that size
    // counts.
    CHECK(!countPhrases(built.letters, built.words, {}, nullptr, 288 * 8 - 1));
    CHECK(countPhrases(built.letters, built.words, {}, nullptr, 288 * 8) == expected);
    const PhraseOptions three{1, 3, {}, {}, false};
    const ExactCount atMostThree = PhraseList(built.letters, built.words, three).count();
    // With at most 3 words the budget scales by the 4 layers: 288 · 4 · 8 bytes is the least that
    // counts.
    CHECK(!countPhrases(built.letters, built.words, three, nullptr, 288 * 4 * 8 - 1));
    CHECK(countPhrases(built.letters, built.words, three, nullptr, 288 * 4 * 8) == atMostThree);

    // Past 64 bits the counts are taken again in exact numbers, which need more: their
    // digits past 64 bits too (the count, about 10^26, has 87 bits).
    const Case partitions{"partitions", std::string(1000, 'a'), upTo(60), {}};
    const Built many = read(partitions);
    // 1000 A's leave 1001 remainders, 0 to 1000 A's; 8 bytes each, and even an ExactCount plus 8
    // bytes each, fall short, while 200 bytes each suffice.
    CHECK(!countPhrases(many.letters, many.words, {}, nullptr, 1001 * 8));
    CHECK(!countPhrases(many.letters, many.words, {}, nullptr, 1001 * (sizeof(ExactCount) + 8)));
    CHECK(countPhrases(many.letters, many.words, {}, nullptr, 1001 * 200)
          == PhraseList(many.letters, many.words, {}).count());

    // 36 kinds of letter, two of them twice: 9 · 2^34 remainders, past the default budget,
    // though the table, which holds only the remainders reached, counts them.
    const Case kinds{
        "many kinds of letter",
        "abcdefghijklmnopqrstuvwxyz\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9"
        "\xCE\xBA"
        "ab",
        "abcdefghijklm\nnopqrstuvwxyz\nab\nba\nabcdef\nghijklm\n\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\n"
        "\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA\n",
        {}};
    const Built wide = read(kinds);
    const PhraseList table(wide.letters, wide.words, {});
    REQUIRE(table.problem() == PhraseList::Problem::None);
    CHECK(table.count() > 0);
    // With no budget given, the default applies, and this word's remainders exceed it, so no value
    // comes back.
    CHECK(!countPhrases(wide.letters, wide.words, {}));
}

TEST_CASE("counting stops at the cancel flag")
{
    const Case row{"dormitory", "dormitory", smallList, {}};
    const Built built = read(row);
    // The flag is already set when the call starts, so it returns no value; once cleared, the same
    // call gives the full count.
    std::atomic<bool> cancel{true};
    CHECK(!countPhrases(built.letters, built.words, {}, &cancel));
    cancel = false;
    CHECK(countPhrases(built.letters, built.words, {}, &cancel) == PhraseList(built.letters, built.words, {}).count());
}
