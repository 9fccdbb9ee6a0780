#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The letters of a text, as words within and phrases compare them.
//
//   lettersOf("O'clock", false) == U"OCLOCK";  lettersOf("Élan", true) == U"ELAN"
//
// Pieces: the text in its canonical composed form first (NFC, normalform.h), so that a
// letter and the combining marks that follow it are one letter where Unicode composes
// them ("e" and U+0301 is É, however a list was saved); upper-casing as the window does it
// (uppercase.h, so ß becomes SS), composed again where that decomposed; then, when asked,
// accent folding (a letter whose canonical decomposition is a base letter and combining
// marks becomes that base letter: É, È, Ê = E; a lone combining mark is dropped), then
// dropping every character that is not a letter. Texts are UTF-8 (a byte that begins no
// well-formed sequence is U+FFFD, which is no letter); letters are code points.
// Cost: O(length log table) per text, O(1) per character below U+0300.

struct AccentFoldEntry {
    char32_t from;
    char32_t to;
};
extern const AccentFoldEntry accentFoldTable[]; // accentfoldtable.cpp, by increasing `from`
extern const std::size_t accentFoldTableSize;

// Whether a code point counts as a letter. Not letters: controls, blanks, ASCII and
// Latin-1 digits, punctuation and symbols, the general punctuation block (U+2000–U+206F,
// the typographic apostrophe and dashes among them), CJK punctuation (U+3000–U+303F),
// full-width punctuation and digits (U+FF00–U+FF20, U+FF3B–U+FF40, U+FF5B–U+FF65),
// combining marks' variation selectors (U+FE00–U+FE0F), the byte-order mark, private use,
// surrogates and U+FFFD. Everything else is a letter (combining marks too, unless folded).
bool isLetter(char32_t code);

// The base letter of an accented one, or the code point itself; 0 for a lone combining
// mark (U+0300–U+036F, U+1AB0–U+1AFF, U+1DC0–U+1DFF, U+20D0–U+20FF, U+FE20–U+FE2F).
char32_t foldedAccent(char32_t code);

// The letters of a text: upper-cased, folded when foldAccents, non-letters dropped.
std::u32string lettersOf(std::string_view text, bool foldAccents);
