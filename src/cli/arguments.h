#pragma once

#include "exactcount.h"
#include "wordlistdefaults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a command line of lettrune-list asks for: the word (the words given, joined with
// single blanks and upper-cased as the window does) and one action on its list.
// parseArguments is a pure function of the arguments, so it is tested by a table: it
// reads the options by a table of their names (each a flag or a value), then checks in
// one place how they combine.
struct ListRequest {
    enum class Action {
        List,  // the lines (or the matching lines) of a slice
        Count, // the number of lines (or of matching lines)
        Rank,  // the line number of one arrangement
        Words, // the lines that are words of the word list
        Help,
        Version,
    };
    Action action = Action::List;
    std::u16string word;
    bool crlf = false;
    ExactCount firstLine = 0;                  // 0-based; --from K gives K - 1
    std::optional<std::uint64_t> lineCount;    // --lines; none: to the end
    std::optional<std::u16string> pattern;     // --match, upper-cased
    std::u16string arrangement;                // --rank, upper-cased
    std::string wordList{defaultWordListPath}; // --dict
    // --job J/N: the J-th (from 1) of N equal shares of the lines listed.
    std::uint64_t job = 0;
    std::uint64_t jobs = 0;
    // --sample K: K lines drawn at random, in list order unless shuffled.
    std::optional<std::uint64_t> sample;
    std::optional<std::uint64_t> seed; // --seed S; none: a seed of the moment
    bool shuffle = false;
    // --within and --phrases: the answers in the word's letters instead of its arrangements
    // (action List or Count), with their options.
    enum class AnswerKind { None, Within, Phrases };
    AnswerKind answerKind = AnswerKind::None;
    int minLength = 1;                // --min-length
    int maxWords = 0;                 // --max-words; 0: any number
    int blanks = 0;                   // --blanks (--within)
    bool foldAccents = false;         // --fold-accents
    bool best = false;                // --best: the phrases best first
    bool scores = false;              // --scores: each phrase's score after a tab
    std::vector<std::string> contain; // --contain, each split into words (typedWords), UTF-8
    std::vector<std::string> exclude; // --exclude, likewise
};

// The most lines --sample draws: each is held until all are drawn.
inline constexpr std::uint64_t mostSampledLines = 100000;

struct ParsedArguments {
    std::optional<ListRequest> request;
    std::string error; // when there is no request: one line naming the problem
};

// arguments: those after the program's name, as UTF-8.
ParsedArguments parseArguments(const std::vector<std::string> &arguments);

// The text of --help and of --version.
std::string helpText();
std::string versionText();
