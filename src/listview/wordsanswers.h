#pragma once

#include "phraselist.h"
#include "wordmatch.h"
#include "wordswithin.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ListView {

// What the Words panel asks of a word and a word list, and what it gets: the list read
// once, in one pass, both for the entries that are lines of the word (the whole words the
// find strip lists) and against the word's letters; then its whole words with blanks, its
// words within and its phrases, all counted before anything is shown.
//
//   AnswerRequest request{u"DORMITORY", "/usr/share/dict/words"};
//   request.phrases.minLength = 3;
//   Answers answers = computeAnswers(request, cancel, progress);
//   answers.phrases.count();   // exact
//
// Runs on any thread; reads only its request. The list is read through a WordListStream,
// once, so a pipe or a FIFO serves as well as a file, and a wait for its data ends at the
// cancel flag. The reading comes back with the answers: handed to the next request, it
// is counted from again while the word, the list, the blanks and the folding stay, so a
// change of the other options never reads the list again (a FIFO gives its entries
// once). Cost: one pass over the list (LetterWordReader and WordLineMatcher), or none;
// wordsWithin's sort, and building the PhraseList (its table).
struct AnswerRequest;

// What a count read of a list, for the word, blanks and folding it was read for.
struct ListReading {
    std::u16string word;
    std::filesystem::path wordList;
    int blanks = 0;
    bool foldAccents = false;
    LetterWordReading letterWords;
    std::vector<WordLine> lineWords; // the entries that are lines of the word, by line
    // Whether a request is counted from this reading: same word, list, blanks, folding.
    bool serves(const AnswerRequest &request) const;
};

struct AnswerRequest {
    std::u16string word; // as the search has it (upper-cased), whose lines the whole words are
    std::filesystem::path wordList;
    int blanks = 0; // 0 to 2, for whole words and words within
    int withinMinLength = 1;
    PhraseOptions phrases;                      // its foldAccents is the request's
    std::shared_ptr<const ListReading> reading; // an earlier count's, counted from when it serves
};

struct Answers {
    std::string problem; // the list cannot be read (and why), or empty
    int listError = 0;   // the system's error number of that problem (ENOENT: no list there)
    bool cancelled = false;
    // The reading counted from (read now, or the request's), for the next request; null
    // when the list could not be read or the count was cancelled.
    std::shared_ptr<const ListReading> reading;
    // The entries that are lines of the word, by increasing line (wordsOfList's).
    std::vector<WordLine> lineWords;
    std::uint64_t notUtf8 = 0; // entries left out for not being UTF-8
    // Whole words the strip's list (the lines that are words) cannot hold: those needing
    // 1..blanks blanks, by blanks needed, after (with folding) those using the letters
    // only once accents are folded.
    std::vector<WordWithin> wholeBeyondLines;
    std::vector<WordWithin> within; // wordsWithin, longest first
    PhraseList phrases;
    PhraseList::Problem phraseProblem = PhraseList::Problem::None;
};

// `progress`: thousandths done, rising; `cancel` ends the work early (answers.cancelled).
Answers computeAnswers(const AnswerRequest &request, const std::atomic<bool> &cancel, std::atomic<int> &progress);

} // namespace ListView
