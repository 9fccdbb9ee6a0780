#pragma once

#include "answerrequest.h"

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace ListView {

class PhrasesTab;

// The Words panel: a window of its own beside the main window, opened by the find strip's
// Words button, with three views of a word's answers in a word list.
//
//   WordsPanel panel(mainWindow);  panel.setWholeWordsList(list);
//   panel.showFor(u"DORMITORY");   // counts off the interface thread, then shows
//
// Pieces: the options (the word list, chosen among those installed in /usr/share/dict or
// any other file, and remembered once a count has read it; minimum word length; most words
// in a phrase; words a phrase must contain and words to leave out; blanks 0 to mostBlanks; fold
// accents), the tabs "Whole words" (the strip's list of the lines that are words, filled
// by the strip, plus words that need blanks), "Words within" (longest first, each with its
// letters left over) and "Phrases" (PhrasesTab), each with its exact count, and one
// counting job at a time on a thread of its own (answersFor) with a progress bar and
// Cancel shown when it takes longer than a moment. A change of option starts the count
// again, from the list as the last count read it unless the word, the list, the blanks or
// the folding changed (a list chosen again is read again); closing the panel or destroying
// it cancels the count and waits for its thread (the engine polls the cancel flag every
// block, and a list that keeps its reader waiting, a FIFO nobody writes, is waited on in
// slices that look at it, so that is prompt). Nothing opens or reads the list on the
// interface thread. The Phrases view's keys (Ctrl+G, Ctrl+F, F3, Shift+F3, Ctrl+S) are the
// panel's: from any control they bring that view forward.
class WordsPanel : public QWidget {
    Q_OBJECT

public:
    explicit WordsPanel(QWidget *owner);
    ~WordsPanel() override;

    // The strip's list of whole words, shown in the first tab; the panel owns it then.
    void setWholeWordsList(QListWidget *list);
    // Shows the panel for a word (as the search has it), counting its answers anew when
    // the word changed.
    void showFor(const QString &word);

    // The word list: the remembered one, unless set. Setting it (not remembering it)
    // starts a count when the panel is open.
    QString wordListPath() const { return m_wordListPath; }
    void setWordListPath(const QString &path);
    // Where the installed lists are looked for; /usr/share/dict unless set (tests).
    void setDictionaryFolder(const QString &folder);
    // Whether a missing list calls for installing one: no list is installed, or the
    // list is the default one.
    bool wantsInstallHint(const QString &path) const;

    // Shows what the whole words came to: a count, or why there are none.
    void setWholeWordsNote(const QString &note);

    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *wordListBox() const { return m_lists; }
    QSpinBox *minLengthBox() const { return m_minLength; }
    QSpinBox *maxWordsBox() const { return m_maxWords; }
    QLineEdit *containField() const { return m_contain; }
    QLineEdit *excludeField() const { return m_exclude; }
    QSpinBox *blanksBox() const { return m_blanks; }
    QCheckBox *foldBox() const { return m_fold; }
    QLabel *wholeCount() const { return m_wholeNote; }
    // Whole words with no line: those needing blanks, and those the folding of accents finds.
    QListWidget *wholeBeyondLines() const { return m_blankWords; }
    QLabel *withinCount() const { return m_withinCount; }
    QListWidget *withinList() const { return m_within; }
    PhrasesTab *phrases() const { return m_phrases; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *statusLabel() const { return m_status; }
    bool isCounting() const { return m_job.joinable(); }

    // Asks for a word list file when "Other file…" is chosen; empty to give up.
    std::function<QString()> AskWordList;

    // The settings' key of the remembered word list.
    static QString wordListKey();

public slots:
    // Counts the answers again with the options as they are.
    void recount();
    void cancelCount();

signals:
    // A count has read the list (or failed to, or was cancelled): the strip lists the
    // whole words among the lines from results.wordLines. Emitted before the panel shows
    // its counts, whose status names what the strip noted (setWholeWordsNote).
    void wholeWordsFound(const AnswerResults &results);
    // A count has ended, done, failed or cancelled (for waiting in tests).
    void countEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The constructor's parts: the options with their labels, the count's progress line,
    // the three tabs of answers, the options' signals (a change counts again soon), and
    // the panel's keys.
    QLayout *optionsLayout();
    QLayout *progressLayout();
    QWidget *answerTabs();
    void connectOptions();
    void connectKeys();
    void addPhrasesKey(const QList<QKeySequence> &keys, void (PhrasesTab::*tool)());
    void fillWordLists();
    void chooseWordList(int index);
    void showAnswers(int generation, AnswerResults answers);
    void stopJob();
    AnswerRequest request() const;
    void showProgress();

    QString m_word;
    QString m_wordListPath;
    QString m_toRemember;                         // a list chosen, remembered once a count has read it
    std::shared_ptr<const ListReading> m_reading; // the last count's, counted from again while it serves
    QString m_folder;
    QComboBox *m_lists;
    QSpinBox *m_minLength;
    QSpinBox *m_maxWords;
    QLineEdit *m_contain;
    QLineEdit *m_exclude;
    QSpinBox *m_blanks;
    QCheckBox *m_fold;
    QLabel *m_status;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QTabWidget *m_tabs;
    QWidget *m_wholePage;
    QLabel *m_wholeNote;
    QListWidget *m_wholeList = nullptr;
    QListWidget *m_blankWords;
    QLabel *m_withinCount;
    QListWidget *m_within;
    PhrasesTab *m_phrases;
    QTimer m_restart; // options settle before a count starts
    QTimer m_ticks;   // the progress shown while counting
    int m_ticksSeen = 0;
    int m_generation = 0;
    bool m_counted = false; // the answers shown are complete for the options shown
    std::thread m_job;
    std::atomic<bool> m_jobCancel{false};
    std::atomic<int> m_jobProgress{0};
};

} // namespace ListView
