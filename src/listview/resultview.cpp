#include "resultview.h"

#include "clipboard.h"
#include "resultviewaccessible.h"
#include "scrollbarscale.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace ListView {

namespace {

bool isWordUnit(char16_t unit) { return QChar(unit).isLetterOrNumber() || unit == u'_'; }

int clampToInt(qsizetype value) { return int(std::clamp<qsizetype>(value, 0, INT_MAX)); }

// Lines up to this many chunks are measured whole for the horizontal extent; a longer one
// is estimated from its first chunks.
constexpr qsizetype measuredChunks = 16;

} // namespace

ResultView::ResultView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QScrollBar *vertical = verticalScrollBar();
    connect(vertical, &QScrollBar::valueChanged, this, &ResultView::followVerticalBar);
    connect(vertical, &QScrollBar::actionTriggered, this, &ResultView::stepVerticalBar);
    vertical->installEventFilter(this);
    updateScrollBars();
    installResultViewAccessibility();
}

void ResultView::setText(const SharedText &text)
{
    const ResultViewAccessibleNotice notice(*this);
    const bool grows = text.extends(m_text);
    m_text = text;
    if (grows) {
        m_index.extend(m_text);
        m_anchor = snapped(m_anchor);
        m_cursor = snapped(m_cursor);
    } else {
        m_index.clear();
        m_index.extend(m_text);
        m_anchor = m_cursor = 0;
        m_firstLine = 0;
        m_goalX = -1;
        m_contentWidth = 0;
        m_measuredLongest = m_measuredLongestLength = -1;
    }
    updateScrollBars();
    if (!grows)
        horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (!grows)
        emit textReplaced();
}

QString ResultView::line(qsizetype line) const
{
    const qsizetype start = m_index.lineStart(line);
    return m_text.mid(start, lineEnd(line) - start);
}

int ResultView::visibleLineCount() const { return std::max(1, viewport()->height() / fontMetrics().lineSpacing()); }

void ResultView::setSelection(qsizetype anchor, qsizetype cursor)
{
    const ResultViewAccessibleNotice notice(*this);
    m_anchor = snapped(anchor);
    m_cursor = snapped(cursor);
    m_goalX = -1;
    viewport()->update();
}

QString ResultView::selectedText() const
{
    const qsizetype from = std::min(m_anchor, m_cursor);
    return m_text.mid(from, std::max(m_anchor, m_cursor) - from);
}

void ResultView::selectAll() { setSelection(0, m_text.size()); }

bool ResultView::copy()
{
    if (!hasSelection())
        return true;
    const qsizetype from = std::min(m_anchor, m_cursor);
    if (CopyToClipboard(m_text, from, std::max(m_anchor, m_cursor) - from))
        return true;
    if (CopyRefused)
        CopyRefused();
    return false;
}

// Horizontal geometry ------------------------------------------------------------------

// The end of the chunk that starts at `from` on a line that ends at `lineEnd`: chunkUnits
// units on, or one more so as not to split a surrogate pair.
qsizetype ResultView::chunkEnd(qsizetype from, qsizetype lineEnd) const
{
    qsizetype to = std::min(lineEnd, from + chunkUnits);
    if (to < lineEnd && QChar::isLowSurrogate(m_text.at(to)))
        ++to;
    return to;
}

// The width of the units [from, to), shaped together. O(to - from).
int ResultView::advance(qsizetype from, qsizetype to) const
{
    return from >= to ? 0 : fontMetrics().horizontalAdvance(m_text.mid(from, to - from));
}

// Pixels from the line's left end to the column; a column past the line's end (inside its
// "\r\n", or past the text) is taken as the end. O(column).
int ResultView::columnX(qsizetype line, qsizetype column) const
{
    const qsizetype end = lineEnd(line);
    const qsizetype target = std::min(end, m_index.lineStart(line) + column);
    int x = 0;
    for (qsizetype from = m_index.lineStart(line); from < target;) {
        const qsizetype to = chunkEnd(from, end);
        x += advance(from, std::min(to, target));
        from = to;
    }
    return x;
}

