#include "resultviewaccessible.h"

#include "resultview.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

namespace ListView {

namespace {

int clampToInt(qsizetype value) { return int(std::clamp<qsizetype>(value, 0, INT_MAX)); }

std::function<void(QAccessibleEvent *)> &eventSink()
{
    static std::function<void(QAccessibleEvent *)> sink;
    return sink;
}

QAccessibleInterface *resultViewFactory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<ResultView *>(object))
        return new ResultViewAccessible(view);
    return nullptr;
}

} // namespace

void installResultViewAccessibility()
{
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

int ResultViewAccessible::characterCount() const { return clampToInt(view()->text().size()); }

QString ResultViewAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype count = characterCount();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, count);
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, count);
    return view()->text().mid(start, end - start);
}

// The end of the line's own units, before its break. Reads at most two units.
qsizetype ResultViewAccessible::lineTextEnd(qsizetype line) const
{
    const ResultView *v = view();
    const LineIndex &index = v->lineIndex();
    if (line + 1 >= index.lineCount())
        return v->text().size();
    const qsizetype start = index.lineStart(line);
    const qsizetype next = index.lineStart(line + 1);
    const SharedText &text = v->text();
    const bool pair = next - 2 >= start && text.at(next - 1) == u'\n' && text.at(next - 2) == u'\r';
    return next - (pair ? 2 : 1);
}

std::pair<qsizetype, qsizetype> ResultViewAccessible::pieceAt(qsizetype offset,
                                                              QAccessible::TextBoundaryType boundaryType) const
{
    const ResultView *v = view();
    const SharedText &text = v->text();
    const qsizetype count = characterCount();
    offset = std::clamp<qsizetype>(offset, 0, count);
    const LineIndex &index = v->lineIndex();
    const qsizetype line = index.lineOf(offset);
    const qsizetype lineStart = index.lineStart(line);
    const qsizetype lineEnd = std::min(lineTextEnd(line), count);
    const qsizetype nextLine = line + 1 < index.lineCount() ? std::min(index.lineStart(line + 1), count) : count;

    switch (boundaryType) {
    case QAccessible::CharBoundary: {
        if (offset >= count)
            return {count, count};
        const bool pair = QChar::isHighSurrogate(text.at(offset)) && offset + 1 < count
                          && QChar::isLowSurrogate(text.at(offset + 1));
        return {offset, offset + (pair ? 2 : 1)};
    }
    case QAccessible::WordBoundary: {
        if (offset >= lineEnd)   // on the line's break: the break is a piece of its own
            return {lineEnd, nextLine};
        const QString lineText = text.mid(lineStart, lineEnd - lineStart);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, lineText);
        finder.setPosition(int(offset - lineStart));
        const qsizetype from = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        finder.setPosition(int(offset - lineStart));
        const qsizetype to = finder.toNextBoundary();
        return {lineStart + std::max<qsizetype>(from, 0), lineStart + (to < 0 ? lineText.size() : to)};
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        // Every line is a paragraph of its own; the piece keeps its break.
        return {lineStart, nextLine};
    case QAccessible::NoBoundary:
        return {0, count};
    }
    return {offset, offset};
}

QString ResultViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    const auto [start, end] = pieceAt(offset, boundaryType);
    *startOffset = int(start);
    *endOffset = int(end);
    return view()->text().mid(start, end - start);
}

QString ResultViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    const qsizetype at = pieceAt(offset, boundaryType).first;
    if (at <= 0) {
        *startOffset = *endOffset = 0;
        return QString();
    }
    return textAtOffset(int(at - 1), boundaryType, startOffset, endOffset);
}

QString ResultViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    const qsizetype count = characterCount();
    const qsizetype end = pieceAt(offset, boundaryType).second;
    if (end >= count) {
        *startOffset = *endOffset = int(count);
        return QString();
    }
    return textAtOffset(int(end), boundaryType, startOffset, endOffset);
}

int ResultViewAccessible::cursorPosition() const { return clampToInt(view()->cursorPosition()); }

void ResultViewAccessible::setCursorPosition(int position)
{
    view()->setSelection(position, position);
    scrollToSubstring(position, position);
}

int ResultViewAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

void ResultViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const ResultView *v = view();
    if (selectionIndex != 0 || !v->hasSelection()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = clampToInt(std::min(v->anchorPosition(), v->cursorPosition()));
    *endOffset = clampToInt(std::max(v->anchorPosition(), v->cursorPosition()));
}

