#include "answeroutput.h"

#include "answerrequest.h"
#include "linechoice.h"
#include "output.h"
#include "textcoding.h"
#include "wordlistfile.h"

#include <functional>
#include <limits>
#include <string>

namespace {

// Writes the answers the request chooses of `total`: --job's share, --sample's draw (in
// order, or shuffled), or --from/--lines; writeRun(first, lines) writes a run of them.
void writeChosen(const ListRequest &request, const ExactCount &total,
                 const std::function<void(const ExactCount &, std::uint64_t)> &writeRun)
{
    if (request.jobs != 0) {
        const JobPart part = jobPart(total, request.job, request.jobs);
        writeRun(part.first, saturated(part.end - part.first));
    } else if (request.sample) {
        SeededRandom random(request.seed ? *request.seed : SeededRandom::momentSeed());
        std::vector<ExactCount> drawn = sampleLines(total, *request.sample, random);
        if (request.shuffle)
            shuffleLines(drawn, random);
        for (const ExactCount &index : drawn)
            writeRun(index, 1);
    } else {
        writeRun(request.firstLine, request.lineCount.value_or(std::numeric_limits<std::uint64_t>::max()));
    }
}

} // namespace

int writeAnswers(const ListRequest &request)
{
    const std::string end = request.crlf ? "\r\n" : "\n";
    const bool within = request.answerKind == ListRequest::AnswerKind::Within;
    AnswerRequest asked;
    asked.word = utf8FromUtf16(request.word);
    asked.wordList = wordListPath(request);
    asked.blanks = within ? request.blanks : 0;
    asked.foldAccents = request.foldAccents;
    asked.minLength = request.minLength;
    asked.maxWords = request.maxWords;
    asked.contain = request.contain;
    asked.exclude = request.exclude;
    asked.wantWithin = within;
    asked.wantPhrases = !within;
    const AnswerResults results = answersFor(asked);
    checkWordList(results.problem, request);
    noteEntriesNotUtf8(results.notUtf8, request);

    if (within) {
        const std::vector<WordWithin> &words = results.within;
        if (request.action == ListRequest::Action::Count) {
            Output::write(std::to_string(words.size()) + end);
            return 0;
        }
        Output::Gathered out;
        writeChosen(request, words.size(), [&](const ExactCount &from, std::uint64_t lines) {
            const std::size_t first = from < words.size() ? from.convert_to<std::size_t>() : words.size();
            const std::size_t last = lines < words.size() - first ? first + std::size_t(lines) : words.size();
            for (std::size_t at = first; at < last; ++at)
                out.add(markedSpelling(words[at], request.foldAccents) + end);
        });
        out.flush();
        return 0;
    }

    const PhraseList &phrases = results.phrases;
    switch (phrases.problem()) {
    case PhraseList::Problem::ContainMissing: {
        std::string words;
        for (const std::string &word : request.contain)
            words += (words.empty() ? "" : " ") + word;
        Output::fail("the letters of " + utf8FromUtf16(request.word) + " do not hold those of " + words, 1);
    }
    case PhraseList::Problem::TooLarge:
        Output::fail("the table of phrases would need more than 256 MiB: try a longer --min-length"
                         + std::string(request.maxWords > 0 ? " or a smaller --max-words" : " or a --max-words"),
                     1);
    case PhraseList::Problem::TooManyChoices:
        Output::fail("words of the same letters would repeat in more than 2^64 ways"
                         + std::string(request.maxWords > 0 ? ": try a smaller --max-words" : ": try a --max-words"),
                     1);
    case PhraseList::Problem::Cancelled:
    case PhraseList::Problem::None:
        break;
    }
    if (request.action == ListRequest::Action::Count) {
        Output::write(decimalDigits(phrases.count()) + end);
        return 0;
    }
    Output::Gathered out;
    writeChosen(request, phrases.count(), [&](const ExactCount &from, std::uint64_t lines) {
        phrases.write(from, lines, request.crlf, [&](std::string_view chunk) {
            out.add(chunk);
            return true;
        });
    });
    out.flush();
    return 0;
}
