#pragma once

#include "phraselist.h"
#include "wordswithin.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace ListView {

// What the Words panel asks of a word and a word list, and what it gets: the list read
// once against the word's letters, then its whole words with blanks, its words within and
// its phrases, all counted before anything is shown.
//
//   AnswerRequest request{u"dormitory", "/usr/share/dict/words"};
//   request.phrases.minLength = 3;
//   Answers answers = computeAnswers(request, cancel, progress);
//   answers.phrases.count();   // exact
//
// Runs on any thread; reads only its request. Cost: one pass over the list
// (readLetterWords), wordsWithin's sort, and building the PhraseList (its table).
struct AnswerRequest {
    std::u16string word;
    std::filesystem::path wordList;
    int blanks = 0; // 0 to 2, for whole words and words within
    int withinMinLength = 1;
    PhraseOptions phrases; // its foldAccents is the request's
};

struct Answers {
    std::string problem; // the list cannot be read (and why), or empty
    bool cancelled = false;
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
