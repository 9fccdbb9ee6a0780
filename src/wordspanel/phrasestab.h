#pragma once

#include "backgroundjob.h"
#include "phraselist.h"
#include "phraseview.h"

#include <QWidget>
#include <atomic>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ListView {

class PhraseModel;
class SaveFlow;

// The Words panel's Phrases view: the exact count ("31220 phrases"), the phrases computed
// as they are scrolled (PhraseModel; the view holds a window of a million of them, moved
// on as the current row or the scroll bar reaches its edge, so any count costs the same),
// and the tools the arrangements have: the Go to field (Ctrl+G, focusGoTo) goes to
// phrase k counted from 1; the Find field (Ctrl+F, focusFind) finds phrases by a pattern
// ('?' one character, '*' any run, blanks between words as they stand) with Enter or F3
// for the next, Shift+Enter or Shift+F3 for the one before, wrapping at the ends; Ctrl+C
// copies the selected phrases; Save writes the whole list to a file (SaveFlow, as the
// list view saves its lists), never half-written. Ctrl+G, Ctrl+F, F3, Shift+F3 and Ctrl+S are the panel's keys, so
// that they work wherever its focus is. A find runs on a thread of its own (a BackgroundJob),
// a span of phrases at a time, with Cancel and, past a moment, the share looked through; the note under
// the list says what happened and is announced to screen readers.
class PhrasesTab : public QWidget {
    Q_OBJECT

public:
    explicit PhrasesTab(QWidget *parent = nullptr);
    ~PhrasesTab() override;

    void setList(PhraseList list);
    const PhraseList &list() const;
    // What the count says while the list is being counted, or why there is none.
    void setCountText(const QString &text);

    QLabel *countLabel() const { return m_count; }
    QLineEdit *goToField() const { return m_goTo; }
    QLineEdit *findField() const { return m_find; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelFindButton() const { return m_cancelFind; }
    PhraseView *view() const { return m_view; }
    PhraseModel *model() const { return m_model; }
    QString note() const;
    // The current phrase (0-based), -1 for none.
    std::int64_t currentPhrase() const;
    // Makes phrase k (0-based, below the count) current and the only one selected, in
    // sight: a Shift selection goes on from it.
    void selectPhrase(std::uint64_t k);
    bool isFinding() const { return m_finding.isRunning(); }

    // Asks for the file to save to; empty to give up. A file dialog unless replaced.
    std::function<QString(const QString &suggested)> AskPath;

public slots:
    // The focus in the Go to or the Find field, its text selected.
    void focusGoTo();
    void focusFind();
    // Goes to the phrase numbered in the Go to field, or says why it cannot.
    void goToTyped();
    // The next or the previous phrase the Find field's pattern matches; with no pattern
    // yet, the focus goes to the Find field to type one.
    void findNext();
    void findPrevious();
    void cancelFind();
    void copySelection();
    void saveAs();

signals:
    // A find has ended (found, not found or cancelled); for tests and the end of a wait.
    void findEnded();

private:
    // The constructor's parts: the controls' names, texts and help; the list view; the
    // layout and tab order; the keys; the controls' signals.
    void describeControls();
    void setUpView();
    void layOutControls();
    void connectKeys();
    void connectControls();

    // A find on its job, its progress and what it found.
    void find(bool backwards);
    void showFound(std::optional<ExactCount> found, bool wrapped, bool cancelled, bool backwards);
    void showFindProgress();
    void moveWindowNear(int row);
    void showNote(const QString &text);

    PhraseModel *m_model;
    QLabel *m_count;
    QLineEdit *m_goTo;
    QLineEdit *m_find;
    QToolButton *m_previous;
    QToolButton *m_next;
    QPushButton *m_cancelFind;
    PhraseView *m_view;
    QLabel *m_note;
    QPushButton *m_copy;
    QPushButton *m_save;
    SaveFlow *m_saving;
    bool m_movingWindow = false;
    std::atomic<std::uint64_t> m_findExamined{0}; // phrases the find has looked through
    BackgroundJob m_finding;                      // the find, after what it reads
};

} // namespace ListView
