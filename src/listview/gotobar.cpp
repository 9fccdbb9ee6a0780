#include "gotobar.h"

#include "linenumber.h"
#include "resultview.h"

#include <QAccessible>
#include <QHBoxLayout>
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
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->addWidget(label);
    row->addWidget(m_field, 1);
    row->addWidget(m_note, 2);
    connect(m_field, &QLineEdit::textEdited, m_note, &QLabel::clear);
}

QString GoToBar::note() const { return m_note->text(); }

QWidget *GoToBar::focusTarget()
{
    m_field->selectAll();
    return m_field;
}

void GoToBar::enter(bool)
{
    const LineNumber::Target target = LineNumber::target(m_field->text(), view()->lineCount());
    if (target.line < 0) {
        m_note->setText(target.problem);
        m_field->setAccessibleDescription(target.problem);
        QAccessibleEvent alert(m_note, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
        return;
    }
    m_note->clear();
    m_field->setAccessibleDescription({});
    close();
    view()->goToLine(target.line);
    view()->setFocus(Qt::OtherFocusReason);
}

} // namespace ListView
