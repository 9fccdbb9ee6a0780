#pragma once

#include "sharedtext.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <functional>

namespace ListView {

class ResultView;

// What assistive technology (a screen reader, AT-SPI on Linux) sees of a ResultView: a
// read-only, multi-line text, named after the label that leads to it ("Combinations:"),
// with its characters, lines, words, caret, selection and geometry.
//
// The accessibility API counts in int, so it is served a window of the view's text: the
// whole text while it fits in an int, otherwise windowUnits units or fewer around the
// caret, starting and (where lines allow) ending at a line start. Every offset given or
// taken counts from the window's start. The window stays put while the caret keeps
// windowMargin units from its inner edges, and moves to centre on the caret when it
// comes closer or leaves; the view's ResultViewAccessibleNotice then says so with text
// and caret events, so that a screen reader reads the lines at the caret anywhere in a
// list of billions of lines. A window that reaches the end of a growing text grows with
// it up to windowUnits.
//
// Every answer is read from the view's SharedText in the range asked for, and lines are
// found through the view's LineIndex, so a question costs O(its answer) plus O(the
// line's length) for word boundaries and geometry, never O(the text): reading one line
// near the end of a list of millions of lines copies that line only. A tool that asks
// for the whole text (text(0, characterCount())) gets the window; nothing here asks for
// more than it was asked.
class ResultViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    static constexpr qsizetype windowUnits = qsizetype(1) << 22;
    static constexpr qsizetype windowMargin = windowUnits / 8;

    // The units of the view's text that are served, [start, end).
    struct TextWindow {
        qsizetype start = 0;
        qsizetype end = 0;
        int length() const { return int(end - start); }
        // A position in the text as an offset in the window, and back; both clamped to it.
        int offsetOf(qsizetype position) const { return int(std::clamp(position, start, end) - start); }
        qsizetype positionOf(int offset) const { return std::clamp<qsizetype>(start + offset, start, end); }
    };

    explicit ResultViewAccessible(ResultView *view);

    // The window for the view's text and caret as they are now: the one served last,
    // grown or moved as the text and the caret require. O(1) while it stays; a move costs
    // two line lookups.
    TextWindow textWindow() const;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    using QAccessibleWidget::text; // Name: the leading label's caption; Description: the tooltip

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    ResultView *view() const;
    // The [start, end) in the text of the piece of the given kind that holds the position,
    // cut to the window.
    std::pair<qsizetype, qsizetype> pieceAt(qsizetype position, QAccessible::TextBoundaryType boundaryType,
                                            TextWindow window) const;
    qsizetype lineTextEnd(qsizetype line) const;
    void scrollToPosition(qsizetype position);
    // Where a window from `start` ends: the text's end within windowUnits, else the last
    // line start within windowUnits (or windowUnits on, for a longer line).
    qsizetype windowEnd(qsizetype start) const;
    bool windowKeeps(qsizetype caret) const;

    mutable SharedText m_windowText; // the text m_window was made for, while windowed
    mutable TextWindow m_window;
};

// Makes QAccessible answer for every ResultView with a ResultViewAccessible. Idempotent;
// the view's constructor calls it.
void installResultViewAccessibility();

// Tells assistive technology what one change to a ResultView did, once the change is
// done. A view makes one of these on the stack at the top of each function that changes
// its text, caret or selection; when it goes out of scope it compares before with after,
// the served windows included (see ResultViewAccessible), and sends the events, their
// positions counted in the window after the change:
//  - a window that grew or shrank at its end over a grown text (same source, longer):
//    one insert or remove event for the units at its end;
//  - any other new text, or a window moved to a new start: the old window's text
//    removed and the new one's inserted;
//  - a moved caret or window: a caret event; a changed selection, or a selection in a
//    moved window: a selection event.
// A change's text is carried up to announcedUnits units (the first ones); the length an
// event gives is that of what it carries. Costs nothing while no assistive technology
// is active, and O(announced units) otherwise.
class ResultViewAccessibleNotice {
public:
    static constexpr qsizetype announcedUnits = qsizetype(1) << 20;

    explicit ResultViewAccessibleNotice(ResultView &view);
    ~ResultViewAccessibleNotice();
    ResultViewAccessibleNotice(const ResultViewAccessibleNotice &) = delete;
    ResultViewAccessibleNotice &operator=(const ResultViewAccessibleNotice &) = delete;

private:
    void announceText(ResultViewAccessible::TextWindow after) const;
    void announceCaret(ResultViewAccessible::TextWindow after) const;
    static void deliver(QAccessibleEvent &event);

    ResultView *m_view = nullptr; // null while no assistive technology is active
    const ResultViewAccessible *m_accessible = nullptr;
    SharedText m_text;
    ResultViewAccessible::TextWindow m_window;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
};

// Test seam: while set, notices hand their events to the sink, whether or not assistive
// technology is active, instead of to QAccessible::updateAccessibility. Empty undoes it.
void setResultViewAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink);

} // namespace ListView
