#pragma once

#include "exactcount.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The lines of a word's list that are words of a word list.
//
// One pass over the word list, none over the arrangements: each entry (a line of UTF-8;
// a final carriage return is dropped) is brought to the word's normal form (composed,
// NFC, or decomposed, NFD, whichever the word is in: normalform.h), upper-cased as the
// window upper-cases a word, and kept when it holds the same characters as the word, as
// often (a character past U+FFFF is one, textcoding.h); a kept entry is then ranked to
// its line. Apostrophes, accents and other characters count like letters. Cost: O(bytes of the list) to read,
// O(n) per entry of the word's length in units, O(n k) per kept entry to rank; the
// word's length matters only there.
struct WordLine {
    std::string word; // as the word list spells it, UTF-8
    ExactCount line;  // 0-based
};

// word: upper-cased already. Returns the kept entries by increasing line, one per line
// (the first the list gives, when "tea" and "Tea" meet on one line). An entry that is not
// well-formed UTF-8 is left out, and counted in *notUtf8 when given.
std::vector<WordLine> wordsOfList(std::u16string_view word, std::istream &wordList, std::uint64_t *notUtf8 = nullptr);

// The same an entry at a time, for a caller that hands one pass over a list
// (forEachEntry, listentries.h) to several readers.
class WordLineMatcher {
public:
    explicit WordLineMatcher(std::u16string_view word);
    ~WordLineMatcher();
    WordLineMatcher(const WordLineMatcher &) = delete;
    WordLineMatcher &operator=(const WordLineMatcher &) = delete;

    void take(std::string_view entry);
    // The entries kept so far, as wordsOfList returns them.
    std::vector<WordLine> words() const;
    // The entries left out for not being UTF-8.
    std::uint64_t notUtf8() const;
    // The longest entry that can be one of the word's lines, bytes: longer lines need not
    // be held.
    std::size_t longestEntry() const;

private:
    class State;
    std::unique_ptr<State> m_state;
};
