/*
 * Keeps a line index over a text that only grows and paints that text in a read-only scroll area
 * with a caret, a selection and copying. setText compares the new text with the held one: a grown
 * view of the same buffer lets LineIndex::extend scan only the new units, while any other text
 * clears and rebuilds the index and resets selection and scrolling. Painting, hit testing and
 * every cursor move map between unit positions and lines through lineOf, lineStart and lineEnd.
 * The horizontal extent starts from the line with the most units and widens as painted lines prove
 * wider. Cursor and anchor are snapped so they do not split a "\r\n" or a surrogate pair.
 */
#include "resultview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace Runtime {

namespace {

bool isBreak(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

// The first "\r" or "\n" in [from, end), or end. Looks at four units per step: a unit
// below 14 sets its top bit in the mask (with no misses; a hit past the first may be
// false), and only a step with a hit is looked at unit by unit. Letters never hit.
const char16_t *findBreak(const char16_t *from, const char16_t *end)
{
    constexpr std::uint64_t ones = 0x0001000100010001u;
    constexpr std::uint64_t highs = 0x8000800080008000u;
    const char16_t *at = from;
    for (; end - at >= 4; at += 4) {
        std::uint64_t units;
        // memcpy reads four units as one integer without alignment or aliasing trouble; the test
        // below only decides whether to look closer, so the order of the lanes in the integer does
        // not matter.
        std::memcpy(&units, at, sizeof units);
        // Subtracting 14 from each 16-bit lane sets a lane's top bit when the unit was below 14,
        // and "& ~units" drops lanes whose own top bit was already set. For example 'A' (0x41)
        // gives 0x33 with no top bit, while '\n' (10) wraps to 0xFFFC, which is a hit; a borrow
        // into a higher lane can flag it falsely, but the lowest small unit is always flagged.
        if (((units - ones * 14) & ~units & highs) == 0)
            continue;
        for (int k = 0; k < 4; ++k)
            if (isBreak(at[k]))
                return at + k;
    }
    // The last zero to three units, which do not fill a block, are checked one by one.
    for (; at < end; ++at)
        if (isBreak(*at))
            return at;
    return end;
}

// Word moves and double-click selection use this rule; line breaks and punctuation are not word
// units, so a word move can cross lines.
bool isWordUnit(QChar unit) { return unit.isLetterOrNumber() || unit == u'_'; }

// Scroll bars take int: a negative range such as lineCount() - shown with fewer lines than fit
// becomes 0, and a huge line number is capped.
int clampToInt(qsizetype value) { return int(std::clamp<qsizetype>(value, 0, INT_MAX)); }

} // namespace

// Resumes at m_scanned, so each call examines only the units added since the last one. In uniform
// mode a break keeps the mode only if it is "\r\n" and its line has the length of the first ended
// line; anything else goes through becomeIrregular, and from then on every break is appended by
// addBreak.
void LineIndex::extend(QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = m_scanned;
    // A text no longer than the part already seen adds nothing.
    if (at >= size)
        return;
    m_indexed += size - at;
    m_scanned = size;

    // A "\r" that ended the text seen so far was taken for a lone break; followed by
    // "\n" it is the first half of one "\r\n", and the next line starts a unit later.
    if (m_uniform && m_pendingReturn >= 0) {
        if (units[at] == u'\n') {
            // A pending "\r" is only held when its line already matched the uniform length or was
            // the first, so this either sets the length or repeats it; e.g. "ab\r" then "\n" gives
            // length 2 - 0 = 2.
            m_lineLength = m_pendingReturn - lineStart(m_breaks);
            ++m_breaks;
            m_pendingReturn = -1;
            ++at;
        } else {
            // The unit after the held "\r" is not "\n", so it was a lone break and the text is not
            // uniform; becomeIrregular records that "\r" as a one-unit break.
            becomeIrregular();
        }
    } else if (!m_uniform && units[at - 1] == u'\r' && units[at] == u'\n') {
        m_starts.back() = at + 1;
        ++at;
    }

    while (at < size) {
        // found is the offset of the next break in the whole text, or size when none is left.
        const qsizetype found = findBreak(units + at, units + size) - units;
        if (found == size)
            break;
        // A "\r" at the very end of the text seen so far counts as lone for now.
        const bool pair = units[found] == u'\r' && found + 1 < size && units[found + 1] == u'\n';
        const qsizetype next = found + (pair ? 2 : 1);
        if (m_uniform) {
            const qsizetype lineLength = found - lineStart(m_breaks);
            // m_lineLength < 0 means this is the first break, which fixes the length every later
            // ended line must have.
            if (m_lineLength < 0 || lineLength == m_lineLength) {
                if (pair) {
                    m_lineLength = lineLength;
                    ++m_breaks;
                    at = next;
                    continue;
                }
                // A trailing "\r" may still become "\r\n" once more text arrives, so it is held as
                // pending instead of ending uniformity; e.g. "ab\r\ncd\r" keeps length 2 with the
                // pending "\r" at 6.
                if (units[found] == u'\r' && next == size) {
                    m_pendingReturn = found;
                    break;
                }
            }
            // A lone "\n", a lone "\r" inside the text or a line of another length ends uniform
            // mode.
            becomeIrregular();
        }
        // The next line starts after the one or two units of the break.
        addBreak(found, next);
        at = next;
    }
}

void LineIndex::becomeIrregular()
{
    m_starts.reserve(std::size_t(m_breaks + 1));
    for (qsizetype line = 0; line <= m_breaks; ++line)
        m_starts.push_back(lineStart(line));
    if (m_breaks > 0) {
        m_longestEnded = 0;
        m_longestEndedLength = m_lineLength;
    }
    // Must come after the loop above, since lineStart reads the formula only while m_uniform is
    // true.
    m_uniform = false;
    if (m_pendingReturn >= 0) {
        addBreak(m_pendingReturn, m_pendingReturn + 1);
        m_pendingReturn = -1;
    }
}

// Records a break that ends the last stored line at `at`, updates the longest ended line, and
// appends the start of the next line.
void LineIndex::addBreak(qsizetype at, qsizetype nextStart)
{
    // Grows the table once for the rest of the text at the mean line length so far,
    // rather than by doubling and copying all the way through a long text.
    if (m_starts.size() == m_starts.capacity()) {
        const qsizetype lines = qsizetype(m_starts.size());
        // For example, 3 lines in the first 300 units give a mean of 100; with m_scanned 10,300
        // the table is sized for 3 + 1 + 100 = 104 starts, and at least doubled so growth stays
        // amortized.
        const qsizetype meanLength = std::max<qsizetype>(1, nextStart / lines);
        const qsizetype expected = lines + 1 + (m_scanned - nextStart) / meanLength;
        m_starts.reserve(std::size_t(std::max(expected, 2 * lines)));
    }
    const qsizetype length = at - m_starts.back();
    // The strict comparison keeps the earliest of equally long lines.
    if (length > m_longestEndedLength) {
        m_longestEnded = qsizetype(m_starts.size()) - 1;
        m_longestEndedLength = length;
    }
    m_starts.push_back(nextStart);
}

qsizetype LineIndex::lineCount() const
{
    // Uniform: one line more than breaks, plus one for the line after a pending "\r"; e.g.
    // "ab\r\ncd\r" has 1 break and a pending "\r", so 3 lines.
    return m_uniform ? m_breaks + (m_pendingReturn >= 0 ? 2 : 1) : qsizetype(m_starts.size());
}

qsizetype LineIndex::lineStart(qsizetype line) const
{
    if (!m_uniform)
        return m_starts[std::size_t(line)];
    return line > m_breaks ? m_pendingReturn + 1 : line * (m_lineLength + 2);
}

qsizetype LineIndex::lineEnd(QStringView text, qsizetype line) const
{
    // The last line runs to the end of the text seen so far.
    if (line + 1 >= lineCount())
        return m_scanned;
    if (m_uniform)
        return line == m_breaks ? m_pendingReturn : lineStart(line) + m_lineLength;
    const qsizetype next = m_starts[std::size_t(line + 1)];
    const bool pair = next - 2 >= m_starts[std::size_t(line)] && text[next - 1] == u'\n' && text[next - 2] == u'\r';
    return next - (pair ? 2 : 1);
}

qsizetype LineIndex::lineOf(qsizetype position) const
{
    if (m_uniform) {
        // Positions past a pending "\r" belong to the extra line after it.
        if (m_pendingReturn >= 0 && position > m_pendingReturn)
            return m_breaks + 1;
        return m_breaks == 0 ? 0 : std::min(position / (m_lineLength + 2), m_breaks);
    }
    // upper_bound finds the first start past the position; the line before it holds the position.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return std::max<qsizetype>(0, qsizetype(after - m_starts.begin()) - 1);
}

qsizetype LineIndex::longestLine() const
{
    const qsizetype last = lineCount() - 1;
    // The last line is still open, so its length is measured against the text seen so far.
    const qsizetype lastLength = m_scanned - lineStart(last);
    if (!m_uniform)
        return lastLength > m_longestEndedLength ? last : m_longestEnded;
    // Every ended line of a uniform text has the first one's length.
    const qsizetype endedLength = m_pendingReturn >= 0 ? m_pendingReturn - lineStart(m_breaks)
                                  : m_breaks > 0      ? m_lineLength
                                                      : -1;
    // Ties go to an ended line.
    return lastLength > endedLength ? last : 0;
}

ResultView::ResultView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Sets the ranges for the empty text's single line.
    updateScrollBars();
}

