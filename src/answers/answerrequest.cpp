/*
 * Builds a word's answers from a word list in one call. answersFor checks the blanks and, when
 * scores are wanted, starts loading score data on another thread. It then reuses an earlier
 * reading that matches the request, or reads the list once while feeding every reader, and from
 * that reading derives line words, words within, phrases and their count. Progress is in
 * thousandths: it is 200 once the reading is in hand, and phrase building fills 200 to 1000. The
 * remaining functions turn finished results into scoring, reading order and a best-first ranking,
 * and split typed word lists.
 */
#include "answerrequest.h"

#include "letters.h"
#include "listentries.h"
#include "phrasecount.h"
#include "phrasegrammar.h"
#include "readingorder.h"
#include "scoreweights.h"
#include "textcoding.h"
#include "typednumber.h"
#include "wordforms.h"
#include "wordliststream.h"

#include <algorithm>
#include <functional>
#include <future>
#include <optional>

namespace {

// The share of the work the reading of the list takes, in thousandths; building the
// phrases takes the rest.
constexpr int readingShare = 200;

// A reading serves only if it was read for the same word, list, blanks and folding. One read
// without line words cannot serve a request that wants them, while one read with them serves
// either kind.
bool serves(const ListReading &reading, const AnswerRequest &request)
{
    return reading.word == request.word && reading.wordList == request.wordList && reading.blanks == request.blanks
           && reading.foldAccents == request.foldAccents && (reading.lineWords || !request.wantLineWords);
}

// One pass over the list for every reader the request needs: a pipe or a FIFO gives its
// entries once.
std::shared_ptr<const ListReading> readList(const AnswerRequest &request, const std::u32string &letters,
                                            const std::atomic<bool> &cancel, AnswerResults &results)
{
    WordListStream file(request.wordList, &cancel);
    LetterWordReader letterWords(letters, {.blanks = request.blanks, .foldAccents = request.foldAccents});
    std::optional<WordLineMatcher> lines;
    if (request.wantLineWords)
        lines.emplace(utf16FromUtf8(request.word)); // the search's words are UTF-16
    // Entries longer than the larger of both readers' limits arrive flagged overlong. The letter
    // reader is still handed them; the line matcher is not.
    const std::size_t longest = std::max(LetterWordReader::longestEntry, lines ? lines->longestEntry() : 0);
    const ListEntries read = forEachEntry(file, longest, &cancel, [&](std::string_view entry, bool overlong) {
        letterWords.take(entry, overlong);
        // With an empty word, the line matcher takes no entries.
        if (lines && !overlong && !request.word.empty())
            lines->take(entry);
    });
    // Cancellation is checked on the entry loop, on the stream and on the flag itself, so a cancel
    // that comes after the last entry still discards the reading.
    if (read.cancelled || file.cancelled() || cancel) {
        results.cancelled = true;
        return nullptr;
    }
    // The problem and error number are copied before the check so that the caller learns why there
    // is no reading.
    results.problem = file.problem();
    results.listError = file.error();
    if (!results.problem.empty())
        return nullptr;
    // lineWords records whether the line matcher ran; serves relies on it for later requests.
    return std::make_shared<const ListReading>(
        ListReading{request.word, request.wordList, request.blanks, request.foldAccents, lines.has_value(),
                    std::move(letterWords.reading()), lines ? lines->words() : std::vector<WordLine>()});
}

// The whole words that are no line of the word: with folding, those whose own letters
// are not the word's until accents are folded; then those that need blanks, fewest first.
std::vector<WordWithin> wholeBeyondLines(const AnswerRequest &request, const std::u32string &letters,
                                         const std::vector<LetterWord> &words)
{
    std::vector<WordWithin> beyond;
    // With folding, a whole word is kept when its sorted unfolded letters differ from the word's
    // sorted unfolded letters, so it fits only once accents are folded.
    if (request.foldAccents) {
        std::u32string plain = lettersOf(request.word, false);
        std::sort(plain.begin(), plain.end());
        for (WordWithin &word : wordsWithin(letters, words, {.wholeOnly = true})) {
            std::u32string own = lettersOf(word.spelling, false);
            std::sort(own.begin(), own.end());
            if (own != plain)
                beyond.push_back(std::move(word));
        }
    }
    // Appended by blank count, 1 and then 2, so words needing fewer blanks come first. With blanks
    // at 0 the loop adds nothing.
    for (int blanks = 1; blanks <= request.blanks; ++blanks) {
        std::vector<WordWithin> whole = wordsWithin(letters, words, {.blanks = blanks, .wholeOnly = true});
        beyond.insert(beyond.end(), whole.begin(), whole.end());
    }
    return beyond;
}

// The phrases' count where one can be had: the table's; else, with wantPhraseCount, by
// remainders (the table not built, too large, or refused for its repeated words); and
// where those would pass their budget and no table was tried, by one built for it (into
// results.phrases: the same words, with their table).
void takePhraseCount(const AnswerRequest &request, const std::u32string &letters, const std::vector<LetterWord> &exact,
                     PhraseOptions options, const std::atomic<bool> &cancel, const std::function<void(double)> &shown,
                     AnswerResults &results)
{
    using Problem = PhraseList::Problem;
    const Problem problem = results.phrases.problem();
    // A built table gives the count directly; with ContainMissing that count is the table's own.
    if (problem == Problem::None || problem == Problem::ContainMissing) {
        results.phraseCount = results.phrases.count();
        return;
    }
    if (problem == Problem::Cancelled || !request.wantPhraseCount)
        return;
    // Counting by remainders runs whatever the table's problem, except when it was cancelled.
    results.phraseCount = countPhrases(letters, results.phrases, request.maxWords, &cancel);
    // A table is built just for counting only when remainders failed, nothing was cancelled and no
    // table had been tried (NotCounted). Otherwise the count stays empty.
    if (results.phraseCount || cancel || problem != Problem::NotCounted)
        return;
    // counted forces the table this time, and results.phrases is replaced by a list with the same
    // words plus its table.
    options.counted = true;
    results.phrases = PhraseList(letters, exact, options, &cancel, shown);
    if (results.phrases.problem() == Problem::None)
        results.phraseCount = results.phrases.count();
}

} // namespace

