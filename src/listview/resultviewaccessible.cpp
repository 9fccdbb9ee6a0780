/*
 * Serves a ResultView's text to Qt's accessibility API and announces its changes. A factory,
 * installed once, gives each view a ResultViewAccessible, which on every question recomputes the
 * int-countable window through textWindow() and answers from the view's SharedText and LineIndex;
 * the boundary questions all go through pieceAt(). A ResultViewAccessibleNotice records the view's
 * text, served window, anchor and caret when it is made. When it is destroyed, it compares them
 * with the state after the change and delivers text, caret and selection events. Events go to the
 * test sink when one is set, otherwise to QAccessible::updateAccessibility.
 */
#include "resultviewaccessible.h"

#include "resultview.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

namespace ListView {

namespace {

// A function-local static, so the sink exists on first use from any function here. While it is
// empty, deliver() falls back to QAccessible, and a notice records nothing unless assistive
// technology is active.
std::function<void(QAccessibleEvent *)> &eventSink()
{
    static std::function<void(QAccessibleEvent *)> sink;
    return sink;
}

// Returning null for any other object lets QAccessible try its other factories for it.
QAccessibleInterface *resultViewFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<ResultView *>(object))
        return new ResultViewAccessible(view);
    return nullptr;
}

} // namespace

void installResultViewAccessibility()
{
    // The lambda runs once for the whole program, so the many views that call this install the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(resultViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// ResultViewAccessible ------------------------------------------------------------------

ResultViewAccessible::ResultViewAccessible(ResultView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

ResultView *ResultViewAccessible::view() const { return static_cast<ResultView *>(widget()); }

void *ResultViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ResultViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// The window --------------------------------------------------------------------------

ResultViewAccessible::TextWindow ResultViewAccessible::textWindow() const
{
    const ResultView *v = view();
    const SharedText &text = v->text();
    // While the whole text fits in an int, the window is the whole text and nothing is remembered
    // for it.
    if (text.size() <= INT_MAX) {
        m_windowText = SharedText();
        return {0, text.size()};
    }
    const qsizetype caret = v->cursorPosition();
    // Both tests read the old m_windowText, so they must come before it is replaced. For example,
    // with a window ending at the old text's end of 3,000,000,000 units, a longer view of that
    // text lets the window's end follow from the same start.
    const bool grown = text.extends(m_windowText);
    const bool reachedEnd = m_window.end == m_windowText.size();
    m_windowText = text;
    if (grown && reachedEnd)
        m_window.end = windowEnd(m_window.start);
    // The window is rebuilt when the text is not a grown view of the old one, or when the caret
    // nears an inner edge. Example: caret at 10,000,000 gives from = 10,000,000 − 2,097,152 =
    // 7,902,848, then the start of its line. If that start is more than 3,670,016 units before the
    // caret, the window starts at from instead, snapped.
    if (!grown || !windowKeeps(caret)) {
        // Centred on the caret, from the start of the line there; from half a window
        // before the caret when that line is too long to leave the caret its margin.
        const qsizetype from = std::max<qsizetype>(0, caret - windowUnits / 2);
        const LineIndex &index = v->lineIndex();
        qsizetype start = index.lineStart(index.lineOf(from));
        if (caret - start > windowUnits - windowMargin)
            start = v->snapped(from);
        m_window = {start, windowEnd(start)};
    }
    return m_window;
}

// Example: start 0 in a text of 5,000,000,000 units gives cut = 4,194,304. The window ends at the
// start of the line holding the cut. When that line began at or before start, the cut is snapped
// so it splits no "\r\n" or surrogate pair.
qsizetype ResultViewAccessible::windowEnd(qsizetype start) const
{
    const ResultView *v = view();
    const qsizetype size = v->text().size();
    if (size - start <= windowUnits)
        return size;
    const qsizetype cut = start + windowUnits;
    const qsizetype lineStart = v->lineIndex().lineStart(v->lineIndex().lineOf(cut));
    return lineStart > start ? lineStart : v->snapped(cut);
}

// The edges are asymmetric: the caret may sit exactly windowMargin past the start, but must be
// more than windowMargin before the end. A window touching the text's start or end has no margin
// on that side. m_windowText was just set to the current text, so size is the current size.
bool ResultViewAccessible::windowKeeps(qsizetype caret) const
{
    const qsizetype size = m_windowText.size();
    return caret >= m_window.start && caret <= m_window.end
           && (m_window.start == 0 || caret - m_window.start >= windowMargin)
           && (m_window.end == size || m_window.end - caret > windowMargin);
}

// Text -----------------------------------------------------------------------------------

int ResultViewAccessible::characterCount() const { return textWindow().length(); }

// Offsets outside the window are clamped to it, and an end before the start gives an empty string
// rather than a negative length.
QString ResultViewAccessible::text(int startOffset, int endOffset) const
{
    const TextWindow served = textWindow();
    const qsizetype start = served.positionOf(startOffset);
    const qsizetype end = std::max(start, served.positionOf(endOffset));
    return view()->text().mid(start, end - start);
}

// The end of the line's own units, before its break, as the line index reads it. Reads
// at most two units.
qsizetype ResultViewAccessible::lineTextEnd(qsizetype line) const
{
    return view()->lineIndex().lineEnd(view()->text(), line);
}

// The line's start, own end (before its break) and the next line's start are all cut to the
// window, so no piece leaves it. On the last line, nextLine is the window's end.
std::pair<qsizetype, qsizetype>
ResultViewAccessible::pieceAt(qsizetype position, QAccessible::TextBoundaryType boundaryType, TextWindow window) const
{
    const ResultView *v = view();
    const SharedText &text = v->text();
    position = std::clamp(position, window.start, window.end);
    const LineIndex &index = v->lineIndex();
    const qsizetype line = index.lineOf(position);
    const qsizetype lineStart = std::max(index.lineStart(line), window.start);
    const qsizetype lineEnd = std::min(lineTextEnd(line), window.end);
    const qsizetype nextLine =
        line + 1 < index.lineCount() ? std::min(index.lineStart(line + 1), window.end) : window.end;

    switch (boundaryType) {
    case QAccessible::CharBoundary: {
        // At the window's end there is no character, so the piece is empty.
        if (position >= window.end)
            return {window.end, window.end};
        return {position, text.characterEnd(position, window.end)};
    }
    case QAccessible::WordBoundary: {
        // The boundary finder works on a copy of this line alone, which keeps the cost O(line).
        // The casts to int hold because the line is cut to the window, which fits in an int.
        if (position >= lineEnd) // on the line's break: the break is a piece of its own
            return {lineEnd, nextLine};
        const QString lineText = text.mid(lineStart, lineEnd - lineStart);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, lineText);
        finder.setPosition(int(position - lineStart));
        const qsizetype from = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        finder.setPosition(int(position - lineStart));
        const qsizetype to = finder.toNextBoundary();
        // When no boundary lies before or after, the piece runs to the line's start or to its own
        // end.
        return {lineStart + std::max<qsizetype>(from, 0), lineStart + (to < 0 ? lineText.size() : to)};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        // Every line is a paragraph of its own; the piece keeps its break.
        return {lineStart, nextLine};
    case QAccessible::NoBoundary:
        return {window.start, window.end};
    }
    // Boundary types not handled above get an empty piece at the position.
    return {position, position};
}

QString ResultViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    const TextWindow served = textWindow();
    // The piece comes back in text positions and is turned into window offsets for the caller.
    const auto [start, end] = pieceAt(served.positionOf(offset), boundaryType, served);
    *startOffset = served.offsetOf(start);
    *endOffset = served.offsetOf(end);
    return view()->text().mid(start, end - start);
}

QString ResultViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                               int *endOffset) const
{
    const TextWindow served = textWindow();
    // The piece before is the one holding the unit just before this piece's start. For a word at a
    // line's start, that unit is the previous line's break, which is a piece of its own.
    const qsizetype at = pieceAt(served.positionOf(offset), boundaryType, served).first;
    // Nothing precedes the window's first piece, so the answer is empty with both offsets 0.
    if (at <= served.start) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    return textAtOffset(served.offsetOf(at - 1), boundaryType, startOffset, endOffset);
}

