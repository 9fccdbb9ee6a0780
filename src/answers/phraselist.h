#pragma once

#include "exactcount.h"
#include "letterwords.h"
#include "phrasepattern.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The phrases of a word: multisets of words of a list whose letters together are exactly
// the word's letters, counted exactly, each reachable by its number, stepped through in
// order, searched and streamed, without ever being stored.
//
//   std::u32string letters = lettersOf("dormitory", false);
//   LetterWordReading read = readLetterWords(letters, {}, list);
//   PhraseList phrases(letters, read.words, {.minLength = 3});
//   phrases.count();                      // exact, before anything is listed
//   phrases.utf8(phrases.phraseAt(k));    // phrase k ("dirty room"), by arithmetic
//
// Pieces: the phrase words (the words of the reading with at least minLength letters, less
// the excluded ones), grouped into classes of equal letter multisets ("eat", "tea"); a
// table of counts over remainders (the word's letters not yet used, a mixed-radix number
// of letter counts): for each remainder reached, the classes that fit it and, for each,
// the phrases of the remainder whose first class is that class or a later one (suffix
// sums). Choosing k words of a class of m members is C(m+k-1, k) ways.
//
// Order of the words: most letters first, then by the letter multiset's sorted letters,
// then (within a class) by letters, then by spelling. A phrase is written in that order,
// its words separated by single blanks, as the list spells them; contained words
// (PhraseOptions::contain) come first, in the order given, as the list spells them (as
// given where the list lacks them).
// Order of the phrases: by their first class (in word order); among those, more words of
// that class first; then by which members of the class (as sorted tuples, in order); then
// by the rest of the phrase, in the same order. Where classes have one member each (most
// lists), this is the order of the phrases' word sequences compared word by word, each
// word by its place in the word order.
//
// Cost: building visits each remainder reached once, O(classes fitting it × letters);
// counts are in 64 bits, or ExactCount when a count overflows them. phraseAt is
// O(words × (log classes + letters)); stepping to the next phrase is O(1) amortised and
// O(words) at worst; find steps; streaming steps and encodes. Memory: the table, about
// 12 bytes per fitting class per remainder reached (a 20-letter phrase against wamerican
// takes 29 MiB); building stops with Problem::TooLarge past a budget (200 MiB of table
// and of the building's own lists, so that a process stays under 256 MiB). Nothing else
// bounds a word: remainders are keyed by a hash of their letters where their mixed radix
// passes 2^62 (a word of many kinds of letter, each several times), and building keeps
// its own stack, so a phrase of any number of words is built as one of two.
//
// A built PhraseList is immutable: copies share it, and its const members may be called
// from several threads at once (build it off the interface thread, read it on it).

struct PhraseOptions {
    int minLength = 1;                // letters of every phrase word (not contained words)
    int maxWords = 0;                 // most words a phrase has, contained words included; 0: any
    std::vector<std::string> contain; // words every phrase holds (each once per mention), UTF-8
    std::vector<std::string> exclude; // words (by their letters) no phrase holds, UTF-8
    bool foldAccents = false;         // how contain and exclude become letters
    bool counted = true;              // false: the phrase words only, no table (Problem::NotCounted)
};

class PhraseList {
public:
    enum class Problem {
        None,
        Cancelled,      // building stopped at `cancel`
        TooLarge,       // the table would pass its memory budget (256 MiB in all)
        TooManyChoices, // the ways to choose repeated words of one class pass 2^64
        ContainMissing, // a contained word's letters are not among the word's
        NotCounted,     // PhraseOptions::counted was false: the words are there, the table is not
    };

    // wordLetters: lettersOf(word, foldAccents); words: a reading of a list against them.
    // `cancel`, when given, is polled every 1024 remainders built. `progress`, when given,
    // is called on the building thread with the share of the table built (0 to 1, rising
    // with the remainders kept and the memory taken: BuildProgress), 1 when done.
    PhraseList(std::u32string_view wordLetters, const std::vector<LetterWord> &words, const PhraseOptions &options,
               const std::atomic<bool> *cancel = nullptr, const std::function<void(double)> &progress = {});
    PhraseList(); // no phrases

