#pragma once

#include <QLineEdit>

namespace ListView {

// A one-line text box for a text of any length (a word of a megabyte) that costs as much
// to paint, click and type into as a short one.
//
// It keeps the whole text (word()) with the caret and the selection's anchor in its
// positions, and hands Qt's line edit only a window of it: the whole text while it is at
// most windowUnits long, otherwise windowUnits units around the caret, moved along when
// the caret comes within windowMargin units of the window's inner edge. So Qt lays out
// and shapes at most windowUnits units, whatever the text's length. Edits within the
// window are Qt's own and are spliced into the whole text; the moves and edits that
// reach past the window (Home, End, Select All, and anything that edits or copies a
// selection reaching past it, a paste included) work on the whole text here. A short
// text is never windowed, so the box behaves exactly as Qt's line edit.
//
// QLineEdit::text() and the base signals see the window; users read word() and listen to
// wordEdited, raised for each edit by the user with the whole text.
class WindowedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr qsizetype windowUnits = 8192;
    static constexpr qsizetype windowMargin = 1024;

    explicit WindowedLineEdit(QWidget *parent = nullptr);

    const QString &word() const { return m_word; }
    // Replaces the whole text, the caret at its end, as QLineEdit::setText does. O(window).
    void setWord(const QString &word);

    // The caret and the anchor as positions in the whole text.
    qsizetype wordCursor() const { return m_cursor; }
    qsizetype wordAnchor() const { return m_anchor; }
    // The units of the whole text that Qt holds, from windowStart().
    qsizetype windowStart() const { return m_windowStart; }
    qsizetype windowLength() const { return m_windowLength; }

signals:
    void wordEdited(const QString &word);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool isWindowed() const { return m_windowLength < m_word.size(); }
    bool selectionLeavesWindow() const;
    bool handledOnWord(QKeyEvent *event);
    void replaceSelection(const QString &text);
    void selectOnWord(qsizetype anchor, qsizetype cursor);
    void copySelection() const;
    void pasteClipboard();
    void takeWindowState();
    void frameWindow(bool force);

    QString m_word;
    qsizetype m_windowStart = 0;
    qsizetype m_windowLength = 0;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    bool m_windowEdited = false; // Qt edited the window since the last takeWindowState()
};

} // namespace ListView
