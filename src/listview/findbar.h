#pragma once

#include "resultbar.h"

class ArrangementList;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ListView {

class ListFinder;

// The strip that finds lines of a search's list by a pattern ('?' one character, '*' any
// run, others themselves; upper-cased as the word): Enter or Next selects the next whole
// matching line from the caret, Shift+Enter or Previous the one before, wrapping at the
// ends with a note; the note under the field says "match i of N", or "no match" and why,
// counted exactly by arithmetic (ListFinder) over the lines the view has. Words asks for
// the Words panel (wordsRequested, with the list's word and the lines found so far);
// whoever owns the panel shows there the lines that are words of the word list, says
// here what they came to (showNote) and, for a word chosen, has chooseWord select its
// line. Lines are counted as the list counts them (one an arrangement,
// ResultView::listLineCount). A new list renews the note and says so (listReplaced), so
// that the words of the old one go. Esc closes the strip and leaves the match selected.
class FindBar : public ResultBar {
    Q_OBJECT

public:
    explicit FindBar(ResultView *view);

    QLineEdit *field() const { return m_field; }
    QPushButton *wordsButton() const { return m_words; }
    QString note() const;

public slots:
    void findNext();
    void findPrevious();
    // Asks for the words among the lines, or says that finding needs a search's list.
    void showWords();
    // Shows a note under the field (what the words came to), announced to screen readers.
    void showNote(const QString &note);
    // A word among the lines was chosen: `item` as listed ("tea – line 5"), `line`
    // 0-based, or -1 for a line the search has not reached. Selects the line (or says it is
    // not reached) and gives the focus back to the field, in the strip's window.
    void chooseWord(const QString &item, qint64 line);

signals:
    // Words was pressed over a search's list: its word, and the lines of it found so far.
    void wordsRequested(const QString &word, qsizetype linesFound);
    // The view shows another list: what was said of the old one's words no longer holds.
    void listReplaced();

protected:
    QWidget *focusTarget() override;
    void enter(bool backwards) override;

private:
    const ArrangementList *list() const;
    void find(bool backwards);
    void showCount();
    void renewForNewList();

    QLineEdit *m_field;
    QToolButton *m_previous;
    QToolButton *m_next;
    QPushButton *m_words;
    QLabel *m_note;
};

} // namespace ListView