QString ResultViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                              int *endOffset) const
{
    const TextWindow served = textWindow();
    const qsizetype end = pieceAt(served.positionOf(offset), boundaryType, served).second;
    // Past the last piece in the window, the answer is empty, at the window's end.
    if (end >= served.end) {
        *startOffset = *endOffset = served.offsetOf(served.end);
        return QString();
    }
    return textAtOffset(served.offsetOf(end), boundaryType, startOffset, endOffset);
}

// Caret and selection -------------------------------------------------------------------

int ResultViewAccessible::cursorPosition() const { return textWindow().offsetOf(view()->cursorPosition()); }

// Sets anchor and caret together, so any selection collapses. The caret is then brought into
// sight.
void ResultViewAccessible::setCursorPosition(int position)
{
    const qsizetype at = textWindow().positionOf(position);
    view()->setSelection(at, at);
    scrollToPosition(at);
}

int ResultViewAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

void ResultViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const ResultView *v = view();
    // The view has one selection at most, so only index 0 answers. An empty selection reports 0
    // and 0.
    if (selectionIndex != 0 || !v->hasSelection()) {
        *startOffset = *endOffset = 0;
        return;
    }
    const TextWindow served = textWindow();
    *startOffset = served.offsetOf(std::min(v->anchorPosition(), v->cursorPosition()));
    *endOffset = served.offsetOf(std::max(v->anchorPosition(), v->cursorPosition()));
}

