#pragma once

#include "letterwords.h"
#include "phraselist.h"
#include "phrasescore.h"
#include "rankedphrases.h"
#include "wordmatch.h"
#include "wordswithin.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One request for a word's answers in a word list, and what comes back: the one place
// where the list is read and the answers are built, for lettrune-list and the window's
// Words panel alike.
//
//   AnswerRequest request{.word = "DORMITORY", .wordList = "/usr/share/dict/words"};
//   request.minLength = 3;
//   request.contain = typedWords("dirty, room");
//   AnswerResults results = answersFor(request, cancel, progress);
//   results.phrases.count();   // exact
//
// Pieces: the list read once through a WordListStream (src/files: a file, a pipe, a FIFO
// alike, each wait for data ending at `cancel`), in one pass for every reader that asks
// (LetterWordReader against the word's letters, WordLineMatcher for the whole words that
// are lines of the word); then the words within, the whole words the lines cannot hold,
// and the phrases (a PhraseList), each only when asked for. The reading comes back with
// the results: handed to the next request, it is counted from again while the word, the
// list, the blanks and the folding stay, so a change of the other options never reads
// the list again (a FIFO gives its entries once).
//
// Texts are UTF-8 throughout. A request is refused (`problem`) whose blanks are not 0 to
// mostBlanks. Runs on any thread and reads only its request. Cost: one pass over the list,
// or none; wordsWithin's sort; building the PhraseList's table, or counting the phrases
// by remainders (countPhrases: up to 1 GiB for a word of many letters).

// What a reading of a list holds, for the word, blanks and folding it was read for.
struct ListReading {
    std::string word;
    std::filesystem::path wordList;
    int blanks = 0;
    bool foldAccents = false;
    bool lineWords = false; // the entries that are lines of the word were looked for
    LetterWordReading letterWords;
    std::vector<WordLine> wordLines; // the entries that are lines of the word, by line
};

struct AnswerRequest {
    // The word as the search has it (upper-cased: its lines are the whole words), UTF-8.
    std::string word;
    std::filesystem::path wordList;
    int blanks = 0;                   // 0 to mostBlanks: for whole words and words within; phrases use none
    bool foldAccents = false;         // accents folded in the word, the list and the phrases' words
    int minLength = 1;                // letters of each word within and each phrase word
    int maxWords = 0;                 // most words of a phrase, contained words included; 0: any
    std::vector<std::string> contain; // words every phrase holds (typedWords)
    std::vector<std::string> exclude; // words no phrase holds (typedWords)
    // What to work out: the lines of the word that are entries of the list (with the
    // whole words beyond them), the words within, the phrases.
    bool wantLineWords = false;
    bool wantWithin = true;
    bool wantPhrases = true;
    // With phrases: build their table (the count and the list order; false: the phrase words
    // only, for a best-first walk that needs no count), and read their words as the score
    // does (AnswerResults::scoredWords, for bestFirst), from scoreSources, read while the
    // list is.
    bool countPhrases = true;
    // With phrases: their count (AnswerResults::phraseCount) even where the table is not
    // built or passes its budget: counted by remainders then (phrasecount.h), and, where
    // those would pass theirs, by a table built for it.
    bool wantPhraseCount = false;
    bool wantScores = false;
    ScoreSources scoreSources;
    // An earlier reading, counted from when it serves (same word, list, blanks, folding).
    std::shared_ptr<const ListReading> reading;
};

struct AnswerResults {
    // Why there are no answers: the list cannot be read ("cannot read the word list /x:
    // No such file or directory"), or the request is refused; empty when there are.
    std::string problem;
    int listError = 0;      // the system's error number of a list that cannot be read
    bool cancelled = false; // `cancel` turned true: what is below is partial
    // The reading counted from, for the next request; null with a problem or cancelled.
    std::shared_ptr<const ListReading> reading;
    std::uint64_t notUtf8 = 0; // entries of the list left out for not being UTF-8
    // The entries that are lines of the word, by increasing line (wordsOfList's).
    std::vector<WordLine> wordLines;
    // The whole words that no line of the word is: those using the letters only once
    // accents are folded (with folding), then those needing 1 to `blanks` blanks.
    std::vector<WordWithin> wholeBeyondLines;
    std::vector<WordWithin> within;      // wordsWithin, longest first
    PhraseList phrases;                  // its problem() says why it has none
    std::vector<ScoredWord> scoredWords; // with wantScores: one per word of `phrases`
    // The phrases' count: the table's where it was built (0 where a contained word does not
    // fit), else, with wantPhraseCount, counted by remainders; none where neither can count
    // them (both past their budgets), without wantPhraseCount, or cancelled.
    std::optional<ExactCount> phraseCount;
};

// The most blanks a request may ask for: tiles standing for any letter.
inline constexpr int mostBlanks = 2;

// `progress`: thousandths done, rising; `cancel` ends the work early (cancelled).
AnswerResults answersFor(const AnswerRequest &request, const std::atomic<bool> &cancel, std::atomic<int> &progress);
AnswerResults answersFor(const AnswerRequest &request);

// How results.phrases are scored (asked for with wantScores): each word's cost by the score's
// weights and its form, the phrase grammar (phrasegrammar.h) and the repeat weight. Empty
// scores and forms without scores.
PhraseScoring phraseScoring(const AnswerResults &results);

// A phrase's words (word indexes of results.phrases, with scores) in the order they read
// best (readingOrder: "I'm a dot in place"), as the best-first view writes them. The same
// words; O(n log n).
std::vector<int> inReadingOrder(const AnswerResults &results, const std::vector<int> &words);

// The phrases of results asked for with wantScores, best first (RankedPhrases, by
// phraseScoring, ties in list order), limited to the request's maxWords. Null without
// scores. The results must outlive it.
std::unique_ptr<RankedPhrases> bestFirst(const AnswerResults &results, const AnswerRequest &request,
                                         const std::atomic<bool> *cancel = nullptr);

// The words typed into a Contain or Leave out field, or given to --contain or --exclude:
// blanks (white space) and commas separate them; empty pieces are dropped.
//
//   typedWords("dirty, room")  // {"dirty", "room"}
//
// UTF-8 in and out. O(length).
std::vector<std::string> typedWords(std::string_view text);