AnswerResults answersFor(const AnswerRequest &request, const std::atomic<bool> &cancel, std::atomic<int> &progress)
{
    AnswerResults results;
    progress = 0;
    // Only 0 to mostBlanks pass; a request for 3 blanks returns this problem with progress still
    // at 0.
    if (request.blanks < 0 || request.blanks > mostBlanks) {
        results.problem =
            "the blanks are 0 to " + std::to_string(mostBlanks) + ", not " + std::to_string(request.blanks);
        return results;
    }
    const std::u32string letters = lettersOf(request.word, request.foldAccents);
    // The score's data loads beside the reading of the list.
    std::future<std::shared_ptr<const ScoreData>> scoreData;
    // The lambda holds references to request and letters. This is sound because the future from
    // std::async blocks in its destructor, so an early return waits for the load to finish.
    if (request.wantPhrases && request.wantScores)
        scoreData = std::async(std::launch::async, [&request, &letters] {
            return ScoreData::load(letters, request.foldAccents, request.scoreSources);
        });
    // Reusing a serving reading skips the list entirely, which matters for a FIFO that can be read
    // only once.
    results.reading = request.reading && serves(*request.reading, request)
                          ? request.reading
                          : readList(request, letters, cancel, results);
    if (!results.reading)
        return results;
    const std::vector<LetterWord> &words = results.reading->letterWords.words;
    results.notUtf8 = results.reading->letterWords.notUtf8;
    if (request.wantLineWords) {
        results.wordLines = results.reading->wordLines;
        results.wholeBeyondLines = wholeBeyondLines(request, letters, words);
    }
    progress = readingShare;
    if (request.wantWithin)
        results.within = wordsWithin(letters, words, {.minLength = request.minLength, .blanks = request.blanks});
    if (request.wantPhrases) {
        // Phrases use the letters exactly: words that need a blank take no part.
        std::vector<LetterWord> exact;
        exact.reserve(words.size());
        // Only words that fit the letters with no blanks take part in phrases.
        std::copy_if(words.begin(), words.end(), std::back_inserter(exact),
                     [&](const LetterWord &word) { return lettersFit(word.letters, letters, 0); });
        const PhraseOptions options{.minLength = request.minLength,
                                    .maxWords = request.maxWords,
                                    .contain = request.contain,
                                    .exclude = request.exclude,
                                    .foldAccents = request.foldAccents,
                                    .counted = request.countPhrases};
        // Maps the phrase builder's share from 0–1 onto 200–1000; for example, 0.5 gives 600.
        const auto shown = [&progress](double share) { progress = readingShare + int(share * (1000 - readingShare)); };
        results.phrases = PhraseList(letters, exact, options, &cancel, shown);
        takePhraseCount(request, letters, exact, options, cancel, shown, results);
        // The list may have stopped on cancel without the flag being seen here, and the flag may
        // have turned true after the list was built; either way counts as cancelled.
        results.cancelled = results.phrases.problem() == PhraseList::Problem::Cancelled || cancel;
        // The score data is awaited only when the work was not cancelled.
        if (scoreData.valid() && !results.cancelled)
            results.scoredWords = scorePhraseWords(*scoreData.get(), results.phrases, request.word);
    }
    progress = 1000;
    return results;
}