void ResultView::setText(const SharedText &text)
{
    // The box holds its text, so that text's buffer is alive and no other buffer can sit
    // at its address: the same address means the same buffer, which only grows.
    const bool grows = text.sharesBufferWith(m_text) && text.size() >= m_text.size();
    m_text = text;
    if (grows) {
        m_index.extend(textView());
        // A grown text can turn a position at the old end into the middle of a "\r\n" or a
        // surrogate pair, so both ends are re-snapped.
        m_anchor = snapped(m_anchor);
        m_cursor = snapped(m_cursor);
    } else {
        // clear() keeps the count of units examined, which is not reset by a new text.
        m_index.clear();
        m_index.extend(textView());
        m_anchor = m_cursor = 0;
        m_goalX = -1;
        m_contentWidth = 0;
        // -1 forces updateScrollBars to measure the longest line of the new text.
        m_measuredLongest = m_measuredLongestLength = -1;
    }
    updateScrollBars();
    // A grown text keeps its scroll position; only a new text goes back to the top left.
    if (!grows) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    viewport()->update();
}

QStringView ResultView::line(qsizetype line) const
{
    const qsizetype start = m_index.lineStart(line);
    // The slice leaves out the line's break.
    return textView().sliced(start, lineEnd(line) - start);
}

// The vertical scroll value counts whole lines, so it is the first line shown.
qsizetype ResultView::firstVisibleLine() const { return verticalScrollBar()->value(); }

