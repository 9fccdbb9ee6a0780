#include "findbar.h"

#include "arrangementlist.h"
#include "listfinder.h"
#include "resultview.h"
#include "wrappedlabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace ListView {

FindBar::FindBar(ResultView *view)
    : ResultBar(view), m_field(new QLineEdit(this)), m_previous(new QToolButton(this)), m_next(new QToolButton(this)),
      m_words(new QPushButton(tr("Words"), this)), m_note(new WrappedLabel(this))
{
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
    connect(view, &ResultView::textReplaced, this, &FindBar::renewForNewList);
}

// What was found and counted in the old list says nothing of the new one: the words go,
// and an open strip counts its pattern again.
void FindBar::renewForNewList()
{
    emit listReplaced();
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

// The words among the lines come from the Words panel, which whoever owns it opens for
// the list's word.
void FindBar::showWords()
{
    const ArrangementList *shown = list();
    if (!shown) {
        showNote(tr("Finding works on a search's list"));
        return;
    }
    emit wordsRequested(QString::fromStdU16String(shown->word()), view()->listLineCount());
}

void FindBar::chooseWord(const QString &item, qint64 line)
{
    view()->window()->activateWindow();
    if (line < 0)
        showNote(tr("%1: the search has not reached that line").arg(item.section(u'\u2013', 0, 0).trimmed()));
    else {
        view()->selectListLine(qsizetype(line));
        showNote(item);
    }
    m_field->setFocus();
}

} // namespace ListView