// The column whose left edge is nearest to x (pixels from the line's left end): chunks are
// passed whole while they end left of x, then a binary search over the widths of the
// beginnings of the chunk that holds x. O(units up to x).
qsizetype ResultView::columnAt(qsizetype line, int x) const
{
    const qsizetype start = m_index.lineStart(line);
    const qsizetype end = lineEnd(line);
    const QFontMetrics metrics = fontMetrics();
    int left = 0;
    for (qsizetype from = start; from < end;) {
        const qsizetype to = chunkEnd(from, end);
        const QString chunk = m_text.mid(from, to - from);
        const int width = metrics.horizontalAdvance(chunk);
        if (left + width <= x && to < end) {
            left += width;
            from = to;
            continue;
        }
        const int inside = x - left;
        qsizetype low = 0;
        qsizetype high = chunk.size();
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(chunk.first(middle)) <= inside)
                low = middle;
            else
                high = middle - 1;
        }
        if (low < chunk.size()) {
            const int lowX = metrics.horizontalAdvance(chunk.first(low));
            const int highX = metrics.horizontalAdvance(chunk.first(low + 1));
            if (inside - lowX > highX - inside)
                ++low;
        }
        return from - start + low;
    }
    return 0;
}

// The line's width: measured for a line of up to measuredChunks chunks, and for a longer
// one its first chunks' width scaled to its length (painting widens the extent if a line
// turns out wider).
int ResultView::lineWidthEstimate(qsizetype line) const
{
    const qsizetype length = lineLength(line);
    const qsizetype measured = measuredChunks * chunkUnits;
    if (length <= measured)
        return columnX(line, length);
    const double perUnit = double(columnX(line, measured)) / double(measured);
    return clampToInt(qsizetype(perUnit * double(length) + 1));
}

// Positions --------------------------------------------------------------------------------

bool ResultView::isWordAt(qsizetype position) const { return isWordUnit(m_text.at(position)); }

qsizetype ResultView::snapped(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (position > 0 && position < m_text.size()) {
        const char16_t before = m_text.at(position - 1);
        const char16_t after = m_text.at(position);
        if ((before == u'\r' && after == u'\n') || (QChar::isHighSurrogate(before) && QChar::isLowSurrogate(after)))
            --position;
    }
    return position;
}

qsizetype ResultView::nextPosition(qsizetype position) const
{
    const qsizetype line = m_index.lineOf(position);
    if (position >= lineEnd(line))
        return line + 1 < lineCount() ? m_index.lineStart(line + 1) : position;
    return m_text.characterEnd(position, m_text.size());
}

qsizetype ResultView::previousPosition(qsizetype position) const
{
    const qsizetype line = m_index.lineOf(position);
    if (position <= m_index.lineStart(line))
        return line > 0 ? lineEnd(line - 1) : position;
    return snapped(position - 1);
}

qsizetype ResultView::positionOnLine(qsizetype line, int x) const
{
    return snapped(m_index.lineStart(line) + columnAt(line, x));
}

qsizetype ResultView::positionAt(const QPoint &point) const
{
    const int lineHeight = fontMetrics().lineSpacing();
    const int row = point.y() >= 0 ? point.y() / lineHeight : -1 - (-point.y() - 1) / lineHeight;
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, lineCount() - 1);
    return positionOnLine(line, point.x() + horizontalScrollBar()->value() - textMargin);
}

QRect ResultView::cursorRect(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    const int lineHeight = fontMetrics().lineSpacing();
    const qsizetype line = m_index.lineOf(position);
    const int x = textMargin - horizontalScrollBar()->value() + columnX(line, position - m_index.lineStart(line));
    const qsizetype row = line - firstVisibleLine();
    return QRect(x, int(std::clamp<qsizetype>(row * lineHeight, INT_MIN / 2, INT_MAX / 2)), 1, lineHeight);
}