int ResultView::visibleLineCount() const
{
    // Integer division counts only lines that fit wholly: 100 pixels at 16 per line gives 6.
    return std::max(1, viewport()->height() / fontMetrics().lineSpacing());
}

void ResultView::setSelection(qsizetype anchor, qsizetype cursor)
{
    m_anchor = snapped(anchor);
    m_cursor = snapped(cursor);
    m_goalX = -1;
    viewport()->update();
}

QString ResultView::selectedText() const
{
    // The selection runs between the two ends whichever comes first.
    const qsizetype from = std::min(m_anchor, m_cursor);
    return textView().sliced(from, std::max(m_anchor, m_cursor) - from).toString();
}

void ResultView::selectAll() { setSelection(0, m_text.size()); }

void ResultView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

int ResultView::columnX(qsizetype line, qsizetype column) const
{
    // Column 0 skips building and measuring an empty string.
    return column == 0 ? 0 : fontMetrics().horizontalAdvance(this->line(line).first(column).toString());
}

// The column whose left edge is nearest to x (pixels from the line's left end): a binary
// search over the widths of the line's beginnings, O(length × log length).
qsizetype ResultView::columnAt(qsizetype line, int x) const
{
    const QString text = this->line(line).toString();
    const QFontMetrics metrics = fontMetrics();
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding middle up lets low = middle always make progress; the loop ends at the longest
        // prefix no wider than x, which is 0 for a negative x.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.first(middle)) <= x)
            low = middle;
        else
            high = middle - 1;
    }
    // Then steps one unit on when x is nearer the next edge: left 10, right 18 and x 15 give 5 >
    // 3, so the column after.
    if (low < text.size()) {
        const int left = metrics.horizontalAdvance(text.first(low));
        const int right = metrics.horizontalAdvance(text.first(low + 1));
        if (x - left > right - x)
            ++low;
    }
    return low;
}

