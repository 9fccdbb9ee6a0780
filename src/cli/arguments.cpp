#include "arguments.h"

#include "textcoding.h"
#include "uppercase.h"

#include <limits>

namespace {

bool allDigits(const std::string &text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

ParsedArguments failure(std::string error) { return {std::nullopt, std::move(error)}; }

} // namespace

ParsedArguments parseArguments(const std::vector<std::string> &arguments)
{
    ListRequest request;
    std::vector<std::string> words;
    bool count = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> rank;
    std::optional<std::string> wordList;
    std::optional<std::string> from;
    std::optional<std::string> lines;
    std::optional<std::string> pattern;
    bool optionsEnded = false;

    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string &argument = arguments[at];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            words.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value for the options that take a value.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> attached;
        if (equals != std::string::npos)
            attached = argument.substr(equals + 1);
        const auto value = [&]() -> std::optional<std::string> {
            if (attached)
                return attached;
            if (at + 1 < arguments.size())
                return arguments[++at];
            return std::nullopt;
        };
        const auto flag = [&](bool &set) {
            if (attached)
                return false;
            set = true;
            return true;
        };
        if (name == "--crlf") {
            if (!flag(request.crlf))
                return failure("--crlf takes no value");
        } else if (name == "--count") {
            if (!flag(count))
                return failure("--count takes no value");
        } else if (name == "--help" || name == "-h") {
            if (!flag(help))
                return failure(name + " takes no value");
        } else if (name == "--version") {
            if (!flag(version))
                return failure("--version takes no value");
        } else if (name == "--words") {
            // The word list is optional, so it is only ever attached: --words=FILE.
            wordList = attached ? *attached : request.wordList;
            if (wordList->empty())
                return failure("--words= needs a file name");
        } else if (name == "--from" || name == "--lines" || name == "--rank" || name == "--match") {
            const std::optional<std::string> given = value();
            if (!given)
                return failure(name + " needs a value");
            std::optional<std::string> &slot = name == "--from" ? from : name == "--lines" ? lines : name == "--rank" ? rank : pattern;
            slot = *given;
        } else {
            return failure("unknown option '" + argument + "' (see --help)");
        }
    }

    if (help) {
        request.action = ListRequest::Action::Help;
        return {request, {}};
    }
    if (version) {
        request.action = ListRequest::Action::Version;
        return {request, {}};
    }
    if (words.empty())
        return failure("no word given (see --help)");
    std::string joined;
    for (std::size_t at = 0; at < words.size(); ++at)
        joined += (at == 0 ? "" : " ") + words[at];
    request.word = upperCased(utf16FromUtf8(joined));
    if (request.word.empty())
        return failure("the word is empty");

    const int actions = int(rank.has_value()) + int(wordList.has_value()) + int(count && !pattern);
    if (actions > 1 || (rank && pattern) || (wordList && pattern))
        return failure("--rank, --words and --count go alone (--count may count the lines of --match)");
    if ((from || lines) && (count || rank || wordList))
        return failure("--from and --lines choose the lines to list; they do not go with --count, --rank or --words");

    if (from) {
        if (!allDigits(*from) || ExactCount(*from) == 0)
            return failure("--from takes a line number from 1, not '" + *from + "'");
        request.firstLine = ExactCount(*from) - 1;
    }
    if (lines) {
        if (!allDigits(*lines))
            return failure("--lines takes a number of lines, not '" + *lines + "'");
        const ExactCount wanted(*lines);
        request.lineCount = wanted > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max()
                                                                                : static_cast<std::uint64_t>(wanted);
    }
    if (pattern)
        request.pattern = upperCased(utf16FromUtf8(*pattern));
    if (rank) {
        request.action = ListRequest::Action::Rank;
        request.arrangement = upperCased(utf16FromUtf8(*rank));
    } else if (wordList) {
        request.action = ListRequest::Action::Words;
        request.wordList = *wordList;
    } else if (count) {
        request.action = ListRequest::Action::Count;
    }
    return {request, {}};
}

std::string versionText() { return "lettrune-list " LETTRUNE_VERSION; }

std::string helpText()
{
    return "Usage: lettrune-list [OPTION]... [--] WORD...\n"
           "Write every distinct arrangement of the characters of WORD, one a line, in the\n"
           "order of Lettrune's list. The WORDs are joined with single blanks and\n"
           "upper-cased; the lines are UTF-8.\n"
           "\n"
           "  --crlf              end lines with CR LF (as the clipboard holds them), not LF\n"
           "  --count             write the number of lines (of --match: of matching lines)\n"
           "  --from K            start at line K (from 1)\n"
           "  --lines N           write at most N lines\n"
           "  --rank ARRANGEMENT  write the line number of ARRANGEMENT\n"
           "  --match PATTERN     only the lines matching PATTERN: ? stands for any one\n"
           "                      character, * for any run of them (at most one *)\n"
           "  --words[=FILE]      the lines that are words of FILE (one word a line;\n"
           "                      default /usr/share/dict/words), each after its line number\n"
           "  -h, --help          write this help\n"
           "  --version           write the version\n"
           "\n"
           "Exit status: 0 when done, 1 when the output cannot be written or no line\n"
           "answers (--rank of no arrangement, --match of an impossible pattern), 2 for\n"
           "bad usage.\n";
}
