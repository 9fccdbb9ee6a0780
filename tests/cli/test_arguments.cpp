/*
 * Checks the command-line parser of lettrune-list: parseArguments turns an argument list into
 * either a ListRequest or a single error line, and the tables here give the expected request
 * fields or the exact error text for each command line. A shared helper checks the error and the
 * presence of a request together before each row's fields are compared. Further cases read job
 * shares and samples, the version and help texts, and the options of --within and --phrases with
 * their conflicts.
 */
#include "arguments.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = ListRequest::Action;

// One command line and its expected outcome; every field defaults to what a bare word parses to,
// so each row names only what its options change.
struct Row {
    const char *name;
    std::vector<std::string> arguments;
    std::string error = {}; // empty: parsed
    Action action = Action::List;
    std::u16string word = u"";
    bool crlf = false;
    // Zero-based: --from N is stored as N - 1, as "--from 3000000001" giving 3000000000 shows, and
    // as an ExactCount so values past 2^64 stay exact.
    ExactCount firstLine = 0;
    // Empty unless --lines is given; a count past 2^64 is kept as UINT64_MAX.
    std::optional<std::uint64_t> lineCount = std::nullopt;
    // Set only by --match, and upper-cased like the word.
    std::optional<std::u16string> pattern = std::nullopt;
    // Set by --rank, and upper-cased like the word.
    std::u16string arrangement = u"";
    // The list --words reads when no file is named with --words=FILE or --dict.
    std::string wordList = "/usr/share/dict/words";
};

// The request a command line parses to when `error` is empty; otherwise checks that it
// fails with exactly that error and gives none.
std::optional<ListRequest> parsedAs(const std::vector<std::string> &arguments, const std::string &error)
{
    const ParsedArguments parsed = parseArguments(arguments);
    // The error text must match exactly, and must be empty for rows that parse.
    CHECK(parsed.error == error);
    // A request exists exactly when no error is expected; REQUIRE stops the case here rather than
    // let the caller read a missing request.
    REQUIRE(parsed.request.has_value() == error.empty());
    return parsed.request;
}

} // namespace