// The nearest position at or before the given one that does not split a "\r\n" or a
// surrogate pair, within the text.
qsizetype ResultView::snapped(qsizetype position) const
{
    const QStringView text = textView();
    // Out-of-range positions are clamped to the text first.
    position = std::clamp<qsizetype>(position, 0, text.size());
    // Steps back one unit, onto the "\r" or the high surrogate.
    if (position > 0 && position < text.size()
        && ((text[position - 1] == u'\r' && text[position] == u'\n')
            || (text[position - 1].isHighSurrogate() && text[position].isLowSurrogate())))
        --position;
    return position;
}

qsizetype ResultView::nextPosition(qsizetype position) const
{
    const qsizetype line = m_index.lineOf(position);
    // At or past the line's end the move skips the whole break to the next line's start; at the
    // end of the text the position stays.
    if (position >= lineEnd(line))
        return line + 1 < lineCount() ? m_index.lineStart(line + 1) : position;
    const QStringView text = textView();
    // A surrogate pair is stepped over as one character.
    const bool pair = text[position].isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate();
    return position + (pair ? 2 : 1);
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
    // Floor division so points above the viewport get negative rows: y -1 and y -16 at 16 pixels
    // give row -1, y -17 gives -2.
    const int row = point.y() >= 0 ? point.y() / lineHeight : -1 - (-point.y() - 1) / lineHeight;
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, lineCount() - 1);
    // Turns the viewport x into an x along the line by adding the scroll and taking off the
    // margin.
    return positionOnLine(line, point.x() + horizontalScrollBar()->value() - textMargin);
}

QRect ResultView::cursorRect(qsizetype position) const
{
    const int lineHeight = fontMetrics().lineSpacing();
    const qsizetype line = m_index.lineOf(position);
    const int x = textMargin - horizontalScrollBar()->value() + columnX(line, position - m_index.lineStart(line));
    const qsizetype row = line - firstVisibleLine();
    // The row's pixel offset is clamped to half the int range so a far-off line cannot overflow,
    // with room left for adding the height.
    return QRect(x, int(std::clamp<qsizetype>(row * lineHeight, INT_MIN / 2, INT_MAX / 2)), 1, lineHeight);
}

void ResultView::moveCursor(qsizetype position, bool extend)
{
    m_cursor = position;
    if (!extend)
        m_anchor = position;
    // Any move clears the goal x; verticalMove sets it again afterwards.
    m_goalX = -1;
    ensureCursorVisible();
    viewport()->update();
}

void ResultView::ensureCursorVisible()
{
    const qsizetype line = m_index.lineOf(m_cursor);
    const qsizetype first = firstVisibleLine();
    const int shown = visibleLineCount();
    QScrollBar *vertical = verticalScrollBar();
    // Scrolls only as far as needed, bringing the line to the top or the bottom.
    if (line < first)
        vertical->setValue(clampToInt(line));
    else if (line >= first + shown)
        vertical->setValue(clampToInt(line - shown + 1));

    const int x = textMargin + columnX(line, m_cursor - m_index.lineStart(line));
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // Keeps textMargin pixels around the caret on both sides.
    if (x - textMargin < horizontal->value())
        horizontal->setValue(x - textMargin);
    else if (x + textMargin > horizontal->value() + width)
        horizontal->setValue(x + textMargin - width);
}

void ResultView::updateScrollBars()
{
    // Only the line with the most units is measured, and only when that line or its length has
    // changed, so a long text is not laid out in full.
    const qsizetype longest = m_index.longestLine();
    const QStringView longestText = line(longest);
    if (longest != m_measuredLongest || longestText.size() != m_measuredLongestLength) {
        m_measuredLongest = longest;
        m_measuredLongestLength = longestText.size();
        m_contentWidth = std::max(m_contentWidth, fontMetrics().horizontalAdvance(longestText.toString()));
    }
    const int shown = visibleLineCount();
    QScrollBar *vertical = verticalScrollBar();
    // The range lets the last line reach the bottom of the viewport.
    vertical->setRange(0, clampToInt(lineCount() - shown));
    vertical->setPageStep(shown);
    vertical->setSingleStep(1);
    noteLineWidth(m_contentWidth);
}

