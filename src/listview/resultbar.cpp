/*
 * Shows a tool strip over the bottom of a ResultView and lends it the view's bottom margin while
 * it is open. open() shows and places the strip, then focuses the subclass's target; close() hides
 * it, gives the margin back and returns the focus to the view if the strip held it. Placement is
 * redone on the strip's layout requests and on the view's resizes, which reach it through the
 * filter the constructor installs. Esc closes the strip, and Enter goes to the subclass's enter().
 */
#include "resultbar.h"

#include "resultview.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>

namespace ListView {

ResultBar::ResultBar(ResultView *view) : QFrame(view), m_view(view)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // Hidden from the start, so the strip takes no margin until open() is called.
    hide();
    view->installEventFilter(this);
}

void ResultBar::open()
{
    show();
    place();
    raise();
    focusTarget()->setFocus(Qt::ShortcutFocusReason);
}

void ResultBar::close()
{
    if (isHidden())
        return;
    // Checked before hide(), because hiding moves the focus away and it could no longer be told
    // whether the strip had it.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    m_view->setBottomMargin(0);
    if (hadFocus)
        m_view->setFocus(Qt::OtherFocusReason);
}

// Below the view's text, above its horizontal scroll bar, as wide as the text and as high
// as its rows need at that width (a note may wrap).
void ResultBar::place()
{
    const int width = m_view->viewport()->width();
    // A layout that gives a height for a width lets a wrapped note add its rows at the viewport's
    // width.
    const int height =
        layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    m_view->setBottomMargin(height);
    const QRect text = m_view->viewport()->geometry();
    setGeometry(text.left(), text.bottom() + 1, text.width(), height);
}

bool ResultBar::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && isVisible())
        place();
    return QFrame::event(event);
}

void ResultBar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        // The view takes the focus here even when close() found none inside the strip.
        m_view->setFocus(Qt::OtherFocusReason);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter(event->modifiers() & Qt::ShiftModifier);
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

bool ResultBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void ResultBar::announceNote(QLabel *note, QWidget *field, const QString &text)
{
    note->setText(text);
    note->setVisible(!text.isEmpty());
    field->setAccessibleDescription(text);
    if (!text.isEmpty()) {
        // Alerts are sent only for a note with text, so clearing a note stays silent.
        QAccessibleEvent alert(note, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace ListView
