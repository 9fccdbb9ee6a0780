/*
 * Turns the program's UTF-8 arguments into a ListRequest in three passes. gather walks the
 * arguments once against the options table, dispatches on each row's Slot alternative to set a
 * field of Given, and sends every non-option (and everything after --) to the words.
 * parseArguments then answers --help and --version at once, joins and upper-cases the words, and
 * has combinationProblem refuse options that do not go together. It has readLineChoice check the
 * line-choosing numbers, then copies the rest into the request with its action. Each step stops at
 * its first problem and returns that problem's text instead of a request.
 */
#include "arguments.h"

#include "answerrequest.h"
#include "textcoding.h"
#include "typednumber.h"
#include "uppercase.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <variant>

namespace {

// The options as given, before their combination is checked: flags, values, and the
// words (every argument that is not an option).
struct Given {
    bool crlf = false;
    bool count = false;
    bool help = false;
    bool version = false;
    bool words = false;
    bool shuffle = false;
    // Values are kept as the text given; readLineChoice and parseArguments check them as numbers
    // later, so their messages can quote the text as typed.
    std::optional<std::string> from;
    std::optional<std::string> lines;
    std::optional<std::string> rank;
    std::optional<std::string> match;
    std::optional<std::string> dict;
    std::optional<std::string> job;
    std::optional<std::string> sample;
    std::optional<std::string> seed;
    bool within = false;
    bool phrases = false;
    bool best = false;
    bool scores = false;
    bool foldAccents = false;
    std::optional<std::string> minLength;
    std::optional<std::string> maxWords;
    std::optional<std::string> blanks;
    // Each --contain or --exclude adds one entry, kept in the order given.
    std::vector<std::string> contain;
    std::vector<std::string> exclude;
    // Every argument not read as an option or as an option's value, in order; parseArguments joins
    // them with single blanks into the word.
    std::vector<std::string> wordArguments;
};

// What an option sets: a flag (it takes no value), a value (--name VALUE or --name=VALUE;
// given twice, the last counts), a repeatable value (each one kept, in order), or a flag
// whose older spelling may attach a file (--words=FILE, the same as --words --dict FILE).
struct FlagOrFile {
    // Pointers to members, so one table row can name the Given field an option sets.
    bool Given::*flag;
    // Set only when a value is attached with '='; a bare --words leaves it alone, so --dict may
    // name the file instead.
    std::optional<std::string> Given::*file;
};
using Slot =
    std::variant<bool Given::*, std::optional<std::string> Given::*, std::vector<std::string> Given::*, FlagOrFile>;

// One row of the options table: the spelling, matched exactly against the text before any '=', and
// the field it sets.
struct Option {
    std::string_view name;
    Slot slot;
};

// gather searches these rows in order and takes the first match, so each name must appear once.
// --help and -h share a field, and --words is the only FlagOrFile row, so --words=FILE also fills
// dict.
constexpr Option options[] = {
    {"--crlf", &Given::crlf},
    {"--count", &Given::count},
    {"--help", &Given::help},
    {"-h", &Given::help},
    {"--version", &Given::version},
    {"--words", FlagOrFile{&Given::words, &Given::dict}},
    {"--dict", &Given::dict},
    {"--from", &Given::from},
    {"--lines", &Given::lines},
    {"--rank", &Given::rank},
    {"--match", &Given::match},
    {"--job", &Given::job},
    {"--sample", &Given::sample},
    {"--seed", &Given::seed},
    {"--shuffle", &Given::shuffle},
    {"--within", &Given::within},
    {"--phrases", &Given::phrases},
    {"--best", &Given::best},
    {"--scores", &Given::scores},
    {"--min-length", &Given::minLength},
    {"--max-words", &Given::maxWords},
    {"--contain", &Given::contain},
    {"--exclude", &Given::exclude},
    {"--blanks", &Given::blanks},
    {"--fold-accents", &Given::foldAccents},
};

// The no-request result; each caller returns it at the first problem found.
ParsedArguments failure(std::string error) { return {std::nullopt, std::move(error)}; }

// Reads the arguments into `given`; the problem's text, or empty.
std::string gather(const std::vector<std::string> &arguments, Given &given)
{
    // After a lone --, every argument counts as a word, even one starting with '-'.
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string &argument = arguments[at];
        // A lone '-' and any argument not starting with '-' are words, not options.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            given.wordArguments.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // The name is the text up to the first '=', or all of it: --from=3 gives the name --from
        // with 3 attached, and --from=a=b attaches a=b.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const auto option =
            std::find_if(std::begin(options), std::end(options), [&](const Option &row) { return row.name == name; });
        // An unknown name ends gathering at once, and no later argument is read.
        if (option == std::end(options))
            return "unknown option '" + argument + "' (see --help)";
        std::optional<std::string> attached;
        if (equals != std::string::npos)
            attached = argument.substr(equals + 1);

        if (const auto flag = std::get_if<bool Given::*>(&option->slot)) {
            // A flag given a value is refused rather than ignored; --count= is refused too, since
            // attached is then an empty string, not absent.
            if (attached)
                return name + " takes no value";
            given.*(*flag) = true;
        } else if (const auto value = std::get_if<std::optional<std::string> Given::*>(&option->slot)) {
            // Without '=', the next argument is the value whatever it holds, so --from --lines
            // gives --from the text --lines.
            if (!attached && at + 1 >= arguments.size())
                return name + " needs a value";
            // ++at consumes the value so the loop does not read it again as a word; a later repeat
            // of the option overwrites this one.
            given.*(*value) = attached ? *attached : arguments[++at];
            // Only --dict refuses an empty value here; other empty values reach the number checks
            // and fail there.
            if (name == "--dict" && (given.*(*value))->empty())
                return "--dict needs a file name";
        } else if (const auto values = std::get_if<std::vector<std::string> Given::*>(&option->slot)) {
            if (!attached && at + 1 >= arguments.size())
                return name + " needs a value";
            (given.*(*values)).push_back(attached ? *attached : arguments[++at]);
        } else {
            // FlagOrFile is the only alternative left in Slot, so std::get cannot throw here.
            const FlagOrFile &both = std::get<FlagOrFile>(option->slot);
            given.*both.flag = true;
            if (attached) {
                // --words= with nothing after the sign is refused instead of naming an empty file.
                if (attached->empty())
                    return name + "= needs a file name";
                given.*both.file = *attached;
            }
        }
    }
    // Empty text means every argument was read.
    return {};
}

