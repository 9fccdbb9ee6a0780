#pragma once

#include "exactcount.h"
#include "listarithmetic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A pattern matched against whole lines of a word's list, read as every find pattern is
// (patternsyntax.h): '?' any one character, '*' any run (here at most one), a backslash
// before '?', '*' or a backslash for that character itself, any other character itself:
//
//     LinePattern(u"LISTEN", u"S?*").count()   // 120 lines begin with S
//     LinePattern(u"A?B*", u"A\\?*")            // lines that begin "A?"
//
// The pattern is compared as it is, so a caller upper-cases
// it as the word was. Every line has the word's n characters, so '*' stands for as many
// '?' as the other characters leave of n; what is left is a template of fixed and free
// places.
//
// Pieces: the template (the kind fixed at each place, or none), the characters of each
// kind the free places share, and the list's counts. Counting follows the list's own order
// (listarithmetic): choosing a kind at a free place leaves Mfree a_i / F matching
// completions, where F free places share a_i characters of kind i and Mfree = F! / prod a_i!.
// So counting matches before a line, and finding the j-th match, are one walk over the
// places each: O(n k) for n characters of k kinds, whatever the list's length, no scan.
// Counts are in 64 bits while the list's lines fit there, in ExactCount beyond.

class LinePattern {
public:
    enum class Problem {
        None,
        WrongLength,      // more or fewer places than the word has characters
        MissingCharacter, // a character the word does not hold
        TooManyOf,        // a character more often than the word holds it
        TwoStars,         // more than one '*'
    };

    LinePattern(std::u16string_view word, std::u16string_view pattern);

    // Why no line can match, or None. With a problem every count is 0 and nothing is found.
    Problem problem() const { return m_problem; }
    // The character of MissingCharacter or TooManyOf (a surrogate pair as two units).
    const std::u16string &offendingCharacter() const { return m_offending; }
    // For TooManyOf: how often the word holds it. For WrongLength: the characters the
    // pattern fixes ('?' included, '*' not).
    int wordHolds() const { return m_wordHolds; }
    int patternCharacters() const { return m_patternCharacters; }
    bool hasStar() const { return m_hasStar; }
    int wordLength() const { return m_tally.length(); }

    // The matching lines of the whole list.
    const ExactCount &count() const { return m_matches; }
    // The matching lines among lines [0, line); count() for a line at or past the end.
    ExactCount countBefore(const ExactCount &line) const;
    ExactCount countBefore(std::uint64_t line) const { return countBefore(ExactCount(line)); }
    // The first matching line in [line, limit), or nullopt.
    std::optional<ExactCount> firstAtOrAfter(const ExactCount &line, const ExactCount &limit) const;
    std::optional<std::uint64_t> firstAtOrAfter(std::uint64_t line, std::uint64_t limit) const;
    // The last matching line at or before `line`, or nullopt.
    std::optional<std::uint64_t> lastAtOrBefore(std::uint64_t line) const;
    // The line of match `index` (0-based, below count()).
    ExactCount lineOfMatch(const ExactCount &index) const;
    // Whether the line of setting positions[1..n] matches. O(n).
    bool matchesSetting(const std::int32_t *positions) const;

private:
    template<class Count>
    Count countBeforeWith(Count line, bool &lineMatches) const;
    template<class Count>
    Count lineOfMatchWith(Count index) const;
    ExactCount countBeforeOrAt(const ExactCount &line, bool &lineMatches) const;
    bool fitsIn64Bits() const;

    WordTally m_tally;
    ExactCount m_lines;
    Problem m_problem = Problem::None;
    std::u16string m_offending;
    int m_wordHolds = 0;
    int m_patternCharacters = 0;
    bool m_hasStar = false;
    std::vector<int> m_fixedKind; // by place (from 1): the kind it must hold, or -1
    std::vector<int> m_freeUnits; // by kind: its characters left for the free places
    int m_freePlaces = 0;
    ExactCount m_matches = 0;
};
