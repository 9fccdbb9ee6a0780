/*
 * Computes the Words panel's answers for one request on whatever thread calls it. The list reading
 * comes from the request when it still serves, or else from one pass over the list in readList,
 * where each entry goes to both a letter-word reader and a line matcher. From that reading it
 * derives the words within, the whole words the lines cannot hold and the phrase list. Progress
 * rises in thousandths: 200 once the reading is in hand, then the rest scaled from the phrase
 * builder's share. A failed or cancelled reading returns early, with a null reading.
 */
#include "wordsanswers.h"

#include "letters.h"
#include "letterwords.h"
#include "listentries.h"
#include "wordliststream.h"

#include <algorithm>

namespace ListView {

namespace {

// The share of the work the reading of the list takes, in thousandths; building the
// phrases takes the rest.
constexpr int readingShare = 200;

// One pass over the list for both readers: a pipe or a FIFO gives its entries once.
std::shared_ptr<const ListReading> readList(const AnswerRequest &request, const std::u32string &letters,
                                            const std::atomic<bool> &cancel, Answers &answers)
{
    WordListStream file(request.wordList, &cancel);
    LetterWordReader letterWords(letters, {.blanks = request.blanks, .foldAccents = request.phrases.foldAccents});
    WordLineMatcher lines(request.word);
    // The entry limit is the larger of the two readers' limits so that one pass suits both.
    // Overlong entries still reach letterWords, flagged, but the line matcher takes only entries
    // within the limit, and only when there is a word to match.
    const ListEntries read = forEachEntry(file, std::max(LetterWordReader::longestEntry, lines.longestEntry()), &cancel,
                                          [&](std::string_view entry, bool overlong) {
                                              letterWords.take(entry, overlong);
                                              if (!overlong && !request.word.empty())
                                                  lines.take(entry);
                                          });
    // Cancellation can show in the entry loop, in the stream or in the flag itself; any one of
    // them marks the answers cancelled and leaves problem empty.
    if (read.cancelled || file.cancelled() || cancel) {
        answers.cancelled = true;
        return nullptr;
    }
    answers.problem = file.problem();
    answers.listError = file.error();
    // A read problem is recorded with its error number before giving up, so the caller can tell a
    // missing list from a cancel.
    if (!answers.problem.empty())
        return nullptr;
    return std::make_shared<const ListReading>(ListReading{request.word, request.wordList, request.blanks,
                                                           request.phrases.foldAccents,
                                                           std::move(letterWords.reading()), lines.words()});
}

} // namespace

bool ListReading::serves(const AnswerRequest &request) const
{
    return request.word == word && request.wordList == wordList && request.blanks == blanks
           && request.phrases.foldAccents == foldAccents;
}

Answers computeAnswers(const AnswerRequest &request, const std::atomic<bool> &cancel, std::atomic<int> &progress)
{
    Answers answers;
    progress = 0;
    const bool fold = request.phrases.foldAccents;
    const std::u32string letters = lettersOf(request.word, fold);
    // A reading is reused only when serves() matches the word, list, blanks and folding; otherwise
    // the list is read again.
    answers.reading = request.reading && request.reading->serves(request) ? request.reading
                                                                          : readList(request, letters, cancel, answers);
    if (!answers.reading)
        return answers;
    answers.lineWords = answers.reading->lineWords;
    const LetterWordReading &reading = answers.reading->letterWords;
    answers.notUtf8 = reading.notUtf8;
    progress = readingShare;

    answers.within =
        wordsWithin(letters, reading.words, {.minLength = request.withinMinLength, .blanks = request.blanks});
    // With folding on, a whole word whose unfolded letters, sorted, differ from the word's
    // unfolded sorted letters fits only through folding. These come first in wholeBeyondLines.
    if (fold) {
        std::u32string plain = lettersOf(request.word, false);
        std::sort(plain.begin(), plain.end());
        for (WordWithin &word : wordsWithin(letters, reading.words, {.wholeOnly = true})) {
            std::u32string own = lettersOfUtf8(word.spelling, false);
            std::sort(own.begin(), own.end());
            if (own != plain)
                answers.wholeBeyondLines.push_back(std::move(word));
        }
    }
    // Results are appended for blanks 1, then 2, so they follow the folded ones in order of the
    // blanks value passed.
    for (int blanks = 1; blanks <= request.blanks; ++blanks) {
        std::vector<WordWithin> whole = wordsWithin(letters, reading.words, {.blanks = blanks, .wholeOnly = true});
        answers.wholeBeyondLines.insert(answers.wholeBeyondLines.end(), whole.begin(), whole.end());
    }

    // Phrases use the letters exactly: words that need a blank take no part.
    std::vector<LetterWord> exact;
    exact.reserve(reading.words.size());
    // Passing 0 to lettersFit keeps only the words that fit without a blank.
    std::copy_if(reading.words.begin(), reading.words.end(), std::back_inserter(exact),
                 [&](const LetterWord &word) { return lettersFit(word.letters, letters, 0); });
    PhraseOptions options = request.phrases;
    options.foldAccents = fold;
    answers.phrases = PhraseList(letters, exact, options, &cancel, [&progress](double share) {
        // A phrase share of 0.5 gives 200 + int(0.5 * 800) = 600.
        progress = readingShare + int(share * (1000 - readingShare));
    });
    answers.phraseProblem = answers.phrases.problem();
    answers.cancelled = answers.phraseProblem == PhraseList::Problem::Cancelled;
    progress = 1000;
    return answers;
}

} // namespace ListView
