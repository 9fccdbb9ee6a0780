/*
 * Builds an AnswerRequest from the command-line request, gets the answers once through answersFor,
 * and writes the part of them the request selects. writeChosen turns --job, --sample or
 * --from/--lines into runs of (first index, line count) and hands each run to a writer. The
 * words-within path and the plain phrase path write straight from their lists; writeScored steps a
 * PhraseList cursor and adds scores; writeBest replays the runs against a best-first walk.
 * Problems with the phrase table, or a count that was needed but missing, end the program before
 * anything is written.
 */
#include "answeroutput.h"

#include "answerrequest.h"
#include "linechoice.h"
#include "output.h"
#include "textcoding.h"
#include "wordlistfile.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace {

// Writes the answers the request chooses of `total`: --job's share, --sample's draw (in
// order, or shuffled), or --from/--lines; writeRun(first, lines) writes a run of them.
void writeChosen(const ListRequest &request, const ExactCount &total,
                 const std::function<void(const ExactCount &, std::uint64_t)> &writeRun)
{
    if (request.jobs != 0) {
        // A job writes one run: its share, from the first index up to its end.
        const JobPart part = jobPart(total, request.job, request.jobs);
        writeRun(part.first, saturated(part.end - part.first));
    } else if (request.sample) {
        // A given seed makes the draw repeatable; without one, momentSeed supplies it.
        SeededRandom random(request.seed ? *request.seed : SeededRandom::momentSeed());
        std::vector<ExactCount> drawn = sampleLines(total, *request.sample, random);
        if (request.shuffle)
            shuffleLines(drawn, random);
        // Each drawn index is a run of one line.
        for (const ExactCount &index : drawn)
            writeRun(index, 1);
    } else {
        // Without --lines the run is unbounded, and the writers stop at the end of their list.
        writeRun(request.firstLine, request.lineCount.value_or(std::numeric_limits<std::uint64_t>::max()));
    }
}

// Writes the phrases in list order, each with its score after a tab (--scores without
// --best): the runs writeChosen asks for, stepped with a cursor.
void writeScored(const ListRequest &request, const AnswerResults &results, Output::Gathered &out)
{
    const std::string end = request.crlf ? "\r\n" : "\n";
    const PhraseScorer scorer(results.phrases, phraseScoring(results));
    writeChosen(request, results.phrases.count(), [&](const ExactCount &from, std::uint64_t lines) {
        // Each run starts a fresh cursor at its first index, so the runs need not come in order.
        PhraseList::Cursor cursor = results.phrases.cursorAt(from);
        for (std::uint64_t line = 0; line < lines && !cursor.atEnd(); ++line, cursor.next())
            out.add(results.phrases.utf8(cursor.phrase()) + "\t" + std::to_string(scorer.score(cursor.phrase())) + end);
    });
}

// Writes the phrases best first (--best), the runs writeChosen asks for: walked once from
// the best, in order, each phrase's words in reading order, with its score after a tab with
// --scores. Runs that do not come in order (--sample --shuffle) are gathered first, then
// written in their order.
void writeBest(const ListRequest &request, const AnswerResults &results, const AnswerRequest &asked,
               Output::Gathered &out)
{
    const std::string end = request.crlf ? "\r\n" : "\n";
    std::vector<std::pair<ExactCount, std::uint64_t>> runs;
    // The runs are gathered before the walk starts, because the walk only goes forward. The total
    // is the phrase count when one was asked for, else 0.
    writeChosen(request, results.phraseCount.value_or(0),
                [&runs](const ExactCount &from, std::uint64_t lines) { runs.emplace_back(from, lines); });
    const std::unique_ptr<RankedPhrases> ranked = bestFirst(results, asked);
    if (!ranked)
        return;
    const auto text = [&](const RankedPhrase &phrase) {
        std::string line = results.phrases.utf8(inReadingOrder(results, phrase.words));
        if (request.scores)
            line += "\t" + std::to_string(phrase.score);
        return line + end;
    };
    ExactCount at = 0; // the phrase `ranked` gives next
    // Advances the walk, discarding phrases, until `at` reaches index; returns false when the walk
    // ends first.
    const auto skipTo = [&](const ExactCount &index) {
        for (; at < index; ++at)
            if (!ranked->next())
                return false;
        return true;
    };
    // A job share and --from/--lines each make one run, so only a sample can come out of order.
    // With runs (5, 2) and (10, 1), phrases 0 to 4 are skipped, 5 and 6 written, 7 to 9 skipped
    // and 10 written.
    const bool inOrder = std::is_sorted(runs.begin(), runs.end());
    if (inOrder) {
        for (const auto &[from, lines] : runs) {
            if (!skipTo(from))
                return;
            for (std::uint64_t line = 0; line < lines; ++line, ++at) {
                const std::optional<RankedPhrase> phrase = ranked->next();
                if (!phrase)
                    return;
                out.add(text(*phrase));
            }
        }
        return;
    }
    // Out of order, each run is a single drawn index. The indexes are visited sorted and their
    // lines kept by index, then written in the drawn order.
    std::vector<ExactCount> wanted;
    for (const auto &run : runs)
        wanted.push_back(run.first);
    std::sort(wanted.begin(), wanted.end());
    std::map<ExactCount, std::string> texts;
    for (const ExactCount &index : wanted) {
        if (!skipTo(index))
            break;
        const std::optional<RankedPhrase> phrase = ranked->next();
        ++at;
        if (!phrase)
            break;
        texts[index] = text(*phrase);
    }
    for (const auto &run : runs)
        out.add(texts[run.first]);
}

} // namespace