// Rows cover the word's shape, slicing and counting with numbers past 2^64 or grouped with commas,
// --words with --dict, jobs and samples, and the conflicts between options, each error worded
// exactly.
TEST_CASE("command lines parse to their requests or to one line naming the problem")
{
    // An exact count beyond 2^64: --from with it must keep every digit, giving big - 1 as the
    // zero-based first line.
    const ExactCount big("403291461126605635584000000");
    // Options may follow the word, -h wins over --count, and an empty argument is a blank when
    // joined to others but an error alone; an argument that looks like a file is refused as the
    // word with --words or --phrases, while "a/b" as a plain word to list is kept.
    const Row rows[] = {
        {.name = "one word, upper-cased", .arguments = {"tea"}, .word = u"TEA"},
        {.name = "words joined with single blanks", .arguments = {"to", "be", ""}, .word = u"TO BE "},
        {.name = "a blank inside a word kept", .arguments = {"a  b"}, .word = u"A  B"},
        {.name = "UTF-8 and special upper cases",
         .arguments = {"stra\xC3\x9F"
                       "e",
                       "\xC3\xA9t\xC3\xA9"},
         .word = u"STRASSE \u00C9T\u00C9"},
        {.name = "characters past U+FFFF",
         .arguments = {"\xF0\x9F\x98\x80"
                       "a\xF0\x90\x90\xA8"},
         .word = u"\U0001F600A\U00010400"},
        {.name = "a single dash is a word", .arguments = {"-"}, .word = u"-"},
        {.name = "after -- everything is the word", .arguments = {"--", "--count", "-x"}, .word = u"--COUNT -X"},
        {.name = "options after the word", .arguments = {"tea", "--crlf"}, .word = u"TEA", .crlf = true},
        {.name = "count", .arguments = {"--count", "tea"}, .action = Action::Count, .word = u"TEA"},
        {.name = "slice",
         .arguments = {"--from", "3000000001", "--lines=10", "tea"},
         .word = u"TEA",
         .firstLine = 3000000000,
         .lineCount = 10},
        {.name = "slice from past 2^64",
         .arguments = {"--from=403291461126605635584000000", "tea"},
         .word = u"TEA",
         .firstLine = big - 1},
        {.name = "lines past 2^64 are all lines",
         .arguments = {"--lines", "99999999999999999999999", "tea"},
         .word = u"TEA",
         .lineCount = UINT64_MAX},
        {.name = "rank, upper-cased",
         .arguments = {"--rank", "aet", "tea"},
         .action = Action::Rank,
         .word = u"TEA",
         .arrangement = u"AET"},
        {.name = "match", .arguments = {"--match", "t?*", "tea"}, .word = u"TEA", .pattern = u"T?*"},
        {.name = "match counted",
         .arguments = {"--count", "--match=*a", "tea"},
         .action = Action::Count,
         .word = u"TEA",
         .pattern = u"*A"},
        {.name = "match in a slice",
         .arguments = {"--match", "?", "--from", "2", "a"},
         .word = u"A",
         .firstLine = 1,
         .pattern = u"?"},
        {.name = "words from the system list",
         .arguments = {"--words", "tea"},
         .action = Action::Words,
         .word = u"TEA"},
        {.name = "words from a file",
         .arguments = {"--words=my words.txt", "tea"},
         .action = Action::Words,
         .word = u"TEA",
         .wordList = "my words.txt"},
        {.name = "help goes before anything", .arguments = {"--count", "-h"}, .action = Action::Help},
        {.name = "version", .arguments = {"--version"}, .action = Action::Version},
        {.name = "no word", .arguments = {"--crlf"}, .error = "no word given (see --help)"},
        {.name = "an empty word", .arguments = {""}, .error = "the word is empty"},
        {.name = "unknown option",
         .arguments = {"--reverse", "tea"},
         .error = "unknown option '--reverse' (see --help)"},
        {.name = "a short option not known", .arguments = {"-x", "tea"}, .error = "unknown option '-x' (see --help)"},
        {.name = "a flag given a value", .arguments = {"--count=3", "tea"}, .error = "--count takes no value"},
        {.name = "a value missing at the end", .arguments = {"tea", "--from"}, .error = "--from needs a value"},
        {.name = "from zero",
         .arguments = {"--from", "0", "tea"},
         .error = "--from takes a line number from 1, not '0'"},
        {.name = "from negative",
         .arguments = {"--from=-3", "tea"},
         .error = "--from takes a line number from 1, not '-3'"},
        {.name = "lines grouped as the window takes them",
         .arguments = {"--lines", "1,000", "tea"},
         .word = u"TEA",
         .lineCount = 1000},
        {.name = "from grouped as the window takes it",
         .arguments = {"--from", "3,000,000,001", "tea"},
         .word = u"TEA",
         .firstLine = 3000000000},
        {.name = "from in another script's digits",
         .arguments = {"--from", "\xD9\xA3", "tea"},
         .word = u"TEA",
         .firstLine = 2},
        {.name = "lines badly grouped",
         .arguments = {"--lines", "1,00", "tea"},
         .error = "--lines takes a number of lines, not '1,00'"},
        {.name = "words from a list named by --dict",
         .arguments = {"--words", "--dict", "my words.txt", "tea"},
         .action = Action::Words,
         .word = u"TEA",
         .wordList = "my words.txt"},
        {.name = "--dict attached, before --words",
         .arguments = {"--dict=w.txt", "tea", "--words"},
         .action = Action::Words,
         .word = u"TEA",
         .wordList = "w.txt"},
        {.name = "--dict without its file", .arguments = {"--words", "tea", "--dict"}, .error = "--dict needs a value"},
        {.name = "--dict with an empty name",
         .arguments = {"--dict=", "--words", "tea"},
         .error = "--dict needs a file name"},
        {.name = "--dict without --words",
         .arguments = {"--dict", "w.txt", "tea"},
         .error = "--dict names the word list of --words, --within and --phrases"},
        {.name = "a word list where the word goes",
         .arguments = {"--words", "/usr/share/dict/words", "tea"},
         .error = "'/usr/share/dict/words' looks like a file, not a word: name a word list with --dict FILE"},
        {.name = "a slash in a word to list is a character", .arguments = {"a/b"}, .word = u"A/B"},
        {.name = "a job's share badly written",
         .arguments = {"--job", "3", "tea"},
         .error = "--job takes J/N, share J of N from 1/N to N/N, not '3'"},
        {.name = "a job past the last",
         .arguments = {"--job=4/3", "tea"},
         .error = "--job takes J/N, share J of N from 1/N to N/N, not '4/3'"},
        {.name = "job zero",
         .arguments = {"--job", "0/3", "tea"},
         .error = "--job takes J/N, share J of N from 1/N to N/N, not '0/3'"},
        {.name = "a job and a slice",
         .arguments = {"--job", "1/2", "--from", "3", "tea"},
         .error = "--from/--lines, --job and --sample each choose the lines: give one of them"},
        {.name = "a sample and a job",
         .arguments = {"--job", "1/2", "--sample", "3", "tea"},
         .error = "--from/--lines, --job and --sample each choose the lines: give one of them"},
        {.name = "a sample counted",
         .arguments = {"--count", "--sample", "3", "tea"},
         .error = "--job and --sample choose the lines to list; they do not go with --count, --rank or --words"},
        {.name = "a sample too large",
         .arguments = {"--sample", "100001", "tea"},
         .error = "--sample takes a number of lines up to 100000, not '100001'"},
        {.name = "a seed without a sample",
         .arguments = {"--seed", "4", "tea"},
         .error = "--seed and --shuffle go with --sample"},
        {.name = "shuffled without a sample",
         .arguments = {"--shuffle", "tea"},
         .error = "--seed and --shuffle go with --sample"},
        {.name = "a seed past 2^64",
         .arguments = {"--sample", "2", "--seed", "18446744073709551616", "tea"},
         .error = "--seed takes a number below 2^64, not '18446744073709551616'"},
        {.name = "words with an empty file name",
         .arguments = {"--words=", "tea"},
         .error = "--words= needs a file name"},
        {.name = "rank and count",
         .arguments = {"--rank", "tea", "--count", "tea"},
         .error = "--rank, --words and --count go alone (--count may count the lines of --match)"},
        {.name = "rank and match",
         .arguments = {"--rank", "tea", "--match", "t*", "tea"},
         .error = "--rank, --words and --count go alone (--count may count the lines of --match)"},
        {.name = "count and a slice",
         .arguments = {"--count", "--from", "2", "tea"},
         .error = "--from and --lines choose the lines to list; they do not go with --count, --rank or --words"},
    };
    for (const Row &row : rows) {
        CAPTURE(std::string(row.name));
        const std::optional<ListRequest> parsed = parsedAs(row.arguments, row.error);
        // Rows with an error were fully checked in parsedAs.
        if (!parsed)
            continue;
        const ListRequest &request = *parsed;
        // The action is compared for every parsed row, Help and Version included.
        CHECK(request.action == row.action);
        // Help and version rows give only the action, so nothing else is compared for them.
        if (row.action == Action::Help || row.action == Action::Version)
            continue;
        // The extra parentheses give CHECK a plain bool, so doctest need not print the u16string
        // values.
        CHECK((request.word == row.word));
        CHECK(request.crlf == row.crlf);
        CHECK(request.firstLine == row.firstLine);
        CHECK(request.lineCount == row.lineCount);
        CHECK((request.pattern == row.pattern));
        CHECK((request.arrangement == row.arrangement));
        CHECK(request.wordList == row.wordList);
    }
}

