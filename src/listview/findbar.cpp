#include "findbar.h"

#include "answerrequest.h"
#include "arrangementlist.h"
#include "listfinder.h"
#include "resultview.h"
#include "wordlistdefaults.h"
#include "wordspanel.h"
#include "wrappedlabel.h"

#include <QAccessibleWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <cerrno>
#include <utility>

namespace ListView {

namespace {

// The strip as screen readers meet it: its own controls, and after them the list of
// words while that is open. The list is a popup window, which Qt leaves out of the
// application's accessible tree, so the strip names it as a child of its own; the list
// names the strip as its parent already.
class FindBarAccessible : public QAccessibleWidget {
public:
    explicit FindBarAccessible(FindBar *bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (wordsShown() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        if (wordsShown() && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(bar()->wordsList());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (wordsShown() && child && child->object() == bar()->wordsList())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    FindBar *bar() const { return static_cast<FindBar *>(widget()); }
    bool wordsShown() const { return bar()->wordsList() && bar()->wordsList()->isVisible(); }
};

QAccessibleInterface *findBarFactory(const QString &, QObject *object)
{
    if (auto *bar = qobject_cast<FindBar *>(object))
        return new FindBarAccessible(bar);
    return nullptr;
}

} // namespace

FindBar::FindBar(ResultView *view)
    : ResultBar(view), m_field(new QLineEdit(this)), m_previous(new QToolButton(this)), m_next(new QToolButton(this)),
      m_words(new QPushButton(tr("Words"), this)), m_note(new WrappedLabel(this)), m_wordsList(new QListWidget(this))
{
    static const bool accessible = [] {
        QAccessible::installFactory(findBarFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("findBar"));
    setAccessibleName(tr("Find"));
    auto *label = new QLabel(tr("&Find:"), this);
    label->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setAccessibleName(tr("Pattern"));
    m_field->setToolTip(tr("Whole lines: ? for one character, * for any run"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setAccessibleName(tr("Previous match"));
    m_previous->setToolTip(tr("Previous match (Shift+Enter)"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setAccessibleName(tr("Next match"));
    m_next->setToolTip(tr("Next match (Enter)"));
    m_words->setObjectName(QStringLiteral("wordsButton"));
    m_words->setAccessibleName(tr("Words"));
    m_words->setAutoDefault(false);
    m_note->setObjectName(QStringLiteral("findNote"));
    m_note->setAccessibleName(tr("Find note"));
    m_note->hide();

    // The words appear in the Words panel's first view, chosen by Enter or a click.
    m_wordsList->setObjectName(QStringLiteral("wordsList"));
    m_wordsList->setAccessibleName(tr("Words among the lines"));
    m_wordsList->hide();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 1, 2, 1);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_field, 0, 1);
    grid->addWidget(m_previous, 0, 2);
    grid->addWidget(m_next, 0, 3);
    grid->addWidget(m_words, 0, 4);
    grid->addWidget(m_note, 1, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    // Tab from the pattern reaches Words first; the arrows have their keys.
    setTabOrder(m_field, m_words);
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next->setFocusPolicy(Qt::NoFocus);

    connect(m_field, &QLineEdit::textEdited, this, &FindBar::showCount);
    connect(m_next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_words, &QPushButton::clicked, this, &FindBar::showWords);
    connect(m_wordsList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { chooseWord(m_wordsList->row(item)); });
    connect(view, &ResultView::textReplaced, this, &FindBar::renewForNewList);
}

FindBar::~FindBar() { delete m_panel; }

QListWidget *FindBar::wordsList() const { return m_wordsList; }
WordsPanel *FindBar::wordsPanel() const { return m_panel; }

// What was found and counted in the old list says nothing of the new one: the words go,
// and an open strip counts its pattern again.
void FindBar::renewForNewList()
{
    if (m_wordsList) {
        m_wordsList->hide();
        m_wordsList->clear();
    }
    m_wholeWords.reset();
    if (m_panel && m_panel->isVisible())
        m_panel->close();
    if (isVisible())
        showCount();
    else
        showNote({});
}

QString FindBar::note() const { return m_note->text(); }

QWidget *FindBar::focusTarget()
{
    m_field->selectAll();
    return m_field;
}

void FindBar::enter(bool backwards) { find(backwards); }
void FindBar::findNext() { find(false); }
void FindBar::findPrevious() { find(true); }

// The search's list the view shows, or null for any other text.
const ArrangementList *FindBar::list() const { return view()->text().list().get(); }

void FindBar::showNote(const QString &note) { announceNote(m_note, m_field, note); }

void FindBar::showCount()
{
    const ArrangementList *shown = list();
    if (!shown || m_field->text().isEmpty())
        return showNote({});
    showNote(ListFinder(*shown, m_field->text()).countNote(std::uint64_t(view()->listLineCount())));
}

// From the caret: a selection's start, or the caret, at a line's start counts that line
// as after it (the next match may be that line) unless the line is selected whole,
// which is where the last match was.
void FindBar::find(bool backwards)
{
    const ArrangementList *shown = list();
    if (!shown) {
        showNote(tr("Finding works on a search's list"));
        return;
    }
    if (m_field->text().isEmpty())
        return showNote({});
    const ListFinder finder(*shown, m_field->text());
    const auto found = std::uint64_t(view()->listLineCount());
    const qsizetype from = std::min(view()->anchorPosition(), view()->cursorPosition());
    const qsizetype to = std::max(view()->anchorPosition(), view()->cursorPosition());
    const qsizetype line = view()->listLineOf(from);
    const bool atStart = from == view()->listLineStart(line);
    const bool lineSelected = atStart && to == view()->listLineEnd(line) && to > from;
    ListFinder::Found match;
    if (backwards)
        match = finder.previous(atStart ? line - 1 : line, found);
    else
        match = finder.next(std::uint64_t(atStart && !lineSelected ? line : line + 1), found);
    if (match.line)
        view()->selectListLine(qsizetype(*match.line));
    showNote(finder.noteFor(match, found));
}

void FindBar::setWordListPath(const QString &path)
{
    m_wordListPath = path;
    m_wholeWords.reset();
    if (m_panel)
        m_panel->setWordListPath(path);
}

QString FindBar::wordListPath() const
{
    if (m_panel)
        return m_panel->wordListPath();
    return m_wordListPath;
}

// The panel, made on the first Words, opens for the list's word; its first view is the
// words among the lines, which its count finds.
void FindBar::showWords()
{
    const ArrangementList *shown = list();
    if (!shown) {
        showNote(tr("Finding works on a search's list"));
        return;
    }
    if (!m_panel) {
        m_panel = new WordsPanel(view()->window());
        if (!m_wordListPath.isEmpty())
            m_panel->setWordListPath(m_wordListPath);
        if (m_wordsList)
            m_panel->setWholeWordsList(m_wordsList);
        connect(m_panel, &WordsPanel::wholeWordsFound, this, &FindBar::takeWholeWords);
    }
    m_panel->tabs()->setCurrentIndex(0);
    m_focusWholeWords = true;
    m_panel->showFor(QString::fromStdU16String(shown->word()));
    if (m_panel->isCounting())
        m_wholeWords.reset(); // they come with the count
    else if (!m_wholeWords)
        m_panel->recount();
    listWholeWords();
}

void FindBar::takeWholeWords(const AnswerResults &answers)
{
    if (answers.cancelled) {
        m_wholeWords.reset();
    } else if (!answers.problem.empty()) {
        m_wholeWords = WholeWords{{}, true, answers.listError};
    } else {
        m_wholeWords = WholeWords{answers.wordLines};
    }
    listWholeWords();
}

// The words of the last count; the lines past those found are listed as not reached.
void FindBar::listWholeWords()
{
    if (!m_wordsList)
        return;
    m_wordsList->hide();
    m_wordsList->clear();
    const ArrangementList *shown = list();
    if (!shown || !m_panel || !m_wholeWords)
        return;
    const bool takeFocus = std::exchange(m_focusWholeWords, false);
    const auto say = [this](const QString &note) {
        showNote(note);
        m_panel->setWholeWordsNote(note);
    };
    if (m_wholeWords->unread) {
        // Said as the list is now: the hint to install one only where none is installed.
        const QString path = wordListPath();
        const QString hint = QString::fromUtf8(wordListInstallHint.data(), qsizetype(wordListInstallHint.size()));
        return say(m_wholeWords->listError != ENOENT ? tr("Cannot read the word list %1").arg(path)
                   : m_panel->wantsInstallHint(path) ? tr("No word list at %1: %2").arg(path, hint)
                                                     : tr("No word list at %1").arg(path));
    }
    const std::vector<WordLine> &words = m_wholeWords->words;
    const auto found = ExactCount(view()->listLineCount());
    if (words.empty())
        return say(tr("No line is a word of %1").arg(wordListPath()));
    qsizetype reached = 0;
    for (const WordLine &word : words) {
        const QString line = countText(word.line + 1);
        const bool isReached = word.line < found;
        reached += isReached;
        auto *item = new QListWidgetItem(
            isReached ? tr("%1 \u2013 line %2").arg(QString::fromStdString(word.word), line)
                      : tr("%1 \u2013 line %2, not reached").arg(QString::fromStdString(word.word), line),
            m_wordsList);
        item->setData(Qt::UserRole, isReached ? QVariant(qlonglong(word.line)) : QVariant());
    }
    if (words.size() == 1)
        say(reached == 1 ? tr("1 word, in the lines found") : tr("1 word, past the lines found"));
    else
        say(tr("%1 words, %2 of them in the lines found").arg(words.size()).arg(reached));
    m_wordsList->setCurrentRow(0);
    m_wordsList->show();
    if (takeFocus)
        m_wordsList->setFocus();
}

void FindBar::chooseWord(int row)
{
    const QListWidgetItem *item = m_wordsList ? m_wordsList->item(row) : nullptr;
    if (!item)
        return;
    m_wordsList->hide();
    m_panel->close();
    view()->window()->activateWindow();
    const QVariant line = item->data(Qt::UserRole);
    if (!line.isValid()) {
        showNote(tr("%1: the search has not reached that line").arg(item->text().section(u'\u2013', 0, 0).trimmed()));
        m_field->setFocus();
        return;
    }
    view()->selectListLine(qsizetype(line.toLongLong()));
    showNote(item->text());
    m_field->setFocus();
}

} // namespace ListView