// Widens the horizontal extent to a line's width. The extent starts from the line with
// the most units; with a proportional font a shorter line can be wider, and the extent
// grows when such a line is painted.
void ResultView::noteLineWidth(int width)
{
    m_contentWidth = std::max(m_contentWidth, width);
    QScrollBar *horizontal = horizontalScrollBar();
    const int viewportWidth = viewport()->width();
    // Adds the margin on both sides and one pixel for a caret at the end of the widest line.
    horizontal->setRange(0, std::max(0, m_contentWidth + 2 * textMargin + 1 - viewportWidth));
    horizontal->setPageStep(viewportWidth);
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
}

void ResultView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    const int left = textMargin - horizontalScrollBar()->value();
    const qsizetype selectionFrom = std::min(m_anchor, m_cursor);
    const qsizetype selectionTo = std::max(m_anchor, m_cursor);
    const QPalette &colours = palette();
    const qsizetype first = firstVisibleLine();
    const qsizetype lines = lineCount();
    int widest = 0;

    // Draws rows while their top is inside the viewport, so a partly shown last row is painted
    // too.
    for (int row = 0; first + row < lines && row * lineHeight < viewport()->height(); ++row) {
        const qsizetype line = first + row;
        const qsizetype start = m_index.lineStart(line);
        const qsizetype end = lineEnd(line);
        // Only the lines in sight are copied out of the text.
        const QString text = textView().sliced(start, end - start).toString();
        const int top = row * lineHeight;
        const QPoint baseline(left, top + metrics.ascent());
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(baseline, text);
        widest = std::max(widest, metrics.horizontalAdvance(text));

        const qsizetype from = std::max(selectionFrom, start);
        const qsizetype to = std::min(selectionTo, end);
        // The break is selected when the selection covers this line's end and goes on past it; it
        // is shown as one space's width.
        const bool breakSelected = line + 1 < lines && selectionFrom <= end && selectionTo > end;
        if (from < to || breakSelected) {
            const int x1 = metrics.horizontalAdvance(text.first(from - start));
            int x2 = metrics.horizontalAdvance(text.first(to - start));
            if (breakSelected)
                x2 += metrics.horizontalAdvance(QLatin1Char(' '));
            const QRect highlight(left + x1, top, x2 - x1, lineHeight);
            painter.fillRect(highlight, colours.color(QPalette::Highlight));
            // The text is drawn again in the highlighted colour, clipped to the highlight, so
            // colours change exactly at its edges.
            painter.save();
            painter.setClipRect(highlight);
            painter.setPen(colours.color(QPalette::HighlightedText));
            painter.drawText(baseline, text);
            painter.restore();
        }
    }

    // The caret is shown only while the view has focus.
    if (hasFocus()) {
        const QRect caret = cursorRect(m_cursor);
        if (caret.intersects(viewport()->rect()))
            painter.fillRect(caret, colours.color(QPalette::Text));
    }
    // A painted line wider than the extent so far widens the horizontal range.
    if (widest > m_contentWidth)
        noteLineWidth(widest);
}

void ResultView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Painting reads the scroll values itself, so a scroll repaints the viewport instead of moving
// pixels.
void ResultView::scrollContentsBy(int, int) { viewport()->update(); }

void ResultView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Widths depend on the font, so the extent is dropped and the longest line is measured again.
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
    // Repaints so the caret appears or disappears with focus.
    viewport()->update();
}