// --job J/N is stored as job and jobs, and --sample as a size with its seed and shuffle flag,
// fields the table above does not compare.
TEST_CASE("a job's share and a sample are read into the request")
{
    const ParsedArguments job = parseArguments({"--job", "2/7", "--match", "t*", "tea"});
    REQUIRE(job.request);
    CHECK(job.request->job == 2);
    CHECK(job.request->jobs == 7);
    // A job gives no sample.
    CHECK(!job.request->sample);

    // The sample size is read grouped like --lines, so "1,000" is 1000.
    const ParsedArguments sample = parseArguments({"--sample", "1,000", "--seed", "42", "--shuffle", "abcdefghijklm"});
    REQUIRE(sample.request);
    CHECK(sample.request->sample == std::optional<std::uint64_t>(1000));
    CHECK(sample.request->seed == std::optional<std::uint64_t>(42));
    CHECK(sample.request->shuffle);
    // jobs stays 0 when --job is absent.
    CHECK(sample.request->jobs == 0);

    const ParsedArguments unseeded = parseArguments({"--sample", "3", "tea"});
    REQUIRE(unseeded.request);
    // Without --seed the seed is empty, and without --shuffle shuffle is off.
    CHECK(!unseeded.request->seed);
    CHECK(!unseeded.request->shuffle);
}

