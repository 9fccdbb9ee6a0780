/*
 * Finds the list words that can be spelled from a word's letters with at most a given number of
 * blanks, and marks a found word's blank letters in its spelling. wordsWithin counts the word's
 * letters once, then matches each list word against those counts. markedSpelling maps the blank
 * places, which index letters, back onto the UTF-8 spelling.
 */
#include "wordswithin.h"

#include "letters.h"
#include "normalform.h"
#include "textcoding.h"

#include <algorithm>
#include <map>

std::vector<WordWithin> wordsWithin(std::u32string_view wordLetters, const std::vector<LetterWord> &words,
                                    const WithinOptions &options)
{
    std::map<char32_t, int> holds;
    for (const char32_t letter : wordLetters)
        ++holds[letter];
    std::vector<WordWithin> found;
    std::map<char32_t, int> used;
    for (const LetterWord &word : words) {
        if (int(word.letters.size()) < options.minLength)
            continue;
        used.clear();
        WordWithin within{word.spelling, word.letters, {}, {}};
        // Matching is greedy from the left: with the letters "TA", "TEA" takes T, finds no E and
        // records place 1 as a blank, then takes A.
        for (std::size_t at = 0; at < word.letters.size(); ++at) {
            const auto held = holds.find(word.letters[at]);
            int &taken = used[word.letters[at]];
            if (held != holds.end() && taken < held->second)
                ++taken;
            else
                within.blankPlaces.push_back(int(at));
        }
        const int blanksUsed = int(within.blankPlaces.size());
        if (blanksUsed > options.blanks)
            continue;
        // wholeOnly asks for exactly the allowed number of blanks and for the non-blank letters to
        // match the word's letter count. Since no letter is taken past its count, that means every
        // letter is used.
        if (options.wholeOnly
            && (blanksUsed != options.blanks || word.letters.size() - std::size_t(blanksUsed) != wordLetters.size()))
            continue;
        // Walks the word's letters in order, spending the counts taken. For DORMITORY and "ROOM"
        // this leaves D, I, T, R and Y, so lettersLeft is "DITRY".
        for (const char32_t letter : wordLetters) {
            const auto taken = used.find(letter);
            if (taken != used.end() && taken->second > 0)
                --taken->second;
            else
                within.lettersLeft.push_back(letter);
        }
        within.lettersLeft.append(std::size_t(options.blanks - blanksUsed), U'?');
        found.push_back(std::move(within));
    }
    std::sort(found.begin(), found.end(), [](const WordWithin &a, const WordWithin &b) {
        if (a.letters.size() != b.letters.size())
            return a.letters.size() > b.letters.size();
        if (a.letters != b.letters)
            return a.letters < b.letters;
        return a.spelling < b.spelling;
    });
    return found;
}

std::string markedSpelling(const WordWithin &word, bool foldAccents)
{
    if (word.blankPlaces.empty())
        return word.spelling;
    // Stretch by stretch of the spelling (a character and the marks that compose with
    // it), whose letters are the spelling's letters in turn.
    const std::string_view spelling = word.spelling;
    std::string marked;
    std::size_t letters = 0;
    std::size_t blank = 0;
    for (std::size_t at = 0; at < spelling.size();) {
        std::size_t end = at;
        nextUtf8Character(spelling, end);
        // Extends the stretch over the following characters that do not begin one, such as
        // combining marks.
        for (std::size_t next = end; next < spelling.size() && !beginsStretch(nextUtf8Character(spelling, next));)
            end = next;
        const std::string_view stretch = spelling.substr(at, end - at);
        letters += lettersOf(stretch, foldAccents).size();
        bool isBlank = false;
        // letters counts the letters up to the end of this stretch, so every blank place below it
        // that is not yet passed falls in this stretch. For "tea" with blank place 1, the stretch
        // "e" brings the count to 2 and is bracketed.
        while (blank < word.blankPlaces.size() && std::size_t(word.blankPlaces[blank]) < letters) {
            isBlank = true;
            ++blank;
        }
        if (isBlank)
            marked += '[';
        marked += stretch;
        if (isBlank)
            marked += ']';
        at = end;
    }
    return marked;
}