// The box has one selection at most: adding one replaces it.
void ResultViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void ResultViewAccessible::removeSelection(int selectionIndex)
{
    // Removing collapses the selection onto the caret, leaving the caret where it was.
    if (selectionIndex == 0)
        view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
}

void ResultViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    const TextWindow served = textWindow();
    // The start offset becomes the anchor and the end offset the caret, so reversed offsets put
    // the caret first.
    if (selectionIndex == 0)
        view()->setSelection(served.positionOf(startOffset), served.positionOf(endOffset));
}

// Geometry -------------------------------------------------------------------------------

// O(the line's length up to the offset), for measuring it. A unit of a line break is
// as wide as an average character, just past the line's end.
QRect ResultViewAccessible::characterRect(int offset) const
{
    const ResultView *v = view();
    const TextWindow served = textWindow();
    if (offset < 0 || offset >= served.length())
        return QRect();
    // For a unit of a line break, start lies past the line's own end. The left edge is then taken
    // at the line's end and the right edge one average character further. The width is at least 1
    // pixel, and the rectangle is returned in screen coordinates.
    const auto [start, end] = pieceAt(served.start + offset, QAccessible::CharBoundary, served);
    const qsizetype lineEnd = lineTextEnd(v->lineIndex().lineOf(start));
    const QRect left = v->cursorRect(std::min(start, lineEnd));
    const int right = end <= lineEnd ? v->cursorRect(end).x() : left.x() + v->fontMetrics().averageCharWidth();
    const QRect local(left.x(), left.y(), std::max(1, right - left.x()), left.height());
    return QRect(v->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// -1 off the viewport, or on text outside the window.
int ResultViewAccessible::offsetAtPoint(const QPoint &point) const
{
    const ResultView *v = view();
    // The point arrives in screen coordinates and is mapped into the viewport before testing.
    const QPoint local = v->viewport()->mapFromGlobal(point);
    if (!v->viewport()->rect().contains(local))
        return -1;
    const TextWindow served = textWindow();
    const qsizetype position = v->positionAt(local);
    return position < served.start || position > served.end ? -1 : served.offsetOf(position);
}

void ResultViewAccessible::scrollToSubstring(int startIndex, int)
{
    // Only the substring's start is scrolled into sight; its end is ignored.
    scrollToPosition(textWindow().positionOf(startIndex));
}

// Scrolls a position into sight, lines first, then columns.
void ResultViewAccessible::scrollToPosition(qsizetype position)
{
    ResultView *v = view();
    const qsizetype line = v->lineIndex().lineOf(position);
    const qsizetype first = v->firstVisibleLine();
    // The view scrolls vertically only when the line is outside the lines in sight, putting it
    // first.
    if (line < first || line >= first + v->visibleLineCount())
        v->setFirstVisibleLine(line);
    const int x = v->cursorRect(std::min(position, lineTextEnd(line))).x();
    // Example: x = 900 in a viewport 800 wide with the bar at 0 moves the bar to 896, so the
    // position lands textMargin pixels from the left edge.
    if (x < 0 || x >= v->viewport()->width())
        v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + x - ResultView::textMargin);
}

// Plain text: no attributes anywhere.
QString ResultViewAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

// ResultViewAccessibleNotice ------------------------------------------------------------

namespace {

// The view's accessible interface, made on first use and kept by Qt for the view's life.
const ResultViewAccessible *accessibleOf(ResultView &view)
{
    // The cast is null when another factory answered for the view; the notice then stays inert.
    return dynamic_cast<const ResultViewAccessible *>(QAccessible::queryAccessibleInterface(&view));
}

} // namespace

ResultViewAccessibleNotice::ResultViewAccessibleNotice(ResultView &view)
{
    // With neither a sink nor active assistive technology, m_view stays null and the destructor
    // does nothing.
    if (!eventSink() && !QAccessible::isActive())
        return;
    m_accessible = accessibleOf(view);
    if (!m_accessible)
        return;
    m_view = &view;
    m_text = view.text();
    // The window is read before the change, so it may itself be moved or grown here to fit the
    // current caret.
    m_window = m_accessible->textWindow();
    m_anchor = view.anchorPosition();
    m_cursor = view.cursorPosition();
}

ResultViewAccessibleNotice::~ResultViewAccessibleNotice()
{
    if (!m_view)
        return;
    // Text events go before caret events, so the caret and selection offsets refer to the window
    // whose text was just announced.
    const ResultViewAccessible::TextWindow after = m_accessible->textWindow();
    announceText(after);
    announceCaret(after);
}

void ResultViewAccessibleNotice::announceText(ResultViewAccessible::TextWindow after) const
{
    const SharedText &text = m_view->text();
    const ResultViewAccessible::TextWindow &before = m_window;
    const int cursor = after.offsetOf(m_view->cursorPosition());
    // A grown text in a window with the same start changes only at the window's end. Example:
    // before [0, 1000), after [0, 3000): one insert at offset 1000 with units 1000 to 3000, capped
    // at 1,048,576 units.
    if (text.extends(m_text) && after.start == before.start) {
        if (after.end > before.end) {
            QAccessibleTextInsertEvent inserted(m_view, int(before.end - after.start),
                                                text.mid(before.end, std::min(announcedUnits, after.end - before.end)));
            inserted.setCursorPosition(cursor);
            deliver(inserted);
        } else if (after.end < before.end) {
            // The removed units are read from the old text m_text, which still holds them.
            QAccessibleTextRemoveEvent removed(m_view, int(after.end - after.start),
                                               m_text.mid(after.end, std::min(announcedUnits, before.end - after.end)));
            removed.setCursorPosition(cursor);
            deliver(removed);
        }
        return;
    }
    // Otherwise the whole old window is removed and the new one inserted at offset 0. When both
    // sides are empty, nothing is sent.
    const QString removed = m_text.mid(before.start, std::min(announcedUnits, before.end - before.start));
    const QString added = text.mid(after.start, std::min(announcedUnits, after.end - after.start));
    if (removed.isEmpty() && added.isEmpty())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(m_view, 0, added);
        event.setCursorPosition(cursor);
        deliver(event);
    } else if (added.isEmpty()) {
        QAccessibleTextRemoveEvent event(m_view, 0, removed);
        event.setCursorPosition(cursor);
        deliver(event);
    } else {
        QAccessibleTextUpdateEvent event(m_view, 0, removed, added);
        event.setCursorPosition(cursor);
        deliver(event);
    }
}