TEST_CASE("the version names the program and the project's version")
{
    CHECK(versionText() == "lettrune-list 1.1.3");
    // rfind from position 0 can match only at the start, so this checks that the help text begins
    // with the usage line.
    CHECK(helpText().rfind("Usage: lettrune-list [OPTION]... [--] WORD...\n", 0) == 0);
}

// AnswerKind records which of --within and --phrases was given; each of their options is accepted
// only with the kind it belongs to, and the two kinds refuse --rank, --words and --match.
TEST_CASE("--within and --phrases parse with their options, or to the problem")
{
    using AnswerKind = ListRequest::AnswerKind;
    // Defaults are what --within or --phrases alone parse to: no kind, a minimum length of 1,
    // maxWords 0, no blanks, no folding and no words to contain or exclude.
    struct AnswerRow {
        const char *name;
        std::vector<std::string> arguments;
        std::string error = {}; // empty: parsed
        AnswerKind answerKind = AnswerKind::None;
        Action action = Action::List;
        int minLength = 1;
        int maxWords = 0;
        // --blanks takes 0 to 2 and goes only with --within.
        int blanks = 0;
        bool fold = false;
        // --contain and --exclude split their values at blanks and commas, drop the empty pieces
        // and keep case, so "to,  it" gives "to" and "it" and "Tea" stays as given; repeated
        // options append.
        std::vector<std::string> contain = {};
        std::vector<std::string> exclude = {};
        std::string wordList = "/usr/share/dict/words";
        // --from 1,000 gives 999, zero-based as in the first table.
        ExactCount firstLine = 0;
        std::optional<std::uint64_t> lineCount = std::nullopt;
        // --best and --scores go only with --phrases, and --scores not with --count.
        bool best = false;
        bool scores = false;
    };
    const AnswerRow rows[] = {
        {.name = "phrases", .arguments = {"--phrases", "dirty", "room"}, .answerKind = AnswerKind::Phrases},
        {.name = "phrases counted from a list",
         .arguments = {"--count", "--phrases", "--dict", "w.txt", "tea"},
         .answerKind = AnswerKind::Phrases,
         .action = Action::Count,
         .wordList = "w.txt"},
        {.name = "phrases with every option",
         .arguments = {"--phrases", "--min-length=3", "--max-words", "4", "--contain", "Tea", "--contain=ate",
                       "--exclude", "eat", "--fold-accents", "teatea"},
         .answerKind = AnswerKind::Phrases,
         .minLength = 3,
         .maxWords = 4,
         .fold = true,
         .contain = {"Tea", "ate"},
         .exclude = {"eat"}},
        {.name = "blanks and commas separate the words given",
         .arguments = {"--phrases", "--contain", "dirty room", "--contain=to,  it", "--exclude", " x, y ", "dormitory"},
         .answerKind = AnswerKind::Phrases,
         .contain = {"dirty", "room", "to", "it"},
         .exclude = {"x", "y"}},
        {.name = "a slice of the phrases",
         .arguments = {"--phrases", "--from", "1,000", "--lines", "5", "tea"},
         .answerKind = AnswerKind::Phrases,
         .firstLine = 999,
         .lineCount = 5},
        {.name = "the best phrases with their scores, a slice",
         .arguments = {"--phrases", "--best", "--scores", "--lines", "20", "dormitory"},
         .answerKind = AnswerKind::Phrases,
         .lineCount = 20,
         .best = true,
         .scores = true},
        {.name = "the best phrases counted",
         .arguments = {"--phrases", "--count", "--best", "dormitory"},
         .answerKind = AnswerKind::Phrases,
         .action = Action::Count,
         .best = true},
        {.name = "best without phrases",
         .arguments = {"--within", "--best", "tea"},
         .error = "--best and --scores go with --phrases"},
        {.name = "scores of arrangements",
         .arguments = {"--scores", "tea"},
         .error = "--best and --scores go with --phrases"},
        {.name = "scores of a count",
         .arguments = {"--phrases", "--best", "--scores", "--count", "tea"},
         .error = "--scores goes with the phrases listed, not with --count"},
        {.name = "words within with blanks",
         .arguments = {"--within", "--blanks", "2", "--min-length", "4", "tea"},
         .answerKind = AnswerKind::Within,
         .minLength = 4,
         .blanks = 2},
        {.name = "words within counted",
         .arguments = {"--within", "--count", "tea"},
         .answerKind = AnswerKind::Within,
         .action = Action::Count},
        {.name = "both",
         .arguments = {"--within", "--phrases", "tea"},
         .error = "--within and --phrases go alone: give one of them"},
        {.name = "with --words",
         .arguments = {"--within", "--words", "tea"},
         .error = "--within and --phrases do not go with --rank, --words or --match"},
        {.name = "with --match",
         .arguments = {"--phrases", "--match", "t*", "tea"},
         .error = "--within and --phrases do not go with --rank, --words or --match"},
        {.name = "an option without either",
         .arguments = {"--min-length", "3", "tea"},
         .error = "--min-length, --max-words, --contain, --exclude, --blanks and --fold-accents go with --within or "
                  "--phrases"},
        {.name = "folding without either",
         .arguments = {"--fold-accents", "tea"},
         .error = "--min-length, --max-words, --contain, --exclude, --blanks and --fold-accents go with --within or "
                  "--phrases"},
        {.name = "contain with --within",
         .arguments = {"--within", "--contain", "a", "tea"},
         .error = "--max-words, --contain and --exclude go with --phrases"},
        {.name = "blanks with --phrases",
         .arguments = {"--phrases", "--blanks", "1", "tea"},
         .error = "--blanks goes with --within"},
        {.name = "three blanks",
         .arguments = {"--within", "--blanks", "3", "tea"},
         .error = "--blanks takes 0 to 2, not '3'"},
        {.name = "min length zero",
         .arguments = {"--within", "--min-length", "0", "tea"},
         .error = "--min-length takes a number of letters from 1, not '0'"},
        {.name = "max words not a number",
         .arguments = {"--phrases", "--max-words", "x", "tea"},
         .error = "--max-words takes a number of words from 1, not 'x'"},
        {.name = "contain without its word",
         .arguments = {"--phrases", "tea", "--contain"},
         .error = "--contain needs a value"},
        {.name = "a count and a slice",
         .arguments = {"--phrases", "--count", "--lines", "3", "tea"},
         .error = "--from and --lines choose the lines to list; they do not go with --count, --rank or --words"},
        {.name = "a word list where the word goes",
         .arguments = {"--phrases", "/usr/share/dict/words", "tea"},
         .error = "'/usr/share/dict/words' looks like a file, not a word: name a word list with --dict FILE"},
    };
    for (const AnswerRow &row : rows) {
        CAPTURE(std::string(row.name));
        const std::optional<ListRequest> parsed = parsedAs(row.arguments, row.error);
        if (!parsed)
            continue;
        const ListRequest &request = *parsed;
        CHECK(request.answerKind == row.answerKind);
        CHECK(request.action == row.action);
        CHECK(request.minLength == row.minLength);
        CHECK(request.maxWords == row.maxWords);
        CHECK(request.blanks == row.blanks);
        CHECK(request.foldAccents == row.fold);
        // The extra parentheses give CHECK a plain bool, so doctest need not print the string
        // vectors.
        CHECK((request.contain == row.contain));
        CHECK((request.exclude == row.exclude));
        CHECK(request.wordList == row.wordList);
        CHECK(request.firstLine == row.firstLine);
        CHECK(request.lineCount == row.lineCount);
        CHECK(request.best == row.best);
        CHECK(request.scores == row.scores);
    }
}