    // With a problem the count is 0. With TooLarge, TooManyChoices and NotCounted the
    // phrase words are still there (wordCount, word, containedCount), for a walk that
    // needs no table (RankedPhrases).
    Problem problem() const;
    const ExactCount &count() const;
    // The count in 64 bits, the largest value standing for every count beyond.
    std::uint64_t count64() const;

    // The phrase words, in word order, and the contained words after them (their
    // indexes are wordCount() − contained words .. wordCount() − 1).
    std::size_t wordCount() const;
    const LetterWord &word(std::size_t index) const;
    std::size_t containedCount() const;

    // Phrase `index` (0-based, below count()): its word indexes in phrase order.
    std::vector<int> phraseAt(const ExactCount &index) const;
    // Its text: spellings joined by single blanks, or upper-cased as find compares it; UTF-8.
    std::string utf8(const std::vector<int> &phrase) const;
    std::string upperText(const std::vector<int> &phrase) const;

    // The table the list and its cursors share (phrasetable.h).
    struct Table;

    // A place in the list that steps forward: O(1) amortised per phrase. Holds the list's
    // table, so it may outlive the PhraseList it came from.
    class Cursor {
    public:
        bool atEnd() const { return m_atEnd; }
        const std::vector<int> &phrase() const { return m_phrase; } // valid unless atEnd
        void next();

    private:
        friend class PhraseList;
        struct Frame {
            int node = 0;             // the remainder's entry in the table
            int place = 0;            // the class chosen, as a place in the node's classes
            int copies = 0;           // words of that class
            std::uint64_t choice = 0; // which words of the class: a rank below C(m + copies - 1, copies), membersOf
        };
        std::shared_ptr<const Table> m_table;
        std::vector<Frame> m_frames;
        std::vector<int> m_phrase;
        bool m_atEnd = true;
        void collect(); // m_phrase from the frames
        // The first phrase after every phrase that shares frames [0, depth) with this one.
        void advanceFrom(std::size_t depth);
    };
    // A cursor on phrase `index`; at the end for index >= count().
    Cursor cursorAt(const ExactCount &index) const;

    // Find: the first phrase at or after `from` whose upper-cased text matches, or the
    // last before `before`, among at most `span` phrases from there (so a caller can look
    // in stretches, showing progress between them); nullopt when none, or when `cancel`
    // turned true (then *cancelled, when given, is set; it is polled every 1024 steps).
    // Steps the phrases in between, but passes over whole stretches that cannot match: the
    // pattern's longest run of plain characters without a blank must lie within one word,
    // so where no word left to choose holds it, the phrases that follow in the same
    // stretch are skipped. O(phrases examined); a few million a second.
    std::optional<ExactCount> findNext(const PhrasePattern &pattern, const ExactCount &from,
                                       const std::atomic<bool> *cancel = nullptr, bool *cancelled = nullptr,
                                       std::uint64_t span = UINT64_MAX) const;
    std::optional<ExactCount> findPrevious(const PhrasePattern &pattern, const ExactCount &before,
                                           const std::atomic<bool> *cancel = nullptr, bool *cancelled = nullptr,
                                           std::uint64_t span = UINT64_MAX) const;

    // Streams phrases [from, from + lines) (to the end without `lines`) as UTF-8, each
    // ended by "\n" or "\r\n", in chunks of at most 64 KiB handed to `sink`; a sink that
    // returns false, or `cancel` turning true, stops it. Returns the phrases written.
    std::uint64_t write(const ExactCount &from, std::optional<std::uint64_t> lines, bool crlf,
                        const std::function<bool(std::string_view)> &sink,
                        const std::atomic<bool> *cancel = nullptr) const;

    // The table's memory, bytes.
    std::size_t memoryBytes() const;

private:
    // The first (or the last) match in [from, end).
    std::optional<ExactCount> scan(const PhrasePattern &pattern, const ExactCount &from, const ExactCount &end,
                                   bool last, const std::atomic<bool> *cancel, bool *cancelled) const;
    ExactCount rankOf(const Cursor &cursor) const;

    std::shared_ptr<const Table> m_table;
};

// The count as the panel shows it: "31220 phrases" (plain decimal digits), "1 phrase".
std::string phraseCountText(const ExactCount &count);
