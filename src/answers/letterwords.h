#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The words of a word list that fit a word's letters: what words within and phrases are
// made of.
//
//   std::istringstream list("Tea\ntea\neat\ntoast\n");
//   LetterWordReading read = readLetterWords(lettersOf(u"tea", false), {}, list);
//   // read.words: {"tea", U"TEA"}, {"eat", U"EAT"}   ("toast" needs letters TEA lacks)
//
// Pieces: one pass over the list in blocks of 64 KiB; each line an entry (UTF-8; a final
// carriage return dropped; an entry that is not well-formed UTF-8 is left out, and
// counted, so that what is written is always UTF-8 and a mangled spelling never stands
// for a word the list also spells well), its letters by letters.h; an entry is kept when its letters
// fit the word's letters plus `blanks` letters of any kind (each letter at most as often
// as the word holds it, the excess at most `blanks`) and it has at least one letter.
// Entries with the same letter sequence are one word, spelled as the first of them in its
// usual form (isUsualForm: "moor" of "Moor" and "moor", "I" of "I" and "i"), or as the first
// where none is; "eat" and "tea" are two words of one letter multiset.
// Cost: O(bytes of the list), O(1) per byte of an ASCII entry; an entry is dropped at its
// first letter that cannot fit, so the rest of its line costs only the scan for its end.
// Memory: the kept words, one block and at most 64 KiB of one line: an entry longer than
// 64 KiB (UTF-8) is never kept, and a line of any length costs no more memory than that.

// A word of the list: its letters and its spelling.
struct LetterWord {
    std::string spelling;   // UTF-8, as the list spells it (in its usual form where it can)
    std::u32string letters; // lettersOf(spelling)
};

struct LetterWordOptions {
    int blanks = 0;           // 0 to 2: letters of any kind an entry may hold beyond the word's
    bool foldAccents = false; // as lettersOf's
};

struct LetterWordReading {
    std::vector<LetterWord> words; // in the order the list first gives them
    std::uint64_t entries = 0;     // lines read
    std::uint64_t notUtf8 = 0;     // entries left out for not being UTF-8
    bool cancelled = false;        // the reading stopped early at `cancel`; `words` is partial
};

// wordLetters: lettersOf(word, options.foldAccents). `cancel`, when given, is polled once
// per block; the reading ends early when it holds true. A stream that fails to read is a
// list that ends there: the caller's stream says whether it was read whole.
LetterWordReading readLetterWords(std::u32string_view wordLetters, const LetterWordOptions &options, std::istream &list,
                                  const std::atomic<bool> *cancel = nullptr);

// The same reading an entry at a time, for a caller that hands one pass over a list
// (forEachEntry, listentries.h) to several readers. take() counts the entry and keeps it
// when it fits; an overlong entry, or one longer than 64 KiB, is counted and never kept.
class LetterWordReader {
public:
    LetterWordReader(std::u32string_view wordLetters, const LetterWordOptions &options);
    ~LetterWordReader();
    LetterWordReader(const LetterWordReader &) = delete;
    LetterWordReader &operator=(const LetterWordReader &) = delete;

    void take(std::string_view entry, bool overlong = false);
    LetterWordReading &reading();

    // The longest entry kept, bytes.
    static constexpr std::size_t longestEntry = 64 * 1024;

private:
    class State;
    std::unique_ptr<State> m_state;
};

// Whether `letters` fits in `wordLetters` with at most `blanks` letters beyond them.
// O(length of both).
bool lettersFit(std::u32string_view letters, std::u32string_view wordLetters, int blanks);
