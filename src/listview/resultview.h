#pragma once

#include "lineindex.h"
#include "sharedtext.h"

#include <QAbstractScrollArea>
#include <functional>

class QMenu;

namespace ListView {

// A read-only, multi-line text box for a text of billions of lines. It holds the text as
// a SharedText (a view of a stored or computed text, read only in ranges) and never
// copies it or lays it out: it paints only the lines in sight, and of those only the
// stretch in sight, so a line of a million characters paints as fast as a short one.
// Setting a text costs O(1) for a text that vouches for its lines, plus indexing the
// units not yet seen otherwise (see LineIndex). Both scroll bars are always shown and
// lines do not wrap. The user selects with the mouse and the keyboard, and copies the
// selection with Ctrl+C or the context menu; the copy keeps the text's own line breaks
// and goes through the clipboard's path (CopyToClipboard), which the memory rule may
// refuse; a refusal is reported to CopyRefused.
//
// Positions are offsets in the text's units. The view keeps its first visible line itself,
// as a qsizetype, and shows it on the vertical scroll bar through ScrollBarScale: one bar
// unit a line while the lines fit in an int, scaled beyond. Dragging the bar maps its value
// back to a line; the bar's arrows and page clicks, the wheel and the keys move by whole
// lines, so a list of billions of lines scrolls line by line to its last line.
// Horizontal geometry measures a line in chunks of up to chunkUnits units from its start,
// each shaped on its own, so finding a column costs O(units up to it), never the line.
// resultview.cpp holds the text, geometry, scrolling and painting; resultviewinput.cpp the
// keys, wheel, mouse and context menu, which act through the former's members; and
// resultviewjump.cpp the jumps to a line (by the text's lines or the list's) that going to
// a line and finding make.
class ResultView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Pixels between the viewport's left edge and the text at horizontal scroll 0.
    static constexpr int textMargin = 4;
    static constexpr qsizetype chunkUnits = 256;

    explicit ResultView(QWidget *parent = nullptr);

    // A longer view of the text shown (same source) keeps the selection and the scroll
    // position and costs O(units added); any other text resets them and costs O(its size),
    // or O(1) when it vouches for uniform lines.
    void setText(const SharedText &text);
    const SharedText &text() const { return m_text; }

