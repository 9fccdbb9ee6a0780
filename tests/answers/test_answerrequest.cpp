#include "answerrequest.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The one request -> results function both front ends call, and the one reading of the
// Contain and Leave out fields.

TEST_CASE("typed words: blanks and commas separate them, empty pieces are dropped")
{
    struct Row {
        const char *text;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"dirty room", {"dirty", "room"}},
        {"dirty,room", {"dirty", "room"}},
        {" , dirty,,  room ,", {"dirty", "room"}},
        {"dirty\troom\n", {"dirty", "room"}},
        {"o'clock caf\xC3\xA9", {"o'clock", "caf\xC3\xA9"}},
        {"\xE2\x80\x83x\xE3\x80\x80y", {"x", "y"}}, // an em space and an ideographic space
        {"", {}},
        {" ,, ", {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.text));
        CHECK(typedWords(row.text) == row.words);
    }
}

namespace {

std::filesystem::path writtenList(const std::string &name, const std::string &entries)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << entries;
    return path;
}

} // namespace

TEST_CASE("a request for more blanks than mostBlanks, or fewer than none, is refused")
{
    const std::filesystem::path list = writtenList("lettrune-test-request-blanks", "tea\neat\n");
    for (const int blanks : {-1, 0, mostBlanks, mostBlanks + 1}) {
        CAPTURE(blanks);
        AnswerRequest request;
        request.word = "TEA";
        request.wordList = list;
        request.blanks = blanks;
        const AnswerResults results = answersFor(request);
        const bool allowed = blanks >= 0 && blanks <= mostBlanks;
        CHECK(results.problem.empty() == allowed);
        CHECK(results.within.empty() == !allowed);
    }
    std::filesystem::remove(list);
}

TEST_CASE("a reading handed back serves the next request while the word, list, blanks and folding stay")
{
    const std::filesystem::path list = writtenList("lettrune-test-request-reading", "dirty\nroom\ndirt\ny\n");
    AnswerRequest request;
    request.word = "DORMITORY";
    request.wordList = list;
    request.wantLineWords = true;
    const AnswerResults first = answersFor(request);
    REQUIRE(first.problem.empty());
    REQUIRE(first.reading);
    CHECK(first.phrases.count() == 2); // dirty room; dirt room y
    std::filesystem::remove(list);

    // Other phrase options: counted from the reading, with no list to read any more.
    request.reading = first.reading;
    request.minLength = 4;
    const AnswerResults again = answersFor(request);
    CHECK(again.problem.empty());
    CHECK(again.reading == first.reading);
    CHECK(again.phrases.count() == 1);
    CHECK(again.phrases.utf8(again.phrases.phraseAt(0)) == "dirty room");

    // Another blank count needs another reading: the list is gone, so that is a problem.
    request.blanks = 1;
    const AnswerResults reread = answersFor(request);
    CHECK(reread.problem.find("cannot read the word list") == 0);
    CHECK(!reread.reading);
}

TEST_CASE("a count wanted without the table is counted by remainders, or by a table where those are too many")
{
    struct Row {
        const char *name;
        std::string word;
        std::string list;
        bool table;  // countPhrases: the table asked for
        bool wanted; // wantPhraseCount
        PhraseList::Problem problem;
        std::optional<ExactCount> count;
    };
    // 36 kinds of letter, two of them twice: 9 · 2^34 remainders, too many to count by;
    // the table reaches few of them. Its phrases: the two halves of the alphabet and the
    // Greek letters as two words, with AB or BA, or A and B.
    const std::string wide =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xCE\x91\xCE\x92\xCE\x93\xCE\x94\xCE\x95\xCE\x96\xCE\x97\xCE\x98"
        "\xCE\x99\xCE\x9A"
        "AB";
    const std::string wideList =
        "abcdefghijklm\nnopqrstuvwxyz\nab\nba\na\nb\n\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\n"
        "\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA\n";
    using Problem = PhraseList::Problem;
    const Row rows[] = {
        {"the table's count", "DORMITORY", "dirty\nroom\ndirt\ny\n", true, false, Problem::None, 2},
        {"the table's count, wanted", "DORMITORY", "dirty\nroom\ndirt\ny\n", true, true, Problem::None, 2},
        {"no table, no count", "DORMITORY", "dirty\nroom\ndirt\ny\n", false, false, Problem::NotCounted, {}},
        {"no table, counted by remainders", "DORMITORY", "dirty\nroom\ndirt\ny\n", false, true, Problem::NotCounted, 2},
        {"too many remainders, counted by a table", wide, wideList, false, true, Problem::None, 3},
        {"too many remainders, not wanted", wide, wideList, false, false, Problem::NotCounted, {}},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const std::filesystem::path list = writtenList("lettrune-test-request-count", row.list);
        AnswerRequest request;
        request.word = row.word;
        request.wordList = list;
        request.wantWithin = false;
        request.countPhrases = row.table;
        request.wantPhraseCount = row.wanted;
        const AnswerResults results = answersFor(request);
        std::filesystem::remove(list);
        REQUIRE(results.problem.empty());
        CHECK(results.phrases.problem() == row.problem);
        CHECK(results.phraseCount == row.count);
        if (row.problem == Problem::None)
            CHECK(results.phrases.count() == *row.count);
    }
}
