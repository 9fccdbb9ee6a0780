#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The canonical normal forms of a text, as Unicode defines them: NFD (every character
// decomposed, each run of combining marks in canonical order) and NFC (decomposed, then
// composed again), by tables generated from Unicode (normalformtable.cpp,
// tools/normalform/make_table.py). Words and list entries are compared in one form, so
// that "café" saved decomposed (cafe and U+0301, as macOS writes it) is the word "café"
// typed composed.
//
//   composedForm(U"cafe\u0301") == U"caf\u00E9";  decomposedForm(U"\u00E9") == U"e\u0301"
//
// Code points in, code points out; a lone surrogate is a code point of class 0 that
// neither decomposes nor composes. A text whose code points are all below U+0300 is its
// own NFC. Cost: O(length × log of the tables), and a sort of each run of combining marks.

struct CombiningClassRun {
    char32_t first;
    char32_t last;
    int combiningClass;
};
struct CanonicalPair {
    char32_t code;
    char32_t first;
    char32_t second;
};
struct CanonicalSingle {
    char32_t code;
    char32_t target;
};
// normalformtable.cpp, each by increasing code point.
extern const CombiningClassRun combiningClassRuns[];
extern const std::size_t combiningClassRunsCount;
extern const CanonicalPair canonicalPairs[];
extern const std::size_t canonicalPairsCount;
extern const CanonicalSingle canonicalSingles[];
extern const std::size_t canonicalSinglesCount;
extern const char32_t compositionExclusions[];
extern const std::size_t compositionExclusionsCount;
extern const char32_t joiningStarters[];
extern const std::size_t joiningStartersCount;

// The canonical combining class: 0 for starters, 1 to 240 for combining marks.
int combiningClass(char32_t code);

std::u32string decomposedForm(std::u32string_view text); // NFD
std::u32string composedForm(std::u32string_view text);   // NFC

// Whether a code point begins a stretch that normalizes apart from what comes before it:
// a starter that composes with nothing before it. The normal forms of a text are those of
// its stretches, joined ("e", "\u0301" is one stretch; "e", "t" two). O(log tables).
bool beginsStretch(char32_t code);
