#pragma once

#include "sharedtext.h"

#include <QAbstractScrollArea>
#include <QStringView>
#include <vector>

class QMenu;

namespace Runtime {

// Where the lines of a text start. Lines end at "\r\n", or at a lone "\r" or "\n", as in
// a text box; the text has one line more than it has line breaks.
//
// The index is built by extending it over a text that only ever grows: extend() examines
// only the units past those it has already seen, so following a growing text costs O(new
// units) in all. While every line break is "\r\n" and every line but the last has the same
// length (a result list), the index keeps that one length instead of a start per line; the
// first irregular break turns it into a table of starts. A text cut between the "\r" and
// the "\n" of a break stays uniform.
class LineIndex {
public:
    // Indexes the units of `text` past those already seen. The units already seen must be
    // unchanged; a text of another content needs clear() first.
    void extend(QStringView text);
    void clear() { *this = LineIndex(m_indexed); }

    // Units examined over the index's life, clear() included: a measure of its work.
    qsizetype unitsIndexed() const { return m_indexed; }
    qsizetype lineCount() const;
    qsizetype lineStart(qsizetype line) const;
    // The end of the line's text, before its line break; needs the indexed text.
    qsizetype lineEnd(QStringView text, qsizetype line) const;
    // The line that holds the position (a position on a line break belongs to the line
    // it ends). O(1) for a uniform text, O(log lines) otherwise.
    qsizetype lineOf(qsizetype position) const;
    // A line with the most units.
    qsizetype longestLine() const;

    bool isUniform() const { return m_uniform; }
    // How many line starts are held one by one: 0 while the text is uniform.
    qsizetype storedStarts() const { return qsizetype(m_starts.size()); }

    LineIndex() = default;

private:
    explicit LineIndex(qsizetype indexed) : m_indexed(indexed) {}
    void becomeIrregular();
    void addBreak(qsizetype at, qsizetype nextStart);

    qsizetype m_indexed = 0;
    qsizetype m_scanned = 0;   // the length of the text indexed so far
    bool m_uniform = true;
    qsizetype m_breaks = 0;         // uniform: line breaks seen
    qsizetype m_lineLength = -1;    // uniform: the length of every ended line, -1 before the first break
    qsizetype m_pendingReturn = -1; // uniform: where a "\r" ends the text, at the next break's place
    std::vector<qsizetype> m_starts;   // irregular: the start of every line
    qsizetype m_longestEnded = -1;     // irregular: a longest line among those ended by a break
    qsizetype m_longestEndedLength = -1;
};

// A read-only, multi-line text box for a text of millions of lines. It holds the text as
// a SharedText and never copies it or lays it out: it paints only the lines in sight and
// measures only those, so setting a text costs O(1) plus indexing the units it has not
// seen (see LineIndex). Both scroll bars are always shown and lines do not wrap. The user
// selects with the mouse and the keyboard, and copies the selection with Ctrl+C or the
// context menu; the copy keeps the text's own line breaks.
//
// Positions are offsets in the text's UTF-16 units; the vertical scroll bar counts lines.
class ResultView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Pixels between the viewport's left edge and the text at horizontal scroll 0.
    static constexpr int textMargin = 4;

    explicit ResultView(QWidget *parent = nullptr);

    // A longer view of the text shown (same buffer) keeps the selection and the scroll
    // position and costs O(units added); any other text resets them and costs O(its size).
    void setText(const SharedText &text);
    const SharedText &text() const { return m_text; }

    const LineIndex &lineIndex() const { return m_index; }
    qsizetype lineCount() const { return m_index.lineCount(); }
    QStringView line(qsizetype line) const;

    qsizetype firstVisibleLine() const;
    // Lines that fit wholly in the viewport; at least 1.
    int visibleLineCount() const;

    qsizetype cursorPosition() const { return m_cursor; }
    qsizetype anchorPosition() const { return m_anchor; }
    void setSelection(qsizetype anchor, qsizetype cursor);
    bool hasSelection() const { return m_anchor != m_cursor; }
    // A copy of the selected units: O(selection).
    QString selectedText() const;

    // The position nearest to a point in viewport coordinates.
    qsizetype positionAt(const QPoint &point) const;
    // The caret's rectangle at a position, in viewport coordinates.
    QRect cursorRect(qsizetype position) const;

    QMenu *createStandardContextMenu(QWidget *parent = nullptr);

public slots:
    void selectAll();
    void copy() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QStringView textView() const { return m_text.view(); }
    qsizetype lineEnd(qsizetype line) const { return m_index.lineEnd(textView(), line); }
    int columnX(qsizetype line, qsizetype column) const;
    qsizetype columnAt(qsizetype line, int x) const;
    qsizetype snapped(qsizetype position) const;
    qsizetype nextPosition(qsizetype position) const;
    qsizetype previousPosition(qsizetype position) const;
    qsizetype positionOnLine(qsizetype line, int x) const;
    void moveCursor(qsizetype position, bool extend);
    void ensureCursorVisible();
    void updateScrollBars();
    void noteLineWidth(int width);

    SharedText m_text;
    LineIndex m_index;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    int m_goalX = -1;          // the x that up and down moves keep, -1 when none
    bool m_selecting = false;  // a left-button drag is under way
    int m_contentWidth = 0;    // widest line measured for this text, in pixels
    qsizetype m_measuredLongest = -1;
    qsizetype m_measuredLongestLength = -1;
};

} // namespace Runtime
