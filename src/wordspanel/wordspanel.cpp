/*
 * The Words panel's widget code: the constructor builds the options, a progress line and three
 * answer tabs, then wires option changes to a debounced recount. recount snapshots the options
 * into an AnswerRequest and hands the work to m_job, whose result closure calls showAnswers.
 * showAnswers fills all three tabs, saves the chosen list once it has been read, and passes the
 * whole words through showWholeWords. The state shared between calls is m_counted, m_whole and
 * m_reading; they decide whether showFor counts again, relists the last words, or counts from the
 * last reading.
 */
#include "wordspanel.h"

#include "findbar.h"
#include "phrasestab.h"
#include "resultbar.h"
#include "wordlistdefaults.h"
#include "wordlists.h"
#include "wrappedlabel.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ListView {

namespace {

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Every read and write of the remembered word list goes through this one organisation and
// application pair, so the key in wordListKey is always found in the same store.
QSettings settings() { return QSettings(QStringLiteral("Lettrune"), QStringLiteral("lettrune")); }

// The panel as screen readers meet it: a window of its own, named as its title names it
// ("Words in DORMITORY"), rather than a filler of the main window's.
QAccessibleInterface *wordsPanelFactory(const QString &, QObject *object)
{
    // Only WordsPanel objects get the Window role; returning nullptr leaves every other object to
    // Qt's usual factories.
    if (auto *panel = qobject_cast<WordsPanel *>(object))
        return new QAccessibleWidget(panel, QAccessible::Window);
    return nullptr;
}

QString wordsText(qsizetype count)
{
    // One word gets the singular form; zero and all other counts use "%1 words".
    return count == 1 ? WordsPanel::tr("1 word") : WordsPanel::tr("%1 words").arg(count);
}

} // namespace

QString WordsPanel::wordListKey() { return QStringLiteral("words/wordList"); }

