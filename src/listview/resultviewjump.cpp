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
