// lettrune-list: the list of a word's arrangements on standard output, for pipes and
// scripts. The arguments are parsed by parseArguments (arguments.h); the lines come from
// the engine's ListEncoder, the counts, ranks and words from its queries.
#include "arguments.h"
#include "arrangementlist.h"
#include "linepattern.h"
#include "linerank.h"
#include "listencoder.h"
#include "output.h"
#include "textcoding.h"
#include "wordmatch.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t chunkBytes = std::size_t(1) << 16;   // a pipe's whole buffer

std::string utf8Of(const std::u16string &text) { return utf8FromUtf16(text); }

// Plain decimal digits. (Not cpp_int's str(), over which GCC 12 warns falsely.)
std::string digits(ExactCount value)
{
    std::string out;
    do {
        out += char('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return std::string(out.rbegin(), out.rend());
}

std::string lineNumber(const ExactCount &line) { return digits(line + 1); }

std::string problemText(const LinePattern &pattern)
{
    switch (pattern.problem()) {
    case LinePattern::Problem::WrongLength:
        return "the pattern fixes " + std::to_string(pattern.patternCharacters()) + " characters" + (pattern.hasStar() ? " and more" : "")
             + ", the word has " + std::to_string(pattern.wordLength());
    case LinePattern::Problem::MissingCharacter:
        return "the word has no " + utf8Of(pattern.offendingCharacter());
    case LinePattern::Problem::TooManyOf:
        return "the word has " + utf8Of(pattern.offendingCharacter()) + " only " + std::to_string(pattern.wordHolds())
             + (pattern.wordHolds() == 1 ? " time" : " times");
    case LinePattern::Problem::TwoStars:
        return "a pattern holds at most one *";
    case LinePattern::Problem::None:
        break;
    }
    return {};
}

void stream(ListEncoder &encoder)
{
    std::vector<char> buffer(chunkBytes);
    while (const std::size_t got = encoder.fill(buffer.data(), buffer.size()))
        Output::write(buffer.data(), got);
}

int run(const ListRequest &request)
{
    const std::string end = request.crlf ? "\r\n" : "\n";
    const auto separator = request.crlf ? ListEncoder::Separator::CrLf : ListEncoder::Separator::Lf;
    switch (request.action) {
    case ListRequest::Action::Help:
        Output::write(helpText());
        return 0;
    case ListRequest::Action::Version:
        Output::write(versionText() + end);
        return 0;
    default:
        break;
    }

    const auto list = std::make_shared<const ArrangementList>(request.word);
    std::shared_ptr<const LinePattern> pattern;
    if (request.pattern) {
        pattern = std::make_shared<const LinePattern>(request.word, *request.pattern);
        if (pattern->problem() == LinePattern::Problem::TwoStars)
            Output::fail(problemText(*pattern), 2);
        if (pattern->problem() != LinePattern::Problem::None && request.action != ListRequest::Action::Count)
            Output::fail("no line matches " + utf8Of(*request.pattern) + ": " + problemText(*pattern), 1);
    }

    switch (request.action) {
    case ListRequest::Action::Count:
        Output::write(digits(pattern ? pattern->count() : exactLineCount(*list)) + end);
        return 0;
    case ListRequest::Action::Rank: {
        const std::optional<ExactCount> line = lineOf(*list, request.arrangement);
        if (!line)
            Output::fail(utf8Of(request.arrangement) + " is not an arrangement of " + utf8Of(request.word), 1);
        Output::write(lineNumber(*line) + end);
        return 0;
    }
    case ListRequest::Action::Words: {
#ifdef _WIN32
        const std::filesystem::path path(std::u8string(request.wordList.begin(), request.wordList.end()));
#else
        const std::filesystem::path path(request.wordList);
#endif
        std::ifstream words(path, std::ios::binary);
        if (!words)
            Output::fail("cannot read the word list " + request.wordList + ": " + std::strerror(errno)
                             + (request.wordList == ListRequest().wordList ? " (install one, e.g. the wamerican package)" : ""),
                         1);
        std::string text;
        for (const WordLine &found : wordsOfList(request.word, words))
            text += lineNumber(found.line) + "\t" + found.word + end;
        Output::write(text);
        return 0;
    }
    default:
        break;
    }

    const std::uint64_t lines = request.lineCount.value_or(std::numeric_limits<std::uint64_t>::max());
    if (pattern) {
        ListEncoder encoder(list, request.firstLine, lines, separator, pattern);
        stream(encoder);
    } else {
        ListEncoder encoder(list, request.firstLine, lines, separator);
        stream(encoder);
    }
    return 0;
}

int runArguments(const std::vector<std::string> &arguments)
{
    Output::useBinaryMode();
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.request)
        Output::fail(parsed.error, 2);
    return run(*parsed.request);
}

} // namespace

#ifdef _WIN32
// The arguments as the system holds them, UTF-16, made UTF-8 for the parser.
int wmain(int argc, wchar_t **argv)
{
    std::vector<std::string> arguments;
    for (int at = 1; at < argc; ++at) {
        std::u16string units(reinterpret_cast<const char16_t *>(argv[at]));
        arguments.push_back(utf8Of(units));
    }
    return runArguments(arguments);
}
#else
int main(int argc, char **argv)
{
    return runArguments(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
