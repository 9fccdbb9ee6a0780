/*
 * The go-to-line strip: a field with a note row beneath it, wired so that editing the field or a
 * new list in the view clears the note. Enter reads the field through LineNumber::target against
 * the view's list line count and shows whatever problem it reports. Only for a line of 0 or more
 * does it close the strip, move the view to that line and give the view the focus.
 */
#include "gotobar.h"

#include "linenumber.h"
#include "resultview.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ListView {

GoToBar::GoToBar(ResultView *view) : ResultBar(view), m_field(new QLineEdit(this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("goToBar"));
    setAccessibleName(tr("Go to line"));
    auto *label = new QLabel(tr("&Line:"), this);
    label->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("goToLineField"));
    m_field->setAccessibleName(tr("Line number"));
    m_note->setObjectName(QStringLiteral("goToNote"));
    m_note->setAccessibleName(tr("Go to line note"));
    m_note->setWordWrap(true);
    m_note->hide();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 1, 2, 1);
    grid->setVerticalSpacing(1);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_field, 0, 1);
    grid->addWidget(m_note, 1, 0, 1, 2);
    connect(m_field, &QLineEdit::textEdited, this, [this] { showNote({}); });
    // A note about another list's lines says nothing of the new one.
    connect(view, &ResultView::textReplaced, this, [this] { showNote({}); });
}

QString GoToBar::note() const { return m_note->text(); }

// The note under the field, shown only when there is one, and told to screen readers.
void GoToBar::showNote(const QString &note) { announceNote(m_note, m_field, note); }

QWidget *GoToBar::focusTarget()
{
    // Selecting the old number lets typing replace it when the strip is opened again.
    m_field->selectAll();
    return m_field;
}

void GoToBar::enter(bool)
{
    const LineNumber::Target target = LineNumber::target(m_field->text(), view()->listLineCount());
    // Called even when the number is good, so that an empty problem hides a note left from an
    // earlier try.
    showNote(target.problem);
    if (target.line < 0)
        return;
    close();
    view()->goToListLine(target.line);
    view()->setFocus(Qt::OtherFocusReason);
}

} // namespace ListView