    const LineIndex &lineIndex() const { return m_index; }
    qsizetype lineCount() const { return m_index.lineCount(); }
    // A copy of a line's text without its break: O(its length).
    QString line(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const { return lineEnd(line) - m_index.lineStart(line); }

    qsizetype firstVisibleLine() const { return m_firstLine; }
    // Scrolls so that `line` (clamped to the lines there are) is the first in sight.
    void setFirstVisibleLine(qsizetype line);
    // Lines that fit wholly in the viewport; at least 1.
    int visibleLineCount() const;

    qsizetype cursorPosition() const { return m_cursor; }
    qsizetype anchorPosition() const { return m_anchor; }
    void setSelection(qsizetype anchor, qsizetype cursor);
    bool hasSelection() const { return m_anchor != m_cursor; }
    // A copy of the selected units: O(selection).
    QString selectedText() const;

    // The nearest position at or before the given one that does not split a "\r\n" or a
    // surrogate pair, within the text. Reads two units.
    qsizetype snapped(qsizetype position) const;
    // The position nearest to a point in viewport coordinates.
    qsizetype positionAt(const QPoint &point) const;
    // The caret's rectangle at a position, in viewport coordinates. A position inside a
    // "\r\n" or past the text has the caret at its line's end. O(column).
    QRect cursorRect(qsizetype position) const;

    QMenu *createStandardContextMenu(QWidget *parent = nullptr);

    // The line that holds the caret.
    qsizetype cursorLine() const { return m_index.lineOf(m_cursor); }
    // Puts the caret at the start of `line` (clamped to the lines there are), with nothing
    // selected, and scrolls the line into sight: a third down the view when it was out of
    // sight. Costs finding one line's start (O(1) on a list that vouches for its lines).
    void goToLine(qsizetype line);
    // Selects `line` whole, without its break, the caret at its end, scrolled into sight
    // as goToLine() does.
    void selectLine(qsizetype line);

    // The lines of a list as the list counts them, the numbers that finding, going to a
    // line and lettrune-list share: one an entry (an arrangement), whatever line breaks it
    // holds, found by arithmetic (TextSource::listLineLength). A text that is no list
    // counts the lines its breaks make, as lineCount() does. O(1), or as lineCount().
    qsizetype listLineCount() const;
    // The list line that holds a position.
    qsizetype listLineOf(qsizetype position) const;
    qsizetype listLineStart(qsizetype line) const;
    qsizetype listLineEnd(qsizetype line) const;
    // goToLine() and selectLine() by list line.
    void goToListLine(qsizetype line);
    void selectListLine(qsizetype line);

    // Gives the rows under the text to a strip of `pixels` (a tool bar over the box), or
    // back to the text with 0. The box's own size stays.
    void setBottomMargin(int pixels);

signals:
    // A text that is not the shown one grown (a new search's list, or none) took its
    // place: what was said about the old one no longer holds.
    void textReplaced();

public:
    // Called when a copy is refused because its data would not fit in memory.
    std::function<void()> CopyRefused;
    // Called with the context menu before it opens, to add a tool's items.
    std::function<void(QMenu *)> ExtendContextMenu;

public slots:
    void selectAll();
    // Puts the selection on the clipboard; false (and CopyRefused) when it was refused.
    bool copy();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct KeyMove;
    static const KeyMove keyMoves[];

    qsizetype lineEnd(qsizetype line) const { return m_index.lineEnd(m_text, line); }
    qsizetype chunkEnd(qsizetype from, qsizetype lineEnd) const;
    int advance(qsizetype from, qsizetype to) const;
    int columnX(qsizetype line, qsizetype column) const;
    qsizetype columnAt(qsizetype line, int x) const;
    int lineWidthEstimate(qsizetype line) const;
    bool isWordAt(qsizetype position) const;
    qsizetype nextPosition(qsizetype position) const;
    qsizetype previousPosition(qsizetype position) const;
    qsizetype positionOnLine(qsizetype line, int x) const;

    // The targets of the key moves that stay on the text's units.
    qsizetype nextCharTarget(bool extend) const;
    qsizetype previousCharTarget(bool extend) const;
    qsizetype nextWordTarget(bool extend) const;
    qsizetype previousWordTarget(bool extend) const;
    qsizetype lineStartTarget(bool extend) const;
    qsizetype lineEndTarget(bool extend) const;
    qsizetype textStartTarget(bool extend) const;
    qsizetype textEndTarget(bool extend) const;
    void moveVertically(qsizetype lines, bool scrollPage, bool extend);

    void moveCursor(qsizetype position, bool extend);
    void showRange(qsizetype anchor, qsizetype cursor);
    void ensureCursorVisible();
    void updateScrollBars();
    // The greatest first visible line: the one that shows the last line at the bottom.
    qsizetype lastFirstLine() const;
    void syncVerticalBar();
    void followVerticalBar(int value);
    void stepVerticalBar(int action);
    void noteLineWidth(int width);
    void paintLine(QPainter &painter, qsizetype line, int top, int &widest) const;

    SharedText m_text;
    LineIndex m_index;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    qsizetype m_firstLine = 0;
    bool m_syncingBar = false; // the view is setting the vertical bar; its value follows the view
    double m_wheelLines = 0;   // wheel turns not yet scrolled, in lines
    int m_goalX = -1;          // the x that up and down moves keep, -1 when none
    bool m_selecting = false;  // a left-button drag is under way
    int m_contentWidth = 0;    // widest line measured for this text, in pixels
    qsizetype m_measuredLongest = -1;
    qsizetype m_measuredLongestLength = -1;
};

} // namespace ListView
