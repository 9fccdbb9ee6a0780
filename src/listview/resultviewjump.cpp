// The result view's jumps to a line: the caret or a whole line's selection put on any
// line at once, as going to a line and finding need them.
#include "resultview.h"

#include "resultviewaccessible.h"

#include <algorithm>

namespace ListView {

void ResultView::goToLine(qsizetype line)
{
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    const qsizetype start = m_index.lineStart(line);
    showRange(start, start);
}

void ResultView::selectLine(qsizetype line)
{
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    showRange(m_index.lineStart(line), lineEnd(line));
}

namespace {

// The units from one list line's start to the next's, or 0 for a text that is no list.
qsizetype listLineStride(const SharedText &text)
{
    const TextSource *source = text.source().get();
    const std::int64_t length = source ? source->listLineLength() : -1;
    return length < 0 ? 0 : qsizetype(length) + 2;
}

} // namespace

qsizetype ResultView::listLineCount() const
{
    const qsizetype stride = listLineStride(m_text);
    if (stride == 0)
        return lineCount();
    return m_text.isEmpty() ? 0 : (m_text.size() + 2) / stride;
}

qsizetype ResultView::listLineOf(qsizetype position) const
{
    const qsizetype stride = listLineStride(m_text);
    if (stride == 0)
        return m_index.lineOf(position);
    return std::min(position / stride, std::max<qsizetype>(listLineCount() - 1, 0));
}

qsizetype ResultView::listLineStart(qsizetype line) const
{
    const qsizetype stride = listLineStride(m_text);
    return stride == 0 ? m_index.lineStart(line) : line * stride;
}

qsizetype ResultView::listLineEnd(qsizetype line) const
{
    const qsizetype stride = listLineStride(m_text);
    return stride == 0 ? lineEnd(line) : line * stride + stride - 2;
}

void ResultView::goToListLine(qsizetype line)
{
    line = std::clamp<qsizetype>(line, 0, listLineCount() - 1);
    const qsizetype start = listLineStart(line);
    showRange(start, start);
}

void ResultView::selectListLine(qsizetype line)
{
    line = std::clamp<qsizetype>(line, 0, listLineCount() - 1);
    showRange(listLineStart(line), listLineEnd(line));
}

void ResultView::showRange(qsizetype anchor, qsizetype cursor)
{
    const ResultViewAccessibleNotice notice(*this);
    m_anchor = snapped(anchor);
    m_cursor = snapped(cursor);
    m_goalX = -1;
    const qsizetype line = cursorLine();
    const int shown = visibleLineCount();
    if (line < m_firstLine || line >= m_firstLine + shown)
        setFirstVisibleLine(line - shown / 3);
    ensureCursorVisible();
    viewport()->update();
}

// A caret in sight stays in sight above the strip; one scrolled away stays away.
void ResultView::setBottomMargin(int pixels)
{
    const qsizetype line = cursorLine();
    const bool caretShown = line >= m_firstLine && line < m_firstLine + visibleLineCount();
    setViewportMargins(0, 0, 0, pixels);
    updateScrollBars();
    if (caretShown && line >= m_firstLine + visibleLineCount())
        setFirstVisibleLine(line - visibleLineCount() + 1);
}

} // namespace ListView