void ResultView::moveCursor(qsizetype position, bool extend)
{
    const ResultViewAccessibleNotice notice(*this);
    m_cursor = position;
    if (!extend)
        m_anchor = position;
    m_goalX = -1;
    ensureCursorVisible();
    viewport()->update();
}

void ResultView::ensureCursorVisible()
{
    const qsizetype line = m_index.lineOf(m_cursor);
    const int shown = visibleLineCount();
    if (line < m_firstLine)
        setFirstVisibleLine(line);
    else if (line >= m_firstLine + shown)
        setFirstVisibleLine(line - shown + 1);

    const int x = textMargin + columnX(line, m_cursor - m_index.lineStart(line));
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    if (x - textMargin < horizontal->value())
        horizontal->setValue(x - textMargin);
    else if (x + textMargin > horizontal->value() + width)
        horizontal->setValue(x + textMargin - width);
}

void ResultView::updateScrollBars()
{
    const qsizetype longest = m_index.longestLine();
    const qsizetype longestLength = lineLength(longest);
    if (longest != m_measuredLongest || longestLength != m_measuredLongestLength) {
        m_measuredLongest = longest;
        m_measuredLongestLength = longestLength;
        m_contentWidth = std::max(m_contentWidth, lineWidthEstimate(longest));
    }
    m_firstLine = std::min(m_firstLine, lastFirstLine());
    syncVerticalBar();
    noteLineWidth(m_contentWidth);
}

qsizetype ResultView::lastFirstLine() const { return std::max<qsizetype>(0, lineCount() - visibleLineCount()); }

void ResultView::setFirstVisibleLine(qsizetype line)
{
    m_firstLine = std::clamp<qsizetype>(line, 0, lastFirstLine());
    syncVerticalBar();
    viewport()->update();
}

// Puts the first visible line on the bar, with the range and page of the lines there are.
void ResultView::syncVerticalBar()
{
    const qsizetype last = lastFirstLine();
    QScrollBar *vertical = verticalScrollBar();
    const QScopedValueRollback syncing(m_syncingBar, true);
    vertical->setRange(0, ScrollBarScale::maximum(last));
    vertical->setPageStep(ScrollBarScale::pageStep(visibleLineCount(), last));
    vertical->setSingleStep(1);
    vertical->setValue(ScrollBarScale::valueOfLine(m_firstLine, last));
}

// The bar moved under the user's hand (a drag, a click in its groove) or by a caller's
// setValue(): the line its value stands for comes first. A value
// that already shows the first line leaves it, so steps finer than the bar's scale stay.
void ResultView::followVerticalBar(int value)
{
    const qsizetype last = lastFirstLine();
    if (m_syncingBar || value == ScrollBarScale::valueOfLine(m_firstLine, last))
        return;
    m_firstLine = ScrollBarScale::lineOfValue(value, last);
    viewport()->update();
}

// The bar's arrows, page clicks and its Top and Bottom move by lines, not by bar units:
// the view moves its first line and puts the bar where that line stands, before the bar
// takes the position as its value.
void ResultView::stepVerticalBar(int action)
{
    qsizetype target;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        target = m_firstLine + 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        target = m_firstLine - 1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        target = m_firstLine + visibleLineCount();
        break;
    case QAbstractSlider::SliderPageStepSub:
        target = m_firstLine - visibleLineCount();
        break;
    case QAbstractSlider::SliderToMinimum:
        target = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        target = lastFirstLine();
        break;
    default:
        return;
    }
    const qsizetype last = lastFirstLine();
    m_firstLine = std::clamp<qsizetype>(target, 0, last);
    verticalScrollBar()->setSliderPosition(ScrollBarScale::valueOfLine(m_firstLine, last));
    viewport()->update();
}