void ResultView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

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

    enum class Move { NextChar, PreviousChar, NextWord, PreviousWord, NextLine, PreviousLine, StartOfLine, EndOfLine,
                      NextPage, PreviousPage, StartOfText, EndOfText };
    struct Binding {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Move kind;
    };
    // Bindings are tried in order and the first match wins.
    static const Binding bindings[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousLine},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::StartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::EndOfLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::StartOfText},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::EndOfText},
    };
    const Binding *binding = nullptr;
    bool extend = false;
    for (const Binding &candidate : bindings) {
        // The select sequence is checked first; extend holds the result for the matched entry.
        extend = event->matches(candidate.select);
        if (extend || event->matches(candidate.move)) {
            binding = &candidate;
            break;
        }
    }
    if (!binding) {
        // Unbound keys are ignored so they pass on to the parent.
        event->ignore();
        return;
    }

    const QStringView text = textView();
    const qsizetype line = m_index.lineOf(m_cursor);
    // Moves by a count of lines while keeping a goal x, so a caret that passes short lines returns
    // to its column on longer ones.
    auto verticalMove = [&](qsizetype lines, bool scrollPage) {
        const int goalX = m_goalX >= 0 ? m_goalX : columnX(line, m_cursor - m_index.lineStart(line));
        const qsizetype target = std::clamp<qsizetype>(line + lines, 0, lineCount() - 1);
        // A page move scrolls the view by the same count of lines as the caret.
        if (scrollPage)
            verticalScrollBar()->setValue(clampToInt(firstVisibleLine() + lines));
        // At the first or last line the move clamps to the same line and the caret stays where it
        // is.
        moveCursor(target == line ? m_cursor : positionOnLine(target, goalX), extend);
        // Set after moveCursor, which clears it.
        m_goalX = goalX;
    };
    switch (binding->kind) {
    case Move::NextChar:
        // Without Shift, an existing selection collapses to its right end instead of moving.
        moveCursor(!extend && hasSelection() ? std::max(m_anchor, m_cursor) : nextPosition(m_cursor), extend);
        break;
    case Move::PreviousChar:
        moveCursor(!extend && hasSelection() ? std::min(m_anchor, m_cursor) : previousPosition(m_cursor), extend);
        break;
    case Move::NextWord: {
        qsizetype at = m_cursor;
        // Skips the rest of the current word, then the units up to the next word's start.
        while (at < text.size() && isWordUnit(text[at]))
            ++at;
        while (at < text.size() && !isWordUnit(text[at]))
            ++at;
        moveCursor(snapped(at), extend);
        break;
    }
    case Move::PreviousWord: {
        qsizetype at = m_cursor;
        // Skips non-word units backwards, then the word before them, landing on its first unit.
        while (at > 0 && !isWordUnit(text[at - 1]))
            --at;
        while (at > 0 && isWordUnit(text[at - 1]))
            --at;
        moveCursor(snapped(at), extend);
        break;
    }
    case Move::NextLine:
        verticalMove(1, false);
        break;
    case Move::PreviousLine:
        verticalMove(-1, false);
        break;
    case Move::StartOfLine:
        moveCursor(m_index.lineStart(line), extend);
        break;
    case Move::EndOfLine:
        moveCursor(lineEnd(line), extend);
        break;
    case Move::NextPage:
        verticalMove(visibleLineCount(), true);
        break;
    case Move::PreviousPage:
        verticalMove(-visibleLineCount(), true);
        break;
    case Move::StartOfText:
        moveCursor(0, extend);
        break;
    case Move::EndOfText:
        moveCursor(text.size(), extend);
        break;
    }
}

void ResultView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_selecting = true;
    // Shift keeps the anchor, so the click extends the selection.
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ResultView::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a press that started here, or with the left button released, are passed on.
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
    const QStringView text = textView();
    const qsizetype at = positionAt(event->position().toPoint());
    const qsizetype line = m_index.lineOf(at);
    const qsizetype start = m_index.lineStart(line);
    const qsizetype end = lineEnd(line);
    qsizetype from = at;
    qsizetype to = at;
    // Grows the selection both ways across word units, but only inside the clicked line.
    if (at < end && isWordUnit(text[at])) {
        while (from > start && isWordUnit(text[from - 1]))
            --from;
        while (to < end && isWordUnit(text[to]))
            ++to;
    } else if (at < end) {
        // A unit that is not in a word selects one character; a click at the line's end selects
        // nothing.
        to = nextPosition(at);
    }
    setSelection(from, to);
    // A drag after the double click keeps the anchor at the word's start and extends from there.
    m_selecting = true;
}

QMenu *ResultView::createStandardContextMenu(QWidget *parent)
{
    // The caller owns the returned menu.
    auto *menu = new QMenu(parent);
    QAction *copyAction = menu->addAction(tr("&Copy"), this, &ResultView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    // Enabled states are fixed from the selection at the time the menu is built.
    copyAction->setEnabled(hasSelection());
    menu->addSeparator();
    QAction *selectAllAction = menu->addAction(tr("Select All"), this, &ResultView::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(!m_text.isEmpty());
    return menu;
}

void ResultView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(this);
    // The popup is not waited on, so the menu deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace Runtime
