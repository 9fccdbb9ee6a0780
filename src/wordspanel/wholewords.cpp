/*
 * Builds the Whole words page's contents from a count's answers. wholeWordsOf takes fresh answers,
 * and wholeWordsAgain rebuilds from a WholeWords made earlier. Both route to one of two helpers:
 * listedWords turns each WordLine into a display item and a summary note measured against the
 * number of lines found, and unreadList turns the read error into a note. Only the unread route
 * looks at the file system, through wantsInstallHint, which checks the dictionary folder for
 * installed lists.
 */
#include "wholewords.h"

#include "listfinder.h"
#include "wordlistdefaults.h"
#include "wordlists.h"

#include <QCoreApplication>
#include <cerrno>

namespace ListView {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("ListView::WholeWords", text); }

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A list that could not be read, said as the list is now: the hint to install one only
// where none is installed.
WholeWords unreadList(int listError, const WordListPlace &list)
{
    WholeWords whole;
    whole.unread = true;
    whole.listError = listError;
    // Any error but ENOENT gets the plain "cannot read" note; only a missing file can carry the
    // install hint, and only when wantsInstallHint asks for it.
    whole.note = listError != ENOENT      ? tr("Cannot read the word list %1").arg(list.path)
                 : wantsInstallHint(list) ? tr("No word list at %1: %2").arg(list.path, fromUtf8(wordListInstallHint))
                                          : tr("No word list at %1").arg(list.path);
    return whole;
}

WholeWords listedWords(std::vector<WordLine> words, qsizetype linesFound, const QString &wordListPath)
{
    WholeWords whole;
    whole.words = std::move(words);
    if (whole.words.empty()) {
        whole.note = tr("No line is a word of %1").arg(wordListPath);
        return whole;
    }
    const auto found = ExactCount(linesFound);
    std::size_t reached = 0;
    whole.items.reserve(whole.words.size());
    for (const WordLine &word : whole.words) {
        const QString spelling = QString::fromStdString(word.word);
        // Shown 1-based, while the item's stored line stays 0-based.
        const QString line = countText(word.line + 1);
        const bool isReached = word.line < found;
        reached += isReached;
        whole.items.push_back({isReached ? tr("%1 \u2013 line %2").arg(spelling, line)
                                         : tr("%1 \u2013 line %2, not reached").arg(spelling, line),
                               isReached ? word.line.convert_to<qint64>() : -1});
    }
    // A single word gets its own wording, telling whether it fell inside or past the lines found;
    // two or more give the total and how many were reached, e.g. "3 words, 2 of them in the lines
    // found".
    if (whole.words.size() == 1)
        whole.note = reached == 1 ? tr("1 word, in the lines found") : tr("1 word, past the lines found");
    else
        whole.note = tr("%1 words, %2 of them in the lines found").arg(whole.words.size()).arg(reached);
    return whole;
}

} // namespace

bool wantsInstallHint(const WordListPlace &list)
{
    // True for the default path even when other lists are installed; for any other path, only when
    // the folder holds no list at all.
    return list.path == fromUtf8(defaultWordListPath)
           || wordListsIn(std::filesystem::path(list.dictionaryFolder.toStdU16String())).empty();
}

WholeWords wholeWordsOf(const AnswerResults &answers, qsizetype linesFound, const WordListPlace &list)
{
    return answers.problem.empty() ? listedWords(answers.wordLines, linesFound, list.path)
                                   : unreadList(answers.listError, list);
}

WholeWords wholeWordsAgain(const WholeWords &whole, qsizetype linesFound, const WordListPlace &list)
{
    // An unread list is rebuilt from its stored error, so the hint follows the folder as it is
    // now; readable words are only relisted against the new line count.
    return whole.unread ? unreadList(whole.listError, list) : listedWords(whole.words, linesFound, list.path);
}

} // namespace ListView
