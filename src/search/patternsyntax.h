#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a typed find pattern reads, for every pattern of the program: the lines of a word's
// list (LinePattern) and free text such as phrases (PhrasePattern, src/answers). '?'
// stands for any one character (a code point: a surrogate pair is one, textcoding.h), '*'
// for any run of characters, a backslash before '?', '*' or a backslash for that
// character itself; every other character, a lone backslash included, for itself.
//
//     patternTokens(U"A\\?*")   // Literal 'A', Literal '?', Star
//
// Pure; O(pattern length).

struct PatternToken {
    enum Kind { Literal, Any, Star } kind;
    char32_t code; // the character itself, for a Literal
};

std::vector<PatternToken> patternTokens(std::u32string_view pattern);

// The pattern that matches `text` itself: each '?', '*' and backslash escaped.
std::u16string escapedPattern(std::u16string_view text);