// Widens the horizontal extent to a line's width. The extent starts from the line with
// the most units; with a proportional font a shorter line can be wider, and the extent
// grows when such a line is painted.
void ResultView::noteLineWidth(int width)
{
    m_contentWidth = std::max(m_contentWidth, width);
    QScrollBar *horizontal = horizontalScrollBar();
    const int viewportWidth = viewport()->width();
    horizontal->setRange(0, std::max(0, m_contentWidth + 2 * textMargin + 1 - viewportWidth));
    horizontal->setPageStep(viewportWidth);
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

// Painting ---------------------------------------------------------------------------------

void ResultView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int lineHeight = fontMetrics().lineSpacing();
    const qsizetype first = firstVisibleLine();
    const qsizetype lines = lineCount();
    int widest = 0;
    for (int row = 0; first + row < lines && row * lineHeight < viewport()->height(); ++row)
        paintLine(painter, first + row, row * lineHeight, widest);

    if (hasFocus()) {
        const QRect caret = cursorRect(m_cursor);
        if (caret.intersects(viewport()->rect()))
            painter.fillRect(caret, palette().color(QPalette::Text));
    }
    if (widest > m_contentWidth)
        noteLineWidth(widest);
}

// Paints the chunks of a line that reach into the viewport, each with the part of the
// selection it holds, and the selected line break as a space's width after the line.
// Chunks left of the viewport are measured, not drawn; none right of it is touched.
// `widest` grows to the line's width when the line ends in sight.
void ResultView::paintLine(QPainter &painter, qsizetype line, int top, int &widest) const
{
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    const int left = textMargin - horizontalScrollBar()->value();
    const int right = viewport()->width();
    const qsizetype selectionFrom = std::min(m_anchor, m_cursor);
    const qsizetype selectionTo = std::max(m_anchor, m_cursor);
    const QPalette &colours = palette();
    const qsizetype start = m_index.lineStart(line);
    const qsizetype end = lineEnd(line);

    int x = left;
    for (qsizetype from = start; from < end && x < right;) {
        const qsizetype to = chunkEnd(from, end);
        const QString chunk = m_text.mid(from, to - from);
        const int width = metrics.horizontalAdvance(chunk);
        if (x + width >= 0) {
            const QPoint baseline(x, top + metrics.ascent());
            painter.setPen(colours.color(QPalette::Text));
            painter.drawText(baseline, chunk);
            const qsizetype selectedFrom = std::max(selectionFrom, from);
            const qsizetype selectedTo = std::min(selectionTo, to);
            if (selectedFrom < selectedTo) {
                const int x1 = x + metrics.horizontalAdvance(chunk.first(selectedFrom - from));
                const int x2 = x + metrics.horizontalAdvance(chunk.first(selectedTo - from));
                const QRect highlight(x1, top, x2 - x1, lineHeight);
                painter.fillRect(highlight, colours.color(QPalette::Highlight));
                painter.save();
                painter.setClipRect(highlight);
                painter.setPen(colours.color(QPalette::HighlightedText));
                painter.drawText(baseline, chunk);
                painter.restore();
            }
        }
        x += width;
        from = to;
        if (from == end)
            widest = std::max(widest, x - left);
    }
    const bool ended = x < right || end == start;
    const bool breakSelected = line + 1 < lineCount() && selectionFrom <= end && selectionTo > end;
    if (ended && breakSelected)
        painter.fillRect(QRect(x, top, metrics.horizontalAdvance(QLatin1Char(' ')), lineHeight),
                         colours.color(QPalette::Highlight));
}

void ResultView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ResultView::scrollContentsBy(int, int) { viewport()->update(); }

void ResultView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_contentWidth = 0;
        m_measuredLongest = m_measuredLongestLength = -1;
        updateScrollBars();
        viewport()->update();
    }
}

void ResultView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ResultView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace ListView
