#include "arguments.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = ListRequest::Action;

struct Row {
    const char *name;
    std::vector<std::string> arguments;
    std::string error; // empty: parsed
    Action action = Action::List;
    std::u16string word = u"";
    bool crlf = false;
    ExactCount firstLine = 0;
    std::optional<std::uint64_t> lineCount = std::nullopt;
    std::optional<std::u16string> pattern = std::nullopt;
    std::u16string arrangement = u"";
    std::string wordList = "/usr/share/dict/words";
};

// The request a command line parses to when `error` is empty; otherwise checks that it
// fails with exactly that error and gives none.
std::optional<ListRequest> parsedAs(const std::vector<std::string> &arguments, const std::string &error)
{
    const ParsedArguments parsed = parseArguments(arguments);
    CHECK(parsed.error == error);
    REQUIRE(parsed.request.has_value() == error.empty());
    return parsed.request;
}

} // namespace

TEST_CASE("command lines parse to their requests or to one line naming the problem")
{
    const ExactCount big("403291461126605635584000000");
    const Row rows[] = {
        {"one word, upper-cased", {"tea"}, "", Action::List, u"TEA"},
        {"words joined with single blanks", {"to", "be", ""}, "", Action::List, u"TO BE "},
        {"a blank inside a word kept", {"a  b"}, "", Action::List, u"A  B"},
        {"UTF-8 and special upper cases",
         {"stra\xC3\x9F"
          "e",
          "\xC3\xA9t\xC3\xA9"},
         "",
         Action::List,
         u"STRASSE \u00C9T\u00C9"},
        {"characters past U+FFFF",
         {"\xF0\x9F\x98\x80"
          "a\xF0\x90\x90\xA8"},
         "",
         Action::List,
         u"\U0001F600A\U00010400"},
        {"a single dash is a word", {"-"}, "", Action::List, u"-"},
        {"after -- everything is the word", {"--", "--count", "-x"}, "", Action::List, u"--COUNT -X"},
        {"options after the word", {"tea", "--crlf"}, "", Action::List, u"TEA", true},
        {"count", {"--count", "tea"}, "", Action::Count, u"TEA"},
        {"slice", {"--from", "3000000001", "--lines=10", "tea"}, "", Action::List, u"TEA", false, 3000000000, 10},
        {"slice from past 2^64",
         {"--from=403291461126605635584000000", "tea"},
         "",
         Action::List,
         u"TEA",
         false,
         big - 1},
        {"lines past 2^64 are all lines",
         {"--lines", "99999999999999999999999", "tea"},
         "",
         Action::List,
         u"TEA",
         false,
         0,
         UINT64_MAX},
        {"rank, upper-cased",
         {"--rank", "aet", "tea"},
         "",
         Action::Rank,
         u"TEA",
         false,
         0,
         std::nullopt,
         std::nullopt,
         u"AET"},
        {"match", {"--match", "t?*", "tea"}, "", Action::List, u"TEA", false, 0, std::nullopt, u"T?*"},
        {"match counted", {"--count", "--match=*a", "tea"}, "", Action::Count, u"TEA", false, 0, std::nullopt, u"*A"},
        {"match in a slice",
         {"--match", "?", "--from", "2", "a"},
         "",
         Action::List,
         u"A",
         false,
         1,
         std::nullopt,
         u"?"},
        {"words from the system list", {"--words", "tea"}, "", Action::Words, u"TEA"},
        {"words from a file",
         {"--words=my words.txt", "tea"},
         "",
         Action::Words,
         u"TEA",
         false,
         0,
         std::nullopt,
         std::nullopt,
         u"",
         "my words.txt"},
        {"help goes before anything", {"--count", "-h"}, "", Action::Help},
        {"version", {"--version"}, "", Action::Version},
        {"no word", {"--crlf"}, "no word given (see --help)"},
        {"an empty word", {""}, "the word is empty"},
        {"unknown option", {"--reverse", "tea"}, "unknown option '--reverse' (see --help)"},
        {"a short option not known", {"-x", "tea"}, "unknown option '-x' (see --help)"},
        {"a flag given a value", {"--count=3", "tea"}, "--count takes no value"},
        {"a value missing at the end", {"tea", "--from"}, "--from needs a value"},
        {"from zero", {"--from", "0", "tea"}, "--from takes a line number from 1, not '0'"},
        {"from negative", {"--from=-3", "tea"}, "--from takes a line number from 1, not '-3'"},
        {"lines grouped as the window takes them",
         {"--lines", "1,000", "tea"},
         "",
         Action::List,
         u"TEA",
         false,
         0,
         1000},
        {"from grouped as the window takes it",
         {"--from", "3,000,000,001", "tea"},
         "",
         Action::List,
         u"TEA",
         false,
         3000000000},
        {"from in another script's digits", {"--from", "\xD9\xA3", "tea"}, "", Action::List, u"TEA", false, 2},
        {"lines badly grouped", {"--lines", "1,00", "tea"}, "--lines takes a number of lines, not '1,00'"},
        {"words from a list named by --dict",
         {"--words", "--dict", "my words.txt", "tea"},
         "",
         Action::Words,
         u"TEA",
         false,
         0,
         std::nullopt,
         std::nullopt,
         u"",
         "my words.txt"},
        {"--dict attached, before --words",
         {"--dict=w.txt", "tea", "--words"},
         "",
         Action::Words,
         u"TEA",
         false,
         0,
         std::nullopt,
         std::nullopt,
         u"",
         "w.txt"},
        {"--dict without its file", {"--words", "tea", "--dict"}, "--dict needs a value"},
        {"--dict with an empty name", {"--dict=", "--words", "tea"}, "--dict needs a file name"},
        {"--dict without --words",
         {"--dict", "w.txt", "tea"},
         "--dict names the word list of --words, --within and --phrases"},
        {"a word list where the word goes",
         {"--words", "/usr/share/dict/words", "tea"},
         "'/usr/share/dict/words' looks like a file, not a word: name a word list with --dict FILE"},
        {"a slash in a word to list is a character", {"a/b"}, "", Action::List, u"A/B"},
        {"a job's share badly written",
         {"--job", "3", "tea"},
         "--job takes J/N, share J of N from 1/N to N/N, not '3'"},
        {"a job past the last", {"--job=4/3", "tea"}, "--job takes J/N, share J of N from 1/N to N/N, not '4/3'"},
        {"job zero", {"--job", "0/3", "tea"}, "--job takes J/N, share J of N from 1/N to N/N, not '0/3'"},
        {"a job and a slice",
         {"--job", "1/2", "--from", "3", "tea"},
         "--from/--lines, --job and --sample each choose the lines: give one of them"},
        {"a sample and a job",
         {"--job", "1/2", "--sample", "3", "tea"},
         "--from/--lines, --job and --sample each choose the lines: give one of them"},
        {"a sample counted",
         {"--count", "--sample", "3", "tea"},
         "--job and --sample choose the lines to list; they do not go with --count, --rank or --words"},
        {"a sample too large",
         {"--sample", "100001", "tea"},
         "--sample takes a number of lines up to 100000, not '100001'"},
        {"a seed without a sample", {"--seed", "4", "tea"}, "--seed and --shuffle go with --sample"},
        {"shuffled without a sample", {"--shuffle", "tea"}, "--seed and --shuffle go with --sample"},
        {"a seed past 2^64",
         {"--sample", "2", "--seed", "18446744073709551616", "tea"},
         "--seed takes a number below 2^64, not '18446744073709551616'"},
        {"words with an empty file name", {"--words=", "tea"}, "--words= needs a file name"},
        {"rank and count",
         {"--rank", "tea", "--count", "tea"},
         "--rank, --words and --count go alone (--count may count the lines of --match)"},
        {"rank and match",
         {"--rank", "tea", "--match", "t*", "tea"},
         "--rank, --words and --count go alone (--count may count the lines of --match)"},
        {"count and a slice",
         {"--count", "--from", "2", "tea"},
         "--from and --lines choose the lines to list; they do not go with --count, --rank or --words"},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const std::optional<ListRequest> parsed = parsedAs(row.arguments, row.error);
        if (!parsed)
            continue;
        const ListRequest &request = *parsed;
        CHECK(request.action == row.action);
        if (row.action == Action::Help || row.action == Action::Version)
            continue;
        CHECK((request.word == row.word));
        CHECK(request.crlf == row.crlf);
        CHECK(request.firstLine == row.firstLine);
        CHECK(request.lineCount == row.lineCount);
        CHECK((request.pattern == row.pattern));
        CHECK((request.arrangement == row.arrangement));
        CHECK(request.wordList == row.wordList);
    }
}

