// lettrune-list: the list of a word's arrangements on standard output, for pipes and
// scripts. The arguments are parsed by parseArguments (arguments.h); the lines come from
// the engine's ListEncoder, the counts, ranks and words from its queries.
#include "answeroutput.h"
#include "arguments.h"
#include "arrangementlist.h"
#include "linechoice.h"
#include "linepattern.h"
#include "linerank.h"
#include "listencoder.h"
#include "output.h"
#include "patternsyntax.h"
#include "textcoding.h"
#include "wordlistdefaults.h"
#include "wordlistfile.h"
#include "wordliststream.h"
#include "wordmatch.h"

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The buffer size of both stream and listSample; each ListEncoder fill yields at most this many
// bytes.
constexpr std::size_t chunkBytes = std::size_t(1) << 20; // a pipe's whole buffer, once enlarged (output.cpp)

std::string utf8Of(const std::u16string &text) { return utf8FromUtf16(text); }

// Lines are held from 0 and shown from 1: index 0 prints as 1.
std::string lineNumber(const ExactCount &line) { return decimalDigits(line + 1); }

// "1 character", "2 characters".
std::string counted(std::int64_t count, const std::string &singular, const std::string &plural)
{
    // Only 1 takes the singular; 0 and 2 take the plural.
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

// Why no line matches a pattern; `fixes` says what the pattern's length is called ("the
// pattern fixes" for --match, "it has" for an arrangement to rank).
std::string problemText(const LinePattern &pattern, const std::string &fixes = "the pattern fixes")
{
    // Each problem LinePattern reports maps to one sentence; None gives empty text.
    switch (pattern.problem()) {
    case LinePattern::Problem::WrongLength:
        // A 6-character pattern against a 5-letter word gives "the pattern fixes 6 characters, the
        // word has 5".
        return fixes + " " + counted(pattern.patternCharacters(), "character", "characters")
               + (pattern.hasStar() ? " and more" : "") + ", the word has " + std::to_string(pattern.wordLength());
    case LinePattern::Problem::MissingCharacter:
        return "the word has no " + utf8Of(pattern.offendingCharacter());
    case LinePattern::Problem::TooManyOf:
        return "the word has " + utf8Of(pattern.offendingCharacter()) + " only "
               + counted(pattern.wordHolds(), "time", "times");
    case LinePattern::Problem::TwoStars:
        return "a pattern holds at most one *";
    case LinePattern::Problem::None:
        break;
    }
    return {};
}

void stream(ListEncoder &encoder)
{
    // One chunk is held at a time, whatever the number of lines.
    std::vector<char> buffer(chunkBytes);
    // fill returns 0 when the encoder has nothing left, which ends the loop; each chunk is written
    // as it comes.
    while (const std::size_t got = encoder.fill(buffer.data(), buffer.size()))
        Output::write(buffer.data(), got);
}

std::string lineEnd(const ListRequest &request) { return request.crlf ? "\r\n" : "\n"; }

// The request's --match pattern, or null; ends the program when no line can match it
// (unless the lines are only counted) or when it is malformed.
std::shared_ptr<const LinePattern> patternOf(const ListRequest &request)
{
    if (!request.pattern)
        return nullptr;
    // The pattern is built against the word, so its problems compare the two.
    auto pattern = std::make_shared<const LinePattern>(request.word, *request.pattern);
    // Two stars is bad usage (exit 2) whatever the action; the other problems only mean no line
    // matches.
    if (pattern->problem() == LinePattern::Problem::TwoStars)
        Output::fail(problemText(*pattern), 2);
    // With --count an impossible pattern is not an error and is left to count.
    if (pattern->problem() != LinePattern::Problem::None && request.action != ListRequest::Action::Count)
        Output::fail("no line matches " + utf8Of(*request.pattern) + ": " + problemText(*pattern), 1);
    return pattern;
}

int countLines(const ListRequest &request)
{
    const std::shared_ptr<const LinePattern> pattern = patternOf(request);
    // Without --match the count covers every arrangement.
    const ExactCount count = pattern ? pattern->count() : exactLineCount(ArrangementList(request.word));
    Output::write(decimalDigits(count) + lineEnd(request));
    return 0;
}

int rankArrangement(const ListRequest &request)
{
    // lineOf gives nullopt when the text is no arrangement of the word; the message then reuses
    // the pattern's reasons, with "it has" naming its length.
    const std::optional<ExactCount> line = lineOf(ArrangementList(request.word), request.arrangement);
    if (!line)
        Output::fail("'" + utf8Of(request.arrangement) + "' is not an arrangement of " + utf8Of(request.word) + ": "
                         + problemText(LinePattern(request.word, escapedPattern(request.arrangement)), "it has"),
                     1);
    Output::write(lineNumber(*line) + lineEnd(request));
    return 0;
}

int listWords(const ListRequest &request)
{
    WordListStream words(wordListPath(request));
    // The stream's problem is checked on opening and again after the whole list is read, since
    // reading can fail midway.
    checkWordList(words.problem(), request);
    std::uint64_t notUtf8 = 0;
    const std::vector<WordLine> found = wordsOfList(request.word, words, &notUtf8);
    checkWordList(words.problem(), request);
    noteEntriesNotUtf8(notUtf8, request);
    std::string text;
    // All the found words are gathered into one text, each after its line number and a tab, and
    // written at once.
    for (const WordLine &entry : found)
        text += lineNumber(entry.line) + "\t" + entry.word + lineEnd(request);
    Output::write(text);
    return 0;
}

// Lines of the list from `first`, `count` of them, or of its matches where there is a
// pattern.
void streamLines(const ListRequest &request, const std::shared_ptr<const ArrangementList> &list,
                 const std::shared_ptr<const LinePattern> &pattern, const ExactCount &first, std::uint64_t count)
{
    const auto separator = request.crlf ? ListEncoder::Separator::CrLf : ListEncoder::Separator::Lf;
    // With a pattern the encoder writes only the matching lines from first.
    if (pattern) {
        ListEncoder encoder(list, first, count, separator, pattern);
        stream(encoder);
    } else {
        ListEncoder encoder(list, first, count, separator);
        stream(encoder);
    }
}

// The share of --job: a slice of the list, or of its matches, by arithmetic.
int listJob(const ListRequest &request)
{
    const auto list = std::make_shared<const ArrangementList>(request.word);
    const std::shared_ptr<const LinePattern> pattern = patternOf(request);
    // jobPart splits the number of lines, or of matches, into jobs shares and gives the job-th as
    // the range [first, end).
    const JobPart part = jobPart(pattern ? pattern->count() : exactLineCount(*list), request.job, request.jobs);
    // An empty share writes nothing and still exits 0.
    if (part.end == part.first)
        return 0;
    if (!pattern) {
        streamLines(request, list, nullptr, part.first, saturated(part.end - part.first));
        return 0;
    }
    // The share counts matches, so its first and last matches are turned into list lines.
    // Streaming that span with the pattern writes exactly end - first matching lines.
    const ExactCount first = pattern->lineOfMatch(part.first);
    const ExactCount last = pattern->lineOfMatch(part.end - 1);
    streamLines(request, list, pattern, first, saturated(last - first + 1));
    return 0;
}

// --sample: lines drawn by number, each unranked and written alone.
int listSample(const ListRequest &request)
{
    const auto list = std::make_shared<const ArrangementList>(request.word);
    const std::shared_ptr<const LinePattern> pattern = patternOf(request);
    // Without --seed the seed is of the moment, so runs differ. The same seed repeats both the
    // draw and the shuffle, which take from this one generator in that order.
    SeededRandom random(request.seed ? *request.seed : SeededRandom::momentSeed());
    std::vector<ExactCount> drawn =
        sampleLines(pattern ? pattern->count() : exactLineCount(*list), *request.sample, random);
    if (request.shuffle)
        shuffleLines(drawn, random);
    const auto separator = request.crlf ? ListEncoder::Separator::CrLf : ListEncoder::Separator::Lf;
    std::vector<char> buffer(chunkBytes);
    // Chunks are gathered and written together by the flush at the end.
    Output::Gathered out;
    // One encoder serves every drawn line: each restart points it at one line and asks for just
    // that one.
    ListEncoder line(list, 0, 0, separator);
    for (const ExactCount &index : drawn) {
        line.restart(pattern ? pattern->lineOfMatch(index) : index, 1);
        while (const std::size_t got = line.fill(buffer.data(), buffer.size()))
            out.add({buffer.data(), got});
    }
    out.flush();
    return 0;
}

int listLines(const ListRequest &request)
{
    // combinationProblem keeps --job, --sample and --from/--lines apart, so at most one of these
    // paths applies; jobs is 0 only when --job was not given.
    if (request.jobs != 0)
        return listJob(request);
    if (request.sample)
        return listSample(request);
    const auto list = std::make_shared<const ArrangementList>(request.word);
    streamLines(request, list, patternOf(request), request.firstLine,
                request.lineCount.value_or(std::numeric_limits<std::uint64_t>::max()));
    return 0;
}

int run(const ListRequest &request)
{
    // Every answer request goes to writeAnswers, whatever its action, except help and version.
    if (request.answerKind != ListRequest::AnswerKind::None && request.action != ListRequest::Action::Help
        && request.action != ListRequest::Action::Version)
        return writeAnswers(request);
    switch (request.action) {
    case ListRequest::Action::Help:
        Output::write(helpText());
        return 0;
    case ListRequest::Action::Version:
        Output::write(versionText() + lineEnd(request));
        return 0;
    case ListRequest::Action::Count:
        return countLines(request);
    case ListRequest::Action::Rank:
        return rankArrangement(request);
    case ListRequest::Action::Words:
        return listWords(request);
    case ListRequest::Action::List:
        return listLines(request);
    }
    // Reached only by an action value outside the enum; the program then exits 2.
    return 2;
}

int runArguments(const std::vector<std::string> &arguments)
{
    // Called before any output, so every later write goes out in that mode.
    Output::useBinaryMode();
    const ParsedArguments parsed = parseArguments(arguments);
    // A parse error is bad usage: its one-line message, then exit 2.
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
        // On Windows wchar_t holds UTF-16 units, so the units are read as char16_t and made UTF-8.
        std::u16string units(reinterpret_cast<const char16_t *>(argv[at]));
        arguments.push_back(utf8Of(units));
    }
    return runArguments(arguments);
}
#else
// argv[0], the program's name, is left out, as parseArguments expects.
int main(int argc, char **argv) { return runArguments(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