WordsPanel::WordsPanel(QWidget *owner)
    : QWidget(owner, Qt::Window), m_folder(QStringLiteral("/usr/share/dict")), m_lists(new QComboBox(this)),
      m_minLength(new QSpinBox(this)), m_maxWords(new QSpinBox(this)), m_contain(new QLineEdit(this)),
      m_exclude(new QLineEdit(this)), m_blanks(new QSpinBox(this)), m_fold(new QCheckBox(tr("Fold &accents"), this)),
      m_status(new WrappedLabel(this)), m_bar(new QProgressBar(this)), m_cancel(new QPushButton(tr("Cancel"), this)),
      m_tabs(new QTabWidget(this)), m_wholePage(new QWidget(this)), m_wholeNote(new WrappedLabel(this)),
      m_wholeList(new QListWidget(this)), m_blankWords(new QListWidget(this)), m_withinCount(new WrappedLabel(this)),
      m_within(new QListWidget(this)), m_phrases(new PhrasesTab(this))
{
    // The function-local static makes the factory install happen once per process, however many
    // panels are built.
    static const bool accessible = [] {
        QAccessible::installFactory(wordsPanelFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("wordsPanel"));
    setWindowTitle(tr("Words"));
    setAccessibleName(tr("Words"));
    const QString remembered = settings().value(wordListKey()).toString();
    // An empty or absent setting falls back to the default list path.
    m_wordListPath = !remembered.isEmpty() ? remembered : fromUtf8(std::string(defaultWordListPath));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(optionsLayout());
    layout->addLayout(progressLayout());
    layout->addWidget(answerTabs(), 1);
    resize(560, 620);
    connectOptions();
    connectKeys();
    fillWordLists();
    connect(m_lists, &QComboBox::activated, this, &WordsPanel::chooseWordList);
}

QLayout *WordsPanel::optionsLayout()
{
    m_lists->setObjectName(QStringLiteral("wordListBox"));
    m_lists->setAccessibleName(tr("Word list"));
    // A list named by a long path does not widen the panel: the box shows what fits.
    m_lists->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With 24 characters as its minimum width, a long path is cut off in the box rather than
    // widening the window.
    m_lists->setMinimumContentsLength(24);
    m_minLength->setRange(1, 99);
    m_minLength->setAccessibleName(tr("Minimum word length"));
    // Zero is shown as "any", which is how an unlimited number of words in a phrase is offered.
    m_maxWords->setRange(0, 99);
    m_maxWords->setSpecialValueText(tr("any"));
    m_maxWords->setAccessibleName(tr("Most words in a phrase"));
    m_contain->setObjectName(QStringLiteral("containField"));
    m_contain->setAccessibleName(tr("Words to contain"));
    m_contain->setToolTip(tr("Words every phrase holds, separated by blanks"));
    m_exclude->setObjectName(QStringLiteral("excludeField"));
    m_exclude->setAccessibleName(tr("Words to leave out"));
    m_exclude->setToolTip(tr("Words no phrase holds, separated by blanks"));
    m_blanks->setRange(0, mostBlanks);
    m_blanks->setAccessibleName(tr("Blanks"));
    m_blanks->setToolTip(tr("Tiles that stand for any letter, for whole words and words within"));
    m_fold->setAccessibleName(tr("Fold accents"));

    auto *options = new QFormLayout;
    const auto addRow = [&](const QString &label, QWidget *field) {
        auto *text = new QLabel(label, this);
        text->setBuddy(field);
        options->addRow(text, field);
    };
    addRow(tr("Word &list:"), m_lists);
    addRow(tr("Minimum le&ngth:"), m_minLength);
    addRow(tr("Most wor&ds:"), m_maxWords);
    addRow(tr("&Contain:"), m_contain);
    addRow(tr("Leave &out:"), m_exclude);
    addRow(tr("&Blanks:"), m_blanks);
    options->addRow(QString(), m_fold);
    return options;
}

QLayout *WordsPanel::progressLayout()
{
    m_status->setObjectName(QStringLiteral("countStatus"));
    // The range is 0 to 1000 to match m_jobProgress, which counts in thousandths, so showProgress
    // can set the value unscaled.
    m_bar->setRange(0, 1000);
    m_bar->setAccessibleName(tr("Count progress"));
    m_cancel->setObjectName(QStringLiteral("cancelCount"));
    m_cancel->setAccessibleName(tr("Cancel count"));
    m_cancel->setAutoDefault(false);
    m_bar->hide();
    m_cancel->hide();
    auto *progress = new QHBoxLayout;
    progress->addWidget(m_status, 1);
    progress->addWidget(m_bar, 1);
    progress->addWidget(m_cancel);
    return progress;
}

QWidget *WordsPanel::answerTabs()
{
    m_wholeNote->setObjectName(QStringLiteral("wholeCount"));
    // Chosen by Enter or a click.
    m_wholeList->setObjectName(QStringLiteral("wordsList"));
    m_wholeList->setAccessibleName(tr("Words among the lines"));
    m_wholeList->hide();
    connect(m_wholeList, &QListWidget::itemActivated, this, &WordsPanel::chooseWholeWord);
    m_blankWords->setObjectName(QStringLiteral("blankWords"));
    m_blankWords->setAccessibleName(tr("Whole words beyond the lines"));
    m_blankWords->hide();
    auto *wholeLayout = new QVBoxLayout(m_wholePage);
    wholeLayout->addWidget(m_wholeNote);
    wholeLayout->addWidget(m_wholeList, 1);
    wholeLayout->addWidget(m_blankWords);

    auto *withinPage = new QWidget(this);
    m_withinCount->setObjectName(QStringLiteral("withinCount"));
    m_within->setObjectName(QStringLiteral("withinList"));
    m_within->setAccessibleName(tr("Words within"));
    m_within->setUniformItemSizes(true);
    auto *withinLayout = new QVBoxLayout(withinPage);
    withinLayout->addWidget(m_withinCount);
    withinLayout->addWidget(m_within, 1);

    m_tabs->setObjectName(QStringLiteral("wordsTabs"));
    m_tabs->setAccessibleName(tr("Answers"));
    m_tabs->addTab(m_wholePage, tr("W&hole words"));
    m_tabs->addTab(withinPage, tr("Words w&ithin"));
    m_tabs->addTab(m_phrases, tr("&Phrases"));
    return m_tabs;
}

void WordsPanel::connectOptions()
{
    // The timer is single-shot and every change restarts it, so a burst of spin-box steps yields
    // one recount 250 ms after the last change.
    m_restart.setSingleShot(true);
    m_restart.setInterval(250);
    connect(&m_restart, &QTimer::timeout, this, &WordsPanel::recount);
    // The job calls this while it runs; showProgress reveals the bar and Cancel and copies the
    // current progress into the bar.
    m_job.Progress = [this] { showProgress(); };
    const auto later = [this] { m_restart.start(); };
    connect(m_minLength, &QSpinBox::valueChanged, this, later);
    connect(m_maxWords, &QSpinBox::valueChanged, this, later);
    connect(m_blanks, &QSpinBox::valueChanged, this, later);
    connect(m_fold, &QCheckBox::toggled, this, later);
    // The text fields count again only when editing finishes, not on each keystroke.
    connect(m_contain, &QLineEdit::editingFinished, this, later);
    connect(m_exclude, &QLineEdit::editingFinished, this, later);
    connect(m_cancel, &QPushButton::clicked, this, &WordsPanel::cancelCount);
}

// The Phrases view's keys work wherever the panel's focus is, and bring that view
// forward first: with the focus on an option, Ctrl+G and the digits typed next go to a
// phrase rather than into the option.
void WordsPanel::connectKeys()
{
    addPhrasesKey({QKeySequence(Qt::CTRL | Qt::Key_G)}, &PhrasesTab::focusGoTo);
    addPhrasesKey({QKeySequence(Qt::CTRL | Qt::Key_F)}, &PhrasesTab::focusFind);
    addPhrasesKey({QKeySequence(Qt::Key_F3)}, &PhrasesTab::findNext);
    addPhrasesKey({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &PhrasesTab::findPrevious);
    addPhrasesKey(QKeySequence::keyBindings(QKeySequence::Save), &PhrasesTab::saveAs);
}

void WordsPanel::addPhrasesKey(const QList<QKeySequence> &keys, void (PhrasesTab::*tool)())
{
    auto *action = new QAction(this);
    action->setShortcuts(keys);
    // This context fires the shortcut while the focus is anywhere inside the panel, but not from
    // the main window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    PhrasesTab *phrases = m_phrases;
    QTabWidget *tabs = m_tabs;
    // The tab and view pointers are captured by value; switching the tab first makes the tool act
    // on a view that is visible.
    connect(action, &QAction::triggered, this, [phrases, tabs, tool] {
        tabs->setCurrentWidget(phrases);
        (phrases->*tool)();
    });
}

// The job is stopped before the members it writes, such as m_jobProgress and the widgets its
// result closure uses, are destroyed.
WordsPanel::~WordsPanel() { m_job.stop(); }

void WordsPanel::serve(FindBar *strip)
{
    connect(this, &WordsPanel::wholeWordChosen, strip, &FindBar::chooseWord);
    connect(this, &WordsPanel::wholeWordsNoted, strip, &FindBar::showNote);
    connect(strip, &FindBar::listReplaced, this, &WordsPanel::dropWholeWords);
}

void WordsPanel::setDictionaryFolder(const QString &folder)
{
    m_folder = folder;
    fillWordLists();
}

bool WordsPanel::wantsInstallHint(const QString &path) const { return ListView::wantsInstallHint({path, m_folder}); }

// The installed lists by name, the current one among them (or by its path), and the
// choice of any other file last.
void WordsPanel::fillWordLists()
{
    // The blocker keeps clearing, refilling and reselecting from emitting any of the box's
    // signals.
    const QSignalBlocker blocker(m_lists);
    m_lists->clear();
    for (const WordListFile &file : wordListsIn(std::filesystem::path(m_folder.toStdU16String())))
        m_lists->addItem(fromUtf8(file.name), fromUtf8(utf8Path(file.path)));
    // A current path that is not among the installed lists is added as its own entry, labelled by
    // the path itself, so the box always shows the list in use.
    int current = m_lists->findData(m_wordListPath);
    if (current < 0) {
        m_lists->addItem(m_wordListPath, m_wordListPath);
        current = m_lists->count() - 1;
    }
    // This entry carries no data; chooseWordList reads its empty data as a request to pick a file.
    m_lists->addItem(tr("Other file\u2026"));
    m_lists->setCurrentIndex(current);
}

void WordsPanel::chooseWordList(int index)
{
    QString path = m_lists->itemData(index).toString();
    // Empty data means "Other file…". A cancelled dialog refills the box so the selection returns
    // to the list in use instead of staying on "Other file…".
    if (path.isEmpty()) {
        path = AskWordList ? AskWordList()
                           : QFileDialog::getOpenFileName(this, tr("Word list"), m_folder, tr("All files (*)"));
        if (path.isEmpty()) {
            fillWordLists();
            return;
        }
    }
    // Remembered only once a count has read it: a list that cannot be read (or a FIFO
    // nobody writes to) is not offered again at the next start.
    m_toRemember = path;
    // Without a cached reading the request makes the engine read the file afresh, even when the
    // same path was chosen again.
    m_reading.reset(); // chosen again: read again
    setWordListPath(path);
    // setWordListPath has already started a count if the path changed and the panel is visible;
    // this call covers the same list chosen again and the hidden panel.
    if (!isCounting())
        recount();
}

void WordsPanel::setWordListPath(const QString &path)
{
    // The same path does nothing: no refill, no recount, and m_counted is kept.
    if (path == m_wordListPath)
        return;
    m_wordListPath = path;
    m_counted = false;
    fillWordLists();
    if (isVisible())
        recount();
}

void WordsPanel::showFor(const QString &word, qsizetype linesFound)
{
    // The panel counts again when the word differs or the last count did not finish; otherwise the
    // last answers are reused.
    const bool renewed = word != m_word || !m_counted;
    m_word = word;
    m_linesFound = linesFound;
    setWindowTitle(tr("Words in %1").arg(word.left(60)));
    setAccessibleName(windowTitle());
    m_tabs->setCurrentIndex(0);
    m_focusWholeWords = true;
    show();
    raise();
    activateWindow();
    if (renewed) {
        recount();
        // The old words stay hidden until showAnswers lists the new ones.
        m_wholeList->hide(); // they come with the count
        m_wholeList->clear();
    } else {
        // The stored whole words are relisted against the new line count without a count; only an
        // unread list looks at the folder again.
        showWholeWords(wholeWordsAgain(m_whole, linesFound, {m_wordListPath, m_folder}));
    }
}

// The lines that are words take the focus when the panel was asked for; a list that
// cannot be read has none, and its note says why.
void WordsPanel::showWholeWords(WholeWords whole)
{
    m_wholeList->hide();
    m_wholeList->clear();
    m_whole = std::move(whole);
    // The flag is read and cleared in one step, so only the first listing after showFor takes the
    // focus.
    const bool takeFocus = std::exchange(m_focusWholeWords, false);
    m_wholeNote->setText(m_whole.note);
    emit wholeWordsNoted(m_whole.note);
    // With no items the list stays hidden, and the note alone says why.
    if (m_whole.items.empty())
        return;
    for (const WholeWords::Item &word : m_whole.items) {
        auto *item = new QListWidgetItem(word.text, m_wholeList);
        // The 0-based line, or -1 for a line not reached, rides in the item's UserRole;
        // chooseWholeWord reads it back.
        item->setData(Qt::UserRole, qlonglong(word.line));
    }
    m_wholeList->setCurrentRow(0);
    m_wholeList->show();
    if (takeFocus)
        m_wholeList->setFocus();
}

void WordsPanel::chooseWholeWord(QListWidgetItem *item)
{
    const QString text = item->text();
    const qint64 line = item->data(Qt::UserRole).toLongLong();
    m_wholeList->hide();
    // The panel closes before the signal, so the strip acts with the panel already closed.
    close();
    emit wholeWordChosen(text, line);
}

void WordsPanel::dropWholeWords()
{
    m_wholeList->hide();
    m_wholeList->clear();
    m_whole = {};
    // Cleared so that the next showFor counts again rather than relisting the dropped words.
    m_counted = false;
    if (isVisible())
        close();
}

AnswerRequest WordsPanel::request() const
{
    AnswerRequest request;
    request.word = m_word.toStdString();
    request.wordList = std::filesystem::path(m_wordListPath.toStdU16String());
    request.blanks = m_blanks->value();
    request.foldAccents = m_fold->isChecked();
    request.minLength = m_minLength->value();
    request.maxWords = m_maxWords->value();
    request.contain = typedWords(m_contain->text().toStdString());
    request.exclude = typedWords(m_exclude->text().toStdString());
    request.wantLineWords = true;
    // The reading cached from the last count goes into the request; chooseWordList resets it to
    // force a fresh read.
    request.reading = m_reading;
    return request;
}

// One job at a time: a running one is cancelled (promptly) before the next starts; its
// answers, should they already be on their way, are dropped by their generation.
void WordsPanel::recount()
{
    // The pending debounce is stopped so it cannot fire a second count after this one.
    m_restart.stop();
    m_job.stop();
    m_counted = false;
    m_jobProgress = 0;
    m_status->setText(tr("Counting\u2026"));
    m_phrases->setCountText(tr("Counting\u2026"));
    m_withinCount->setText(tr("Counting\u2026"));
    m_bar->setValue(0);
    // The request, line count and list place are copied now, so the work never reads widgets or
    // later option changes. The work hands back a closure, and only that closure calls
    // showAnswers.
    m_job.start([this, request = request(), linesFound = m_linesFound,
                 list = WordListPlace{m_wordListPath, m_folder}](const std::atomic<bool> &cancel) {
        // Both results are held by shared_ptr so the returned closure can carry them and move them
        // out into showAnswers.
        auto answers = std::make_shared<AnswerResults>(answersFor(request, cancel, m_jobProgress));
        auto whole =
            std::make_shared<WholeWords>(answers->cancelled ? WholeWords() : wholeWordsOf(*answers, linesFound, list));
        return [this, answers, whole] { showAnswers(std::move(*answers), std::move(*whole)); };
    });
}

void WordsPanel::cancelCount() { m_job.cancel(); }

// The bar and Cancel appear once a count has taken longer than a moment.
void WordsPanel::showProgress()
{
    m_bar->show();
    m_cancel->show();
    // Progress is in thousandths against the bar's 0 to 1000, e.g. 250 fills a quarter.
    m_bar->setValue(m_jobProgress.load());
}

void WordsPanel::showAnswers(AnswerResults answers, WholeWords whole)
{
    m_bar->hide();
    m_cancel->hide();
    // Only a count that was not cancelled counts as complete, so showFor renews after a cancel.
    m_counted = !answers.cancelled;
    // A count that brings no reading keeps the previous one.
    if (answers.reading)
        m_reading = answers.reading;
    // A chosen list is saved only when it is still the current one and the count was not
    // cancelled, and only if it was read without a problem. The pending choice is dropped either
    // way once such a count ends; a cancelled count leaves it for the next.
    if (!m_toRemember.isEmpty() && m_toRemember == m_wordListPath && !answers.cancelled) {
        if (answers.problem.empty())
            settings().setValue(wordListKey(), m_toRemember);
        m_toRemember.clear();
    }
    if (answers.cancelled) {
        m_wholeList->hide();
        m_wholeList->clear();
        m_whole = {};
    } else {
        showWholeWords(std::move(whole));
    }
    QString status;
    if (!answers.problem.empty())
        status = fromUtf8(answers.problem);
    else if (answers.cancelled)
        status = tr("Count cancelled");
    // A cancelled count or one with a problem shows an empty phrase list rather than partial
    // results.
    m_phrases->setList(answers.cancelled || !answers.problem.empty() ? PhraseList() : answers.phrases);
    m_within->clear();
    m_blankWords->clear();
    if (status.isEmpty()) {
        const bool fold = m_fold->isChecked();
        for (const WordWithin &word : answers.within) {
            const QString spelling = fromUtf8(markedSpelling(word, fold));
            const QString left = QString::fromStdU32String(word.lettersLeft);
            // Empty leftover letters mean the word uses all of them.
            m_within->addItem(left.isEmpty() ? tr("%1 \u2013 all letters").arg(spelling)
                                             : tr("%1 \u2013 left over %2").arg(spelling, left));
        }
        m_withinCount->setText(wordsText(m_within->count()));
        for (const WordWithin &word : answers.wholeBeyondLines) {
            const QString spelling = fromUtf8(markedSpelling(word, fold));
            const std::size_t blanks = word.blankPlaces.size();
            // No blank places means the word was matched only by folding accents.
            m_blankWords->addItem(blanks == 0   ? tr("%1 \u2013 accents folded").arg(spelling)
                                  : blanks == 1 ? tr("%1 \u2013 1 blank").arg(spelling)
                                                : tr("%1 \u2013 %2 blanks").arg(spelling).arg(blanks));
        }
        // The extra list shows only when there are words beyond the lines.
        m_blankWords->setVisible(m_blankWords->count() > 0);
        switch (answers.phrases.problem()) {
        case PhraseList::Problem::ContainMissing:
            m_phrases->setCountText(
                tr("No phrases: the letters do not hold those of %1").arg(m_contain->text().trimmed()));
            break;
        case PhraseList::Problem::TooLarge:
            m_phrases->setCountText(
                tr("No phrases: their table would need more than 256 MiB; try a longer minimum length or fewer words"));
            break;
        case PhraseList::Problem::TooManyChoices:
            m_phrases->setCountText(
                tr("No phrases: words of the same letters would repeat in more than 2^64 ways; try fewer words"));
            break;
        default:
            break;
        }
        // The status joins the whole-words note, the within count and the phrases' count label,
        // e.g. "2 words, 2 of them in the lines found; 14 words within; …".
        status = tr("%1; %2 within; %3")
                     .arg(m_wholeNote->text(), wordsText(m_within->count()), m_phrases->countLabel()->text());
        if (answers.notUtf8 == 1)
            status += tr("; 1 entry of the list is not UTF-8: left out");
        else if (answers.notUtf8 > 1)
            status += tr("; %1 entries of the list are not UTF-8: left out").arg(answers.notUtf8);
    } else {
        // On a problem or a cancel, the same status stands in for the within and phrases counts.
        m_withinCount->setText(status);
        m_phrases->setCountText(status);
        m_blankWords->hide();
    }
    ResultBar::announceNote(m_status, m_tabs, status);
    emit countEnded();
}

// Only a count under way, or one an option change has asked for, is cancelled: the
// answers of one that has ended stay, and the panel opens again on them.
void WordsPanel::closeEvent(QCloseEvent *event)
{
    // Only a running count or a pending debounce is cancelled; finished answers and m_counted
    // stay, so reopening shows them without a recount.
    if (isCounting() || m_restart.isActive()) {
        m_restart.stop();
        m_job.stop(); // what the cancelled count left on its way is dropped
        m_counted = false;
        m_bar->hide();
        m_cancel->hide();
        m_status->setText(tr("Count cancelled"));
    }
    QWidget::closeEvent(event);
}

void WordsPanel::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes the panel; Escape with a modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ListView
