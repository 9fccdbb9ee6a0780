#pragma once

#include "answerrequest.h"
#include "backgroundjob.h"
#include "wholewords.h"

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace ListView {

class FindBar;
class PhrasesTab;

// The Words panel: a window of its own beside the main window, which its owner opens when
// the find strip's Words asks for it, with three views of a word's answers in a word list.
//
//   auto *panel = new WordsPanel(mainWindow);  panel->serve(strip);
//   panel->showFor(QStringLiteral("DORMITORY"), 362880);  // counts off the interface thread, then shows
//
// Pieces: the options (the word list, chosen among those installed in /usr/share/dict or
// any other file, and remembered once a count has read it; minimum word length; most words
// in a phrase; words a phrase must contain and words to leave out; blanks 0 to mostBlanks; fold
// accents), the tabs "Whole words" (the lines of the word that are words of the list, each
// with its line, those past the lines found marked as not reached, WholeWords; plus words
// that need blanks), "Words within" (longest first, each with its
// letters left over) and "Phrases" (PhrasesTab), each with its exact count, and one
// counting job at a time on a thread of its own (answersFor, run by a BackgroundJob) with a progress bar and
// Cancel shown when it takes longer than a moment. A change of option starts the count
// again, from the list as the last count read it unless the word, the list, the blanks or
// the folding changed (a list chosen again is read again); closing the panel or destroying
// it cancels the count and waits for its thread (the engine polls the cancel flag every
// block, and a list that keeps its reader waiting, a FIFO nobody writes, is waited on in
// slices that look at it, so that is prompt). Nothing opens or reads the list on the
// interface thread. A whole word chosen closes the panel and goes to the strip that the
// panel serves (serve), which selects its line; so does what the whole words came to.
// The Phrases view's keys (Ctrl+G, Ctrl+F, F3, Shift+F3, Ctrl+S) are the
// panel's: from any control they bring that view forward.
class WordsPanel : public QWidget {
    Q_OBJECT

public:
    explicit WordsPanel(QWidget *owner);
    ~WordsPanel() override;

    // Shows the panel for a word (as the search has it, `linesFound` of its lines found so
    // far) on its first view, counting its answers anew when the word, the list or the
    // options changed since the last count (a count the panel's closing cancelled too).
    void showFor(const QString &word, qsizetype linesFound);
    // Joins the panel to the find strip that asks for it: a whole word chosen selects its
    // line there, what the whole words came to is said there too, and a new list there
    // drops them (dropWholeWords).
    void serve(FindBar *strip);

    // The word list: the remembered one, unless set. Setting it (not remembering it)
    // starts a count when the panel is open.
    QString wordListPath() const { return m_wordListPath; }
    void setWordListPath(const QString &path);
    // Where the installed lists are looked for; /usr/share/dict unless set (tests).
    void setDictionaryFolder(const QString &folder);
    // Whether a missing list calls for installing one: no list is installed, or the
    // list is the default one.
    bool wantsInstallHint(const QString &path) const;

    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *wordListBox() const { return m_lists; }
    QSpinBox *minLengthBox() const { return m_minLength; }
    QSpinBox *maxWordsBox() const { return m_maxWords; }
    QLineEdit *containField() const { return m_contain; }
    QLineEdit *excludeField() const { return m_exclude; }
    QSpinBox *blanksBox() const { return m_blanks; }
    QCheckBox *foldBox() const { return m_fold; }
    QLabel *wholeCount() const { return m_wholeNote; }
    // The lines that are words, each with its line; Enter or a click chooses one.
    QListWidget *wholeWordsList() const { return m_wholeList; }
    // Whole words with no line: those needing blanks, and those the folding of accents finds.
    QListWidget *wholeBeyondLines() const { return m_blankWords; }
    QLabel *withinCount() const { return m_withinCount; }
    QListWidget *withinList() const { return m_within; }
    PhrasesTab *phrases() const { return m_phrases; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *statusLabel() const { return m_status; }
    bool isCounting() const { return m_job.isRunning(); }

    // Asks for a word list file when "Other file…" is chosen; empty to give up.
    std::function<QString()> AskWordList;

    // The settings' key of the remembered word list.
    static QString wordListKey();

public slots:
    // Counts the answers again with the options as they are.
    void recount();
    void cancelCount();
    // The lines the whole words were listed for are gone: so are the words, and an open
    // panel closes.
    void dropWholeWords();

signals:
    // A whole word was chosen: its item's text ("tea – line 5") and its line,
    // 0-based, or -1 for a line the search has not reached. The panel has closed.
    void wholeWordChosen(const QString &item, qint64 line);
    // What the whole words came to: a count, or why there are none.
    void wholeWordsNoted(const QString &note);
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
    void showAnswers(AnswerResults answers, WholeWords whole);
    void showWholeWords(WholeWords whole);
    void chooseWholeWord(QListWidgetItem *item);
    AnswerRequest request() const;
    void showProgress();

    QString m_word;
    qsizetype m_linesFound = 0; // of the word's list, when the panel was last asked for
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
    QListWidget *m_wholeList;
    WholeWords m_whole; // the last count's, listed again for other lines found
    QListWidget *m_blankWords;
    QLabel *m_withinCount;
    QListWidget *m_within;
    PhrasesTab *m_phrases;
    QTimer m_restart;                  // options settle before a count starts
    bool m_counted = false;            // the answers shown are complete for the options shown
    bool m_focusWholeWords = false;    // the panel was asked for: the whole words take the focus when listed
    std::atomic<int> m_jobProgress{0}; // thousandths of the count done
    BackgroundJob m_job;               // the count, after what it reads
};

} // namespace ListView