// Whether the options go together; the problem's text, or empty.
std::string combinationProblem(const Given &given)
{
    // --count with --match counts the matching lines and so joins --match; plain --count is one of
    // the three actions that exclude each other.
    const bool countsLines = given.count && !given.match;
    // The number of exclusive actions given: --rank X --count gives 2 and is refused.
    const int actions = int(given.rank.has_value()) + int(given.words) + int(countsLines);
    if (actions > 1 || (given.rank && given.match) || (given.words && given.match))
        return "--rank, --words and --count go alone (--count may count the lines of --match)";
    if ((given.from || given.lines) && (given.count || given.rank || given.words))
        return "--from and --lines choose the lines to list; they do not go with --count, --rank or --words";
    const bool answers = given.within || given.phrases;
    if (given.within && given.phrases)
        return "--within and --phrases go alone: give one of them";
    if (answers && (given.rank || given.words || given.match))
        return "--within and --phrases do not go with --rank, --words or --match";
    // These filters only shape the answers, so without --within or --phrases they would be
    // silently unused.
    if (!answers
        && (given.minLength || given.maxWords || given.blanks || given.foldAccents || !given.contain.empty()
            || !given.exclude.empty()))
        return "--min-length, --max-words, --contain, --exclude, --blanks and --fold-accents go with --within or "
               "--phrases";
    if (given.within && (given.maxWords || !given.contain.empty() || !given.exclude.empty()))
        return "--max-words, --contain and --exclude go with --phrases";
    if (given.phrases && given.blanks)
        return "--blanks goes with --within";
    if ((given.best || given.scores) && !given.phrases)
        return "--best and --scores go with --phrases";
    if (given.scores && given.count)
        return "--scores goes with the phrases listed, not with --count";
    // --dict without --words, --within or --phrases would name a list that nothing reads.
    if (given.dict && !given.words && !answers)
        return "--dict names the word list of --words, --within and --phrases";
    if ((given.job || given.sample) && (given.count || given.rank || given.words))
        return "--job and --sample choose the lines to list; they do not go with --count, --rank or --words";
    // At most one way of choosing lines; --from and --lines together count as one way.
    if (int(given.from || given.lines) + int(given.job.has_value()) + int(given.sample.has_value()) > 1)
        return "--from/--lines, --job and --sample each choose the lines: give one of them";
    if ((given.seed || given.shuffle) && !given.sample)
        return "--seed and --shuffle go with --sample";
    // Only checked where a word list is read; a slash in a word that is only arranged is allowed.
    if (given.words || answers) {
        // The word list named where the word belongs: "--words /usr/share/dict/words tea".
        for (const std::string &word : given.wordArguments)
            if (word.find('/') != std::string::npos)
                return "'" + word + "' looks like a file, not a word: name a word list with --dict FILE";
    }
    // Empty text means the options go together.
    return {};
}