// No cancel, and the progress is discarded.
AnswerResults answersFor(const AnswerRequest &request)
{
    const std::atomic<bool> cancel{false};
    std::atomic<int> progress{0};
    return answersFor(request, cancel, progress);
}

PhraseScoring phraseScoring(const AnswerResults &results)
{
    PhraseScoring scoring;
    scoring.shape = phraseGrammar(scoreWeights[int(Feature::repeat)]);
    for (const ScoredWord &word : results.scoredWords) {
        scoring.wordScores.push_back(word.cost);
        scoring.wordForms.push_back(formIndex(word.form));
    }
    return scoring;
}

std::vector<int> inReadingOrder(const AnswerResults &results, const std::vector<int> &words)
{
    std::vector<const ScoredWord *> scored;
    scored.reserve(words.size());
    // Positions in scored follow positions in words, so readingOrder's places index back into
    // words.
    for (const int word : words)
        scored.push_back(&results.scoredWords[std::size_t(word)]);
    std::vector<int> ordered;
    ordered.reserve(words.size());
    // For example, words {7, 3} with readingOrder giving {1, 0} come out as {3, 7}.
    for (const int place : readingOrder(scored))
        ordered.push_back(words[std::size_t(place)]);
    return ordered;
}

std::unique_ptr<RankedPhrases> bestFirst(const AnswerResults &results, const AnswerRequest &request,
                                         const std::atomic<bool> *cancel)
{
    // Scores must match the phrase words one for one. Without wantScores, or after a cancel, there
    // are none, and the result is null.
    if (results.scoredWords.size() != results.phrases.wordCount())
        return nullptr;
    return std::make_unique<RankedPhrases>(results.phrases, lettersOf(request.word, request.foldAccents),
                                           phraseScoring(results),
                                           RankedPhrases::Options{.maxWords = request.maxWords, .cancel = cancel});
}

std::vector<std::string> typedWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    // The loop runs one step past the end, and that step acts as a trailing comma that flushes the
    // last word. For "dirty, room" the comma ends "dirty", the blank is skipped, and the end
    // flushes "room".
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t start = at;
        const char32_t code = at < text.size() ? nextUtf8Character(text, at) : (++at, U',');
        // Code points above 0xFFFF are never treated as white space here.
        if (code == U',' || (code <= 0xFFFF && isWhiteSpace(char16_t(code)))) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            // Each character's original UTF-8 bytes are kept as they are.
            word += text.substr(start, at - start);
        }
    }
    return words;
}
