/*
 * Finds the words that can be spelled from a set of letters plus some blanks, and marks the blanks
 * in a word's spelling. wordsWithin counts the letters held, then for each word takes its letters
 * in order while the counts allow, recording the other positions as blanks; markedSpelling maps
 * those letter positions back onto the spelling's code points.
 */
#include "wordswithin.h"

#include "letters.h"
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
        for (std::size_t at = 0; at < word.letters.size(); ++at) {
            const auto held = holds.find(word.letters[at]);
            // With held letters A, E, T, a word T, E, E makes its second E a blank at place 2,
            // since only one E is held.
            int &taken = used[word.letters[at]];
            if (held != holds.end() && taken < held->second)
                ++taken;
            else
                within.blankPlaces.push_back(int(at));
        }
        const int blanksUsed = int(within.blankPlaces.size());
        if (blanksUsed > options.blanks)
            continue;
        // wholeOnly keeps only words that use every blank and every held letter: the non-blank
        // letters must number exactly as many as the letters held.
        if (options.wholeOnly
            && (blanksUsed != options.blanks || word.letters.size() - std::size_t(blanksUsed) != wordLetters.size()))
            continue;
        // Each held letter the word did not use goes to lettersLeft, then one '?' for each unused
        // blank.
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
    // Longest words come first, then the order is by letters and spelling, so it does not depend
    // on the order of the list.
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
    const std::u16string units = utf16FromUtf8(word.spelling);
    std::u16string marked;
    std::u32string letters;
    std::size_t blank = 0;
    for (std::size_t at = 0; at < units.size(); ++at) {
        const std::size_t start = at;
        char32_t code = units[at];
        if (code >= 0xD800 && code <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00
            && units[at + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[at + 1] - 0xDC00);
            ++at;
        }
        const std::size_t before = letters.size();
        appendLettersOf(code, foldAccents, letters);
        bool isBlank = false;
        // blankPlaces ascend, as wordsWithin pushes them. A code point is bracketed when any blank
        // index falls among the letters it just added, [before, letters.size()). A code point that
        // adds no letters takes no blank.
        while (blank < word.blankPlaces.size() && std::size_t(word.blankPlaces[blank]) < letters.size()) {
            isBlank = isBlank || std::size_t(word.blankPlaces[blank]) >= before;
            ++blank;
        }
        if (isBlank)
            marked.push_back(u'[');
        marked.append(units, start, at + 1 - start);
        if (isBlank)
            marked.push_back(u']');
    }
    return utf8FromUtf16(marked);
}