// The box has one selection at most: adding one replaces it.
void ResultViewAccessible::addSelection(int startOffset, int endOffset) { view()->setSelection(startOffset, endOffset); }

void ResultViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->setSelection(view()->cursorPosition(), view()->cursorPosition());
}

void ResultViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        view()->setSelection(startOffset, endOffset);
}

// O(the line's length up to the offset), for measuring it. A unit of a line break is
// as wide as an average character, just past the line's end.
QRect ResultViewAccessible::characterRect(int offset) const
{
    const ResultView *v = view();
    if (offset < 0 || offset >= characterCount())
        return QRect();
    const auto [start, end] = pieceAt(offset, QAccessible::CharBoundary);
    const qsizetype lineEnd = lineTextEnd(v->lineIndex().lineOf(start));
    const QRect left = v->cursorRect(std::min(start, lineEnd));
    const int right = end <= lineEnd ? v->cursorRect(end).x() : left.x() + v->fontMetrics().averageCharWidth();
    const QRect local(left.x(), left.y(), std::max(1, right - left.x()), left.height());
    return QRect(v->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int ResultViewAccessible::offsetAtPoint(const QPoint &point) const
{
    const ResultView *v = view();
    const QPoint local = v->viewport()->mapFromGlobal(point);
    if (!v->viewport()->rect().contains(local))
        return -1;
    return clampToInt(v->positionAt(local));
}

// Scrolls the start of the range into sight, lines first, then columns.
void ResultViewAccessible::scrollToSubstring(int startIndex, int)
{
    ResultView *v = view();
    const qsizetype start = std::clamp<qsizetype>(startIndex, 0, characterCount());
    const qsizetype line = v->lineIndex().lineOf(start);
    const qsizetype first = v->firstVisibleLine();
    if (line < first || line >= first + v->visibleLineCount())
        v->verticalScrollBar()->setValue(clampToInt(line));
    const int x = v->cursorRect(std::min(start, lineTextEnd(line))).x();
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

ResultViewAccessibleNotice::ResultViewAccessibleNotice(ResultView &view)
{
    if (!eventSink() && !QAccessible::isActive())
        return;
    m_view = &view;
    m_text = view.text();
    m_anchor = view.anchorPosition();
    m_cursor = view.cursorPosition();
}

ResultViewAccessibleNotice::~ResultViewAccessibleNotice()
{
    if (!m_view)
        return;
    announceText();
    announceCaret();
}

void ResultViewAccessibleNotice::announceText() const
{
    const SharedText &after = m_view->text();
    const qsizetype cursor = clampToInt(m_view->cursorPosition());
    if (after.extends(m_text)) {
        const qsizetype from = m_text.size();
        if (after.size() == from || from >= INT_MAX)
            return;
        QAccessibleTextInsertEvent inserted(m_view, int(from), after.mid(from, announcedUnits));
        inserted.setCursorPosition(int(cursor));
        deliver(inserted);
        return;
    }
    const QString removed = m_text.mid(0, announcedUnits);
    const QString added = after.mid(0, announcedUnits);
    if (removed.isEmpty() && added.isEmpty())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(m_view, 0, added);
        event.setCursorPosition(int(cursor));
        deliver(event);
    } else if (added.isEmpty()) {
        QAccessibleTextRemoveEvent event(m_view, 0, removed);
        event.setCursorPosition(int(cursor));
        deliver(event);
    } else {
        QAccessibleTextUpdateEvent event(m_view, 0, removed, added);
        event.setCursorPosition(int(cursor));
        deliver(event);
    }
}

void ResultViewAccessibleNotice::deliver(QAccessibleEvent &event)
{
    if (const auto &sink = eventSink())
        sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void ResultViewAccessibleNotice::announceCaret() const
{
    const qsizetype anchor = m_view->anchorPosition();
    const qsizetype cursor = m_view->cursorPosition();
    if (cursor != m_cursor) {
        QAccessibleTextCursorEvent moved(m_view, clampToInt(cursor));
        deliver(moved);
    }
    const auto [fromBefore, toBefore] = std::minmax(m_anchor, m_cursor);
    const auto [from, to] = std::minmax(anchor, cursor);
    const bool wasSelected = fromBefore != toBefore;
    const bool isSelected = from != to;
    if ((wasSelected || isSelected) && (from != fromBefore || to != toBefore)) {
        QAccessibleTextSelectionEvent selected(m_view, clampToInt(from), clampToInt(to));
        selected.setCursorPosition(clampToInt(cursor));
        deliver(selected);
    }
}

void setResultViewAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink) { eventSink() = std::move(sink); }

} // namespace ListView
