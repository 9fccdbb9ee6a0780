#include "resultview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

// The view's input: keys that move the caret or extend the selection, the wheel, the
// mouse's presses, drags and double clicks, and the context menu. Each turns into a caret
// move, a selection or a first visible line through the members that resultview.cpp
// keeps; nothing here paints.
namespace ListView {

// Keys -------------------------------------------------------------------------------------

// A key move: the standard keys that move the caret and that extend the selection, and
// either where the caret goes, or how many lines it goes down (a page: visible lines).
struct ResultView::KeyMove {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    qsizetype (ResultView::*target)(bool extend) const;
    int lines;
    bool page;
};

const ResultView::KeyMove ResultView::keyMoves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, &ResultView::nextCharTarget, 0, false},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, &ResultView::previousCharTarget, 0, false},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, &ResultView::nextWordTarget, 0, false},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, &ResultView::previousWordTarget, 0, false},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, nullptr, 1, false},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, nullptr, -1, false},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, &ResultView::lineStartTarget, 0, false},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, &ResultView::lineEndTarget, 0, false},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, nullptr, 1, true},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, nullptr, -1, true},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, &ResultView::textStartTarget, 0, false},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, &ResultView::textEndTarget, 0, false},
};

void ResultView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    for (const KeyMove &move : keyMoves) {
        const bool extend = event->matches(move.select);
        if (!extend && !event->matches(move.move))
            continue;
        if (move.target)
            moveCursor((this->*move.target)(extend), extend);
        else
            moveVertically(move.page ? move.lines * visibleLineCount() : move.lines, move.page, extend);
        return;
    }
    event->ignore();
}

// Right and Left without Shift end a selection at its end or start.
qsizetype ResultView::nextCharTarget(bool extend) const
{
    return !extend && hasSelection() ? std::max(m_anchor, m_cursor) : nextPosition(m_cursor);
}

qsizetype ResultView::previousCharTarget(bool extend) const
{
    return !extend && hasSelection() ? std::min(m_anchor, m_cursor) : previousPosition(m_cursor);
}

qsizetype ResultView::nextWordTarget(bool) const
{
    qsizetype at = m_cursor;
    while (at < m_text.size() && isWordAt(at))
        ++at;
    while (at < m_text.size() && !isWordAt(at))
        ++at;
    return snapped(at);
}

qsizetype ResultView::previousWordTarget(bool) const
{
    qsizetype at = m_cursor;
    while (at > 0 && !isWordAt(at - 1))
        --at;
    while (at > 0 && isWordAt(at - 1))
        --at;
    return snapped(at);
}

qsizetype ResultView::lineStartTarget(bool) const { return m_index.lineStart(m_index.lineOf(m_cursor)); }
qsizetype ResultView::lineEndTarget(bool) const { return lineEnd(m_index.lineOf(m_cursor)); }
qsizetype ResultView::textStartTarget(bool) const { return 0; }
qsizetype ResultView::textEndTarget(bool) const { return m_text.size(); }

// Up, Down, Page Up and Page Down keep the x where the caret was before the first of a run
// of them; a page move scrolls by the same number of lines.
void ResultView::moveVertically(qsizetype lines, bool scrollPage, bool extend)
{
    const qsizetype line = m_index.lineOf(m_cursor);
    const int goalX = m_goalX >= 0 ? m_goalX : columnX(line, m_cursor - m_index.lineStart(line));
    const qsizetype target = std::clamp<qsizetype>(line + lines, 0, lineCount() - 1);
    if (scrollPage)
        setFirstVisibleLine(m_firstLine + lines);
    moveCursor(target == line ? m_cursor : positionOnLine(target, goalX), extend);
    m_goalX = goalX;
}

// A turn of the wheel scrolls QApplication::wheelScrollLines() lines a notch, or a page
// with Ctrl or Shift, over the view and over its vertical bar alike (the bar alone would
// move by its own units, a page at most); a mostly sideways turn goes to the horizontal
// bar. Fractions of a line add up over turns.
void ResultView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (qAbs(delta.x()) > qAbs(delta.y())) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const bool byPage = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int linesPerNotch = byPage ? visibleLineCount() : QApplication::wheelScrollLines();
    m_wheelLines -= delta.y() / 120.0 * linesPerNotch;
    const auto lines = qsizetype(m_wheelLines);
    m_wheelLines -= double(lines);
    const qsizetype before = m_firstLine;
    setFirstVisibleLine(m_firstLine + lines);
    if (m_firstLine == before && lines != 0) {
        m_wheelLines = 0;
        event->ignore();
        return;
    }
    event->accept();
}

bool ResultView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Mouse ------------------------------------------------------------------------------------

void ResultView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_selecting = true;
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ResultView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    moveCursor(positionAt(event->position().toPoint()), true);
}

void ResultView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_selecting = false;
}

// Selects the word under the pointer, or the one unit there when it is not in a word.
void ResultView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const qsizetype at = positionAt(event->position().toPoint());
    const qsizetype line = m_index.lineOf(at);
    const qsizetype start = m_index.lineStart(line);
    const qsizetype end = lineEnd(line);
    qsizetype from = at;
    qsizetype to = at;
    if (at < end && isWordAt(at)) {
        while (from > start && isWordAt(from - 1))
            --from;
        while (to < end && isWordAt(to))
            ++to;
    } else if (at < end) {
        to = nextPosition(at);
    }
    setSelection(from, to);
    m_selecting = true;
}

QMenu *ResultView::createStandardContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QAction *copyAction = menu->addAction(tr("&Copy"), this, &ResultView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    menu->addSeparator();
    QAction *selectAllAction = menu->addAction(tr("Select All"), this, &ResultView::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(!m_text.isEmpty());
    if (ExtendContextMenu)
        ExtendContextMenu(menu);
    return menu;
}

void ResultView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace ListView