// The numbers that choose the lines: --from, --lines, --job, --sample and --seed, each
// checked; the problem's text, or empty.
std::string readLineChoice(const Given &given, ListRequest &request)
{
    if (given.from) {
        // typedNumber gives nullopt for text that is not a whole number. --from 1 gives firstLine
        // 0, and --from 0 is refused since lines count from 1.
        const std::optional<ExactCount> first = typedNumber(utf16FromUtf8(*given.from));
        if (!first || *first == 0)
            return "--from takes a line number from 1, not '" + *given.from + "'";
        request.firstLine = *first - 1;
    }
    if (given.lines) {
        const std::optional<ExactCount> wanted = typedNumber(utf16FromUtf8(*given.lines));
        if (!wanted)
            return "--lines takes a number of lines, not '" + *given.lines + "'";
        request.lineCount = saturated(*wanted);
    }
    if (given.job) {
        // J/N splits at the first slash; with no slash both halves are absent and the option is
        // refused.
        const std::size_t slash = given.job->find('/');
        const std::optional<ExactCount> job =
            slash == std::string::npos ? std::nullopt : typedNumber(utf16FromUtf8(given.job->substr(0, slash)));
        const std::optional<ExactCount> jobs =
            slash == std::string::npos ? std::nullopt : typedNumber(utf16FromUtf8(given.job->substr(slash + 1)));
        // Since job is at least 1 and at most jobs, an accepted --job always leaves jobs at least
        // 1, which is how main tells that --job was given. Bounding jobs below 2^64 also bounds
        // job, so both casts keep their values: 2/5 passes, while 0/5, 6/5 and 3 are refused.
        if (!job || !jobs || *job == 0 || *job > *jobs || *jobs > std::numeric_limits<std::uint64_t>::max())
            return "--job takes J/N, share J of N from 1/N to N/N, not '" + *given.job + "'";
        request.job = static_cast<std::uint64_t>(*job);
        request.jobs = static_cast<std::uint64_t>(*jobs);
    }
    if (given.sample) {
        const std::optional<ExactCount> count = typedNumber(utf16FromUtf8(*given.sample));
        // 0 passes the check, so --sample 0 draws no lines; the upper bound holds because each
        // drawn line is kept in memory.
        if (!count || *count > mostSampledLines)
            return "--sample takes a number of lines up to " + std::to_string(mostSampledLines) + ", not '"
                   + *given.sample + "'";
        request.sample = static_cast<std::uint64_t>(*count);
    }
    if (given.seed) {
        const std::optional<ExactCount> seed = typedNumber(utf16FromUtf8(*given.seed));
        // The bound lets the cast to 64 bits keep the value exactly.
        if (!seed || *seed > std::numeric_limits<std::uint64_t>::max())
            return "--seed takes a number below 2^64, not '" + *given.seed + "'";
        request.seed = static_cast<std::uint64_t>(*seed);
    }
    // Empty text means every number given was accepted.
    return {};
}

} // namespace