TEST_CASE("a job's share and a sample are read into the request")
{
    const ParsedArguments job = parseArguments({"--job", "2/7", "--match", "t*", "tea"});
    REQUIRE(job.request);
    CHECK(job.request->job == 2);
    CHECK(job.request->jobs == 7);
    CHECK(!job.request->sample);

    const ParsedArguments sample = parseArguments({"--sample", "1,000", "--seed", "42", "--shuffle", "abcdefghijklm"});
    REQUIRE(sample.request);
    CHECK(sample.request->sample == std::optional<std::uint64_t>(1000));
    CHECK(sample.request->seed == std::optional<std::uint64_t>(42));
    CHECK(sample.request->shuffle);
    CHECK(sample.request->jobs == 0);

    const ParsedArguments unseeded = parseArguments({"--sample", "3", "tea"});
    REQUIRE(unseeded.request);
    CHECK(!unseeded.request->seed);
    CHECK(!unseeded.request->shuffle);
}

TEST_CASE("the version names the program and the project's version")
{
    CHECK(versionText() == "lettrune-list 1.1.3");
    CHECK(helpText().rfind("Usage: lettrune-list [OPTION]... [--] WORD...\n", 0) == 0);
}

TEST_CASE("--within and --phrases parse with their options, or to the problem")
{
    using Answers = ListRequest::Answers;
    struct AnswerRow {
        const char *name;
        std::vector<std::string> arguments;
        std::string error; // empty: parsed
        Answers answers = Answers::None;
        Action action = Action::List;
        int minLength = 1;
        int maxWords = 0;
        int blanks = 0;
        bool fold = false;
        std::vector<std::u16string> contain = {};
        std::vector<std::u16string> exclude = {};
        std::string wordList = "/usr/share/dict/words";
        ExactCount firstLine = 0;
        std::optional<std::uint64_t> lineCount = std::nullopt;
    };
    const AnswerRow rows[] = {
        {"phrases", {"--phrases", "dirty", "room"}, "", Answers::Phrases},
        {"phrases counted from a list",
         {"--count", "--phrases", "--dict", "w.txt", "tea"},
         "",
         Answers::Phrases,
         Action::Count,
         1,
         0,
         0,
         false,
         {},
         {},
         "w.txt"},
        {"phrases with every option",
         {"--phrases", "--min-length=3", "--max-words", "4", "--contain", "Tea", "--contain=ate", "--exclude", "eat",
          "--fold-accents", "teatea"},
         "",
         Answers::Phrases,
         Action::List,
         3,
         4,
         0,
         true,
         {u"Tea", u"ate"},
         {u"eat"}},
        {"a slice of the phrases",
         {"--phrases", "--from", "1,000", "--lines", "5", "tea"},
         "",
         Answers::Phrases,
         Action::List,
         1,
         0,
         0,
         false,
         {},
         {},
         "/usr/share/dict/words",
         999,
         5},
        {"words within with blanks",
         {"--within", "--blanks", "2", "--min-length", "4", "tea"},
         "",
         Answers::Within,
         Action::List,
         4,
         0,
         2},
        {"words within counted", {"--within", "--count", "tea"}, "", Answers::Within, Action::Count},
        {"both", {"--within", "--phrases", "tea"}, "--within and --phrases go alone: give one of them"},
        {"with --words",
         {"--within", "--words", "tea"},
         "--within and --phrases do not go with --rank, --words or --match"},
        {"with --match",
         {"--phrases", "--match", "t*", "tea"},
         "--within and --phrases do not go with --rank, --words or --match"},
        {"an option without either",
         {"--min-length", "3", "tea"},
         "--min-length, --max-words, --contain, --exclude, --blanks and --fold-accents go with --within or --phrases"},
        {"folding without either",
         {"--fold-accents", "tea"},
         "--min-length, --max-words, --contain, --exclude, --blanks and --fold-accents go with --within or --phrases"},
        {"contain with --within",
         {"--within", "--contain", "a", "tea"},
         "--max-words, --contain and --exclude go with --phrases"},
        {"blanks with --phrases", {"--phrases", "--blanks", "1", "tea"}, "--blanks goes with --within"},
        {"three blanks", {"--within", "--blanks", "3", "tea"}, "--blanks takes 0, 1 or 2, not '3'"},
        {"min length zero",
         {"--within", "--min-length", "0", "tea"},
         "--min-length takes a number of letters from 1, not '0'"},
        {"max words not a number",
         {"--phrases", "--max-words", "x", "tea"},
         "--max-words takes a number of words from 1, not 'x'"},
        {"contain without its word", {"--phrases", "tea", "--contain"}, "--contain needs a value"},
        {"a count and a slice",
         {"--phrases", "--count", "--lines", "3", "tea"},
         "--from and --lines choose the lines to list; they do not go with --count, --rank or --words"},
        {"a word list where the word goes",
         {"--phrases", "/usr/share/dict/words", "tea"},
         "'/usr/share/dict/words' looks like a file, not a word: name a word list with --dict FILE"},
    };
    for (const AnswerRow &row : rows) {
        CAPTURE(std::string(row.name));
        const std::optional<ListRequest> parsed = parsedAs(row.arguments, row.error);
        if (!parsed)
            continue;
        const ListRequest &request = *parsed;
        CHECK(request.answers == row.answers);
        CHECK(request.action == row.action);
        CHECK(request.minLength == row.minLength);
        CHECK(request.maxWords == row.maxWords);
        CHECK(request.blanks == row.blanks);
        CHECK(request.foldAccents == row.fold);
        CHECK((request.contain == row.contain));
        CHECK((request.exclude == row.exclude));
        CHECK(request.wordList == row.wordList);
        CHECK(request.firstLine == row.firstLine);
        CHECK(request.lineCount == row.lineCount);
    }
}