void ResultViewAccessibleNotice::deliver(QAccessibleEvent &event)
{
    // A set sink takes every event in place of QAccessible.
    if (const auto &sink = eventSink())
        sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void ResultViewAccessibleNotice::announceCaret(ResultViewAccessible::TextWindow after) const
{
    const bool moved = after.start != m_window.start;
    const qsizetype anchor = m_view->anchorPosition();
    const qsizetype cursor = m_view->cursorPosition();
    // A moved window changes every offset, so the caret is re-announced even when its position did
    // not change.
    if (cursor != m_cursor || moved) {
        QAccessibleTextCursorEvent caret(m_view, after.offsetOf(cursor));
        deliver(caret);
    }
    const auto [fromBefore, toBefore] = std::minmax(m_anchor, m_cursor);
    const auto [from, to] = std::minmax(anchor, cursor);
    const bool wasSelected = fromBefore != toBefore;
    const bool isSelected = from != to;
    // A cleared selection is also reported, as an empty range at the caret. A selection that
    // stayed the same is re-sent only when the window moved.
    if ((wasSelected || isSelected) && (from != fromBefore || to != toBefore || (moved && isSelected))) {
        QAccessibleTextSelectionEvent selected(m_view, after.offsetOf(from), after.offsetOf(to));
        selected.setCursorPosition(after.offsetOf(cursor));
        deliver(selected);
    }
}

// An empty function makes deliver() use QAccessible again.
void setResultViewAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink) { eventSink() = std::move(sink); }

} // namespace ListView