ParsedArguments parseArguments(const std::vector<std::string> &arguments)
{
    Given given;
    // Gathering runs first, so an unknown option is reported even when --help is given too.
    if (std::string problem = gather(arguments, given); !problem.empty())
        return failure(std::move(problem));

    ListRequest request;
    // --help and --version skip every later check, even the need for a word; --help wins when both
    // are given.
    if (given.help || given.version) {
        request.action = given.help ? ListRequest::Action::Help : ListRequest::Action::Version;
        return {request, {}};
    }
    if (given.wordArguments.empty())
        return failure("no word given (see --help)");
    std::string joined;
    for (std::size_t at = 0; at < given.wordArguments.size(); ++at)
        joined += (at == 0 ? "" : " ") + given.wordArguments[at];
    request.word = upperCased(utf16FromUtf8(joined));
    // The joined text is empty when the only word given is an empty argument.
    if (request.word.empty())
        return failure("the word is empty");
    // Combinations are checked only after the word, so a missing word is reported before a bad
    // combination.
    if (std::string problem = combinationProblem(given); !problem.empty())
        return failure(std::move(problem));

    request.crlf = given.crlf;
    if (std::string problem = readLineChoice(given, request); !problem.empty())
        return failure(std::move(problem));
    request.shuffle = given.shuffle;
    // Upper-cased like the word, so the pattern and the word's characters are in the same case.
    if (given.match)
        request.pattern = upperCased(utf16FromUtf8(*given.match));
    // Without --dict, wordList keeps its default path from ListRequest.
    if (given.dict)
        request.wordList = *given.dict;
    // combinationProblem has already refused --rank, --words and --match here, so answers keep the
    // action List unless --count makes it Count.
    if (given.within || given.phrases) {
        request.answerKind = given.within ? ListRequest::AnswerKind::Within : ListRequest::AnswerKind::Phrases;
        request.foldAccents = given.foldAccents;
        // A small whole number option: its value, or nullopt when it is not one in [low, high].
        const auto small = [](const std::optional<std::string> &text, int low, int high) -> std::optional<int> {
            // Called only for options that were given, so text holds a value.
            const std::optional<ExactCount> value = typedNumber(utf16FromUtf8(*text));
            if (!value || *value < low || *value > high)
                return std::nullopt;
            // The range check comes first, so the value fits an int: --min-length 0 or 1000001 is
            // refused.
            return value->convert_to<int>();
        };
        if (given.minLength) {
            const std::optional<int> value = small(given.minLength, 1, 1000000);
            if (!value)
                return failure("--min-length takes a number of letters from 1, not '" + *given.minLength + "'");
            request.minLength = *value;
        }
        if (given.maxWords) {
            const std::optional<int> value = small(given.maxWords, 1, 1000000);
            if (!value)
                return failure("--max-words takes a number of words from 1, not '" + *given.maxWords + "'");
            request.maxWords = *value;
        }
        if (given.blanks) {
            // mostBlanks bounds the value and is also the figure the message quotes.
            const std::optional<int> value = small(given.blanks, 0, mostBlanks);
            if (!value)
                return failure("--blanks takes 0 to " + std::to_string(mostBlanks) + ", not '" + *given.blanks + "'");
            request.blanks = *value;
        }
        // Each value is split by typedWords and its pieces are appended in order, so --contain 'a
        // b' --contain c gives three entries.
        for (const std::string &words : given.contain)
            std::ranges::copy(typedWords(words), std::back_inserter(request.contain));
        for (const std::string &words : given.exclude)
            std::ranges::copy(typedWords(words), std::back_inserter(request.exclude));
        request.best = given.best;
        request.scores = given.scores;
        if (given.count)
            request.action = ListRequest::Action::Count;
    } else if (given.rank) {
        request.action = ListRequest::Action::Rank;
        request.arrangement = upperCased(utf16FromUtf8(*given.rank));
    } else if (given.words) {
        request.action = ListRequest::Action::Words;
    } else if (given.count) {
        request.action = ListRequest::Action::Count;
    }
    return {request, {}};
}

// LETTRUNE_VERSION must expand to a string literal, since it is joined to the text at compile
// time.
std::string versionText() { return "lettrune-list " LETTRUNE_VERSION; }

