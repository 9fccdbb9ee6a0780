#pragma once

#include "resultbar.h"
#include "wordmatch.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

struct AnswerResults;
class ArrangementList;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace ListView {

class ListFinder;
class WordsPanel;

// The strip that finds lines of a search's list by a pattern ('?' one character, '*' any
// run, others themselves; upper-cased as the word): Enter or Next selects the next whole
// matching line from the caret, Shift+Enter or Previous the one before, wrapping at the
// ends with a note; the note under the field says "match i of N", or "no match" and why,
// counted exactly by arithmetic (ListFinder) over the lines the view has. Words opens the
// Words panel (WordsPanel, made when first asked for: until then nothing of it exists),
// whose first view lists the lines that are words of the word list, each with its line,
// in line order (found by the panel's count, on its thread, in the same reading of the
// list as its other answers); choosing one selects its line and closes the panel. Lines are counted as the list counts
// them (one an arrangement, ResultView::listLineCount). A new list renews the note and drops the words. Esc closes the
// strip and leaves the match selected.
class FindBar : public ResultBar {
    Q_OBJECT

public:
    explicit FindBar(ResultView *view);
    // Deletes the panel: parented to the main window so that it stays above it, it goes
    // with the strip that made it.
    ~FindBar() override;

    QLineEdit *field() const { return m_field; }
    QPushButton *wordsButton() const { return m_words; }
    QListWidget *wordsList() const;
    QString note() const;

    // The word list Words reads: the one the panel remembers (defaultWordListPath at
    // first) unless set here.
    void setWordListPath(const QString &path);
    // The Words panel, once Words has opened it; null before.
    WordsPanel *wordsPanel() const;

public slots:
    void findNext();
    void findPrevious();
    void showWords();

protected:
    QWidget *focusTarget() override;
    void enter(bool backwards) override;

private:
    const ArrangementList *list() const;
    void find(bool backwards);
    void showCount();
    void showNote(const QString &note);
    void chooseWord(int row);
    void renewForNewList();
    void takeWholeWords(const AnswerResults &answers);
    void listWholeWords();
    QString wordListPath() const;

    // The whole words of the panel's last count for the list shown, or why there are none:
    // the list could not be read (listError, an errno; ENOENT for a list that is not there).
    struct WholeWords {
        std::vector<WordLine> words;
        bool unread = false;
        int listError = 0;
    };

    QLineEdit *m_field;
    QToolButton *m_previous;
    QToolButton *m_next;
    QPushButton *m_words;
    QLabel *m_note;
    QPointer<QListWidget> m_wordsList; // lives in the panel once that is made
    QString m_wordListPath;            // set by setWordListPath, else empty
    QPointer<WordsPanel> m_panel;
    std::optional<WholeWords> m_wholeWords;
    bool m_focusWholeWords = false; // Words was pressed: the words take the focus when listed
};

} // namespace ListView
