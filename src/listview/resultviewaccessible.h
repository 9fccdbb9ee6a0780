#pragma once

#include "sharedtext.h"

#include <QAccessibleWidget>
#include <functional>

namespace ListView {

class ResultView;

// What assistive technology (a screen reader, AT-SPI on Linux) sees of a ResultView: a
// read-only, multi-line text, named after the label that leads to it ("Combinations:"),
// with its characters, lines, words, caret, selection and geometry.
//
// Every answer is read from the view's SharedText in the range asked for, and lines are
// found through the view's LineIndex, so a question costs O(its answer) plus O(the
// line's length) for word boundaries and geometry, never O(the text): reading one line
// near the end of a list of millions of lines copies that line only. The accessibility
// API counts in int, so a text past 2^31 - 1 units is offered up to that length. A tool
// that asks for the whole text (text(0, characterCount())) gets it; nothing here asks
// for more than it was asked.
class ResultViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ResultViewAccessible(ResultView *view);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    using QAccessibleWidget::text;   // Name: the leading label's caption; Description: the tooltip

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
    // The [start, end) of the piece of the given kind that holds the offset.
    std::pair<qsizetype, qsizetype> pieceAt(qsizetype offset, QAccessible::TextBoundaryType boundaryType) const;
    qsizetype lineTextEnd(qsizetype line) const;
};

// Makes QAccessible answer for every ResultView with a ResultViewAccessible. Idempotent;
// the view's constructor calls it.
void installResultViewAccessibility();

// Tells assistive technology what one change to a ResultView did, once the change is
// done. A view makes one of these on the stack at the top of each function that changes
// its text, caret or selection; when it goes out of scope it compares before with after
// and sends the events:
//  - a text that grew (same buffer, longer): one insert event for the appended units;
//  - any other new text: the old text removed and the new one inserted;
//  - a moved caret: a caret event; a changed selection: a selection event.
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
    void announceText() const;
    void announceCaret() const;
    static void deliver(QAccessibleEvent &event);

    ResultView *m_view = nullptr;   // null while no assistive technology is active
    SharedText m_text;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
};

// Test seam: while set, notices hand their events to the sink, whether or not assistive
// technology is active, instead of to QAccessible::updateAccessibility. Empty undoes it.
void setResultViewAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink);

} // namespace ListView