// The text is kept in three pieces so that mostSampledLines and defaultWordListPath enter it from
// their definitions and the help always states their current values.
std::string helpText()
{
    // The text around the two figures it names.
    static constexpr std::string_view upToMostSampled =
        "Usage: lettrune-list [OPTION]... [--] WORD...\n"
        "Write every distinct arrangement of the characters of WORD, one a line, in the\n"
        "order of Lettrune's list. The WORDs are joined with single blanks and\n"
        "upper-cased; the lines are UTF-8.\n"
        "\n"
        "  --crlf              end lines with CR LF (as the clipboard holds them), not LF\n"
        "  --count             write the number of lines (of --match: of matching lines)\n"
        "  --from K            start at line K (from 1; 3,000,000,001 may be grouped)\n"
        "  --lines N           write at most N lines\n"
        "  --rank ARRANGEMENT  write the line number of ARRANGEMENT\n"
        "  --match PATTERN     only the lines matching PATTERN: ? stands for any one\n"
        "                      character, * for any run of them (at most one *);\n"
        "                      \\? \\* and \\\\ stand for ? * and \\ themselves\n"
        "  --job J/N           the J-th of N equal shares of the lines (of --match: of\n"
        "                      the matching lines; of --within and --phrases: of their\n"
        "                      lines); the N shares in order are the whole\n"
        "  --sample K          K distinct lines drawn at random (at most ";
    static constexpr std::string_view upToDefaultList =
        "), in\n"
        "                      list order; of --within and --phrases too\n"
        "  --seed S            the draw of --sample: the same S, the same lines\n"
        "  --shuffle           the lines of --sample in random order\n"
        "  --words             the lines that are words of the word list, each after\n"
        "                      its line number\n"
        "  --dict FILE         the word list of --words, --within and --phrases (one\n"
        "                      word a line, read once: a pipe or a FIFO serves too;\n"
        "                      default ";
    static constexpr std::string_view rest =
        ")\n"
        "\n"
        "Words within and phrases, from the letters of WORD (upper-cased, non-letters\n"
        "such as blanks, hyphens and apostrophes left out):\n"
        "  --within            the entries of the word list made of some of its letters,\n"
        "                      one a line, most letters first, as the list spells them\n"
        "  --phrases           every phrase of list entries that uses all its letters,\n"
        "                      one a line, its words separated by single blanks; with\n"
        "                      --count their number, with --from/--lines a slice, both\n"
        "                      by arithmetic\n"
        "  --best              the phrases best first: fewer, commoner words that read\n"
        "                      as English first, names and abbreviations later (the\n"
        "                      same phrases, ties in list order); goes with --count,\n"
        "                      --from, --lines, --job and --sample\n"
        "  --scores            each phrase's score after a tab (lower is better)\n"
        "  --min-length M      only words of at least M letters (default 1)\n"
        "  --max-words N       phrases of at most N words (contained words included)\n"
        "  --contain WORDS     phrases holding WORDS (repeatable; blanks, commas separate)\n"
        "  --exclude WORDS     phrases without the words WORDS (repeatable)\n"
        "  --blanks B          --within: up to B (0 to 2) letters of any kind beyond the\n"
        "                      word's, shown in brackets: room[s]\n"
        "  --fold-accents      letters with accents count as their base letters (E for\n"
        "                      \xC3\x89, \xC3\x88, \xC3\x8A)\n"
        "  -h, --help          write this help\n"
        "  --version           write the version\n"
        "\n"
        "A line is one arrangement (a word holding line breaks makes lines that hold\n"
        "them too); line numbers count arrangements from 1.\n"
        "\n"
        "Exit status: 0 when done, 1 when the output cannot be written, the word list\n"
        "cannot be read, the phrases' table would need more than 256 MiB, or no line\n"
        "answers (--rank of no arrangement, --match of an impossible pattern, --contain\n"
        "of letters the word lacks), 2 for bad usage.\n";
    // The pieces in order, with each figure placed where its piece leaves off.
    return std::string(upToMostSampled) + std::to_string(mostSampledLines) + std::string(upToDefaultList)
           + std::string(defaultWordListPath) + std::string(rest);
}
