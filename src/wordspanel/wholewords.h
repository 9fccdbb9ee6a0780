#pragma once

#include "answerrequest.h"

#include <QString>
#include <vector>

namespace ListView {

// The Words panel's first page as it lists it: the lines of a search's list that are words
// of the word list, each with its line number (those at or past the lines found so far
// marked as not reached), and the note that says what they came to, or why there are none.
//
//   WholeWords whole = wholeWordsOf(answers, 6, {wordListPath, dictionaryFolder});
//   whole.items[0].text   // "tea – line 5"
//   whole.note            // "2 words, 2 of them in the lines found"
//
// Pure but for a list that cannot be read: then the dictionary folder is looked at, to say
// whether to install a list (wantsInstallHint). Runs on any thread. O(words), the
// dictionary folder's entries for the hint.
struct WholeWords {
    struct Item {
        QString text;
        qint64 line = -1; // 0-based; -1: a line the search has not reached
    };
    bool unread = false; // the list could not be read: no words, the note says why
    int listError = 0;   // then the system's error number (ENOENT: there is no list)
    std::vector<WordLine> words;
    std::vector<Item> items;
    QString note;
};

// Where the words come from: the word list, and the folder of the lists installed.
struct WordListPlace {
    QString path;
    QString dictionaryFolder;
};

// The whole words of a count's answers (not cancelled), with `linesFound` lines found.
WholeWords wholeWordsOf(const AnswerResults &answers, qsizetype linesFound, const WordListPlace &list);
// The same words said again: listed for another number of lines found, or, for a list
// that could not be read, with the hint to install one as the lists installed now call for.
WholeWords wholeWordsAgain(const WholeWords &whole, qsizetype linesFound, const WordListPlace &list);

// Whether a missing list calls for installing one: no list is installed in the folder, or
// the list is the default one.
bool wantsInstallHint(const WordListPlace &list);

} // namespace ListView
