#pragma once

#include <string>
#include <string_view>

// Case and letters of a list's spelling (UTF-8) as the phrase score reads them: lower and upper
// case, a capitalised form, and the letters alone.
//
//     lowerSpelling("Bogotá's")     // "bogotá's"
//     spellingLetters("o'clock")    // "OCLOCK"
//     spellingLetterCount("ß")      // 2: ß is SS
//
// ASCII and Latin-1 letters change case (ß upper-cases to SS, ÿ to Ÿ); any other code point
// past U+00FF counts as a letter and keeps its case, which is all the English lists the score
// reads hold. A byte that is not well-formed UTF-8 is no letter and is kept as it is.
// Pure; O(length).
std::string lowerSpelling(std::string_view spelling);
std::string upperSpelling(std::string_view spelling);
std::string capitalizedSpelling(std::string_view spelling); // first letter upper, the rest lower
std::string spellingLetters(std::string_view spelling);     // upper case, letters only
int spellingLetterCount(std::string_view spelling);
// Whether a spelling is a word's usual form: "I" and its contractions (I'm, I'll, I'd, I've)
// with the capital, every other word in lower case ("is", not "I's"). Of a word the list spells both ways, the usual
// form is the one written.
bool isUsualForm(std::string_view spelling);