int writeAnswers(const ListRequest &request)
{
    const std::string end = request.crlf ? "\r\n" : "\n";
    const bool within = request.answerKind == ListRequest::AnswerKind::Within;
    AnswerRequest asked;
    asked.word = utf8FromUtf16(request.word);
    asked.wordList = wordListPath(request);
    // Blanks apply only to words within; phrases use the word's letters exactly.
    asked.blanks = within ? request.blanks : 0;
    asked.foldAccents = request.foldAccents;
    asked.minLength = request.minLength;
    asked.maxWords = request.maxWords;
    asked.contain = request.contain;
    asked.exclude = request.exclude;
    asked.wantWithin = within;
    asked.wantPhrases = !within;
    asked.wantScores = request.best || request.scores;
    // The table for the list order's phrases; a count alone (--count, or a share or a draw
    // of the best first) needs none, and is counted by remainders.
    const bool countOnly = request.action == ListRequest::Action::Count;
    // The list-order table is built only when phrases are written in list order.
    asked.countPhrases = !request.best && !countOnly;
    // The count alone is needed for --count, and also with --best for a job share or a sample,
    // since those choose from the total.
    asked.wantPhraseCount = countOnly || (request.best && (request.jobs != 0 || request.sample));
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
            // Clamps the run to the list without overflow: with 10 words, a run from 8 of
            // unbounded length writes words 8 and 9.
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
        // A table that is too large, or has too many choices, matters only when the table was
        // asked for; with --best or --count the case breaks out.
        if (!asked.countPhrases)
            break;
        Output::fail("the table of phrases would need more than 256 MiB: try a longer --min-length"
                         + std::string(request.maxWords > 0 ? " or a smaller --max-words" : " or a --max-words"),
                     1);
    case PhraseList::Problem::TooManyChoices:
        if (!asked.countPhrases)
            break;
        Output::fail("words of the same letters would repeat in more than 2^64 ways"
                         + std::string(request.maxWords > 0 ? ": try a smaller --max-words" : ": try a --max-words"),
                     1);
    case PhraseList::Problem::Cancelled:
    case PhraseList::Problem::NotCounted:
    case PhraseList::Problem::None:
        break;
    }
    // A count that was needed but could not be made ends the program.
    if (asked.wantPhraseCount && !results.phraseCount)
        Output::fail("the phrases cannot be counted: counting them would need more than 1 GiB, and their table more "
                     "than 256 MiB"
                         + std::string(request.maxWords > 0 ? ": try a smaller --max-words" : ""),
                     1);
    if (countOnly) {
        Output::write(decimalDigits(*results.phraseCount) + end);
        return 0;
    }
    Output::Gathered out;
    if (request.best) {
        writeBest(request, results, asked, out);
    } else if (request.scores) {
        writeScored(request, results, out);
    } else {
        writeChosen(request, phrases.count(), [&](const ExactCount &from, std::uint64_t lines) {
            phrases.write(from, lines, request.crlf, [&](std::string_view chunk) {
                out.add(chunk);
                return true;
            });
        });
    }
    out.flush();
    return 0;
}
