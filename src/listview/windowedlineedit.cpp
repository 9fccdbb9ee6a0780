#include "windowedlineedit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <limits>

namespace ListView {

namespace {

bool matchesAny(QKeyEvent *event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(),
                       [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// Keys that make Qt's line edit remove its selection (before inserting, for typing).
bool editsSelection(QKeyEvent *event)
{
    if (matchesAny(event, {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
                           QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
                           QKeySequence::DeleteCompleteLine, QKeySequence::Undo, QKeySequence::Redo})
        || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
}

} // namespace

WindowedLineEdit::WindowedLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max()); // no length limit, not Qt's 32767
    connect(this, &QLineEdit::textEdited, this, [this] { m_windowEdited = true; });
}

void WindowedLineEdit::setWord(const QString &word)
{
    m_word = word;
    m_cursor = m_anchor = word.size();
    m_windowEdited = false;
    frameWindow(true);
}

bool WindowedLineEdit::selectionLeavesWindow() const
{
    const qsizetype end = m_windowStart + m_windowLength;
    return std::min(m_anchor, m_cursor) < m_windowStart || std::max(m_anchor, m_cursor) > end;
}

// Events ----------------------------------------------------------------------------------

void WindowedLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (handledOnWord(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    takeWindowState();
}

void WindowedLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (selectionLeavesWindow() && !event->commitString().isEmpty()) {
        replaceSelection(event->commitString());
        return;
    }
    QLineEdit::inputMethodEvent(event);
    takeWindowState();
}

void WindowedLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    takeWindowState();
}

void WindowedLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    takeWindowState();
}

void WindowedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    takeWindowState();
}

void WindowedLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    takeWindowState();
}

// Qt's menu, with Cut, Copy, Paste, Delete and Select All on the whole text while the
// box shows a window of it.
void WindowedLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (isWindowed()) {
        const bool selected = m_anchor != m_cursor;
        const std::pair<QString, std::function<void()>> onWord[] = {
            {QLineEdit::tr("Cu&t"),
             [this] {
                 copySelection();
                 replaceSelection({});
             }},
            {QLineEdit::tr("&Copy"), [this] { copySelection(); }},
            {QLineEdit::tr("&Paste"), [this] { pasteClipboard(); }},
            {QLineEdit::tr("Delete"), [this] { replaceSelection({}); }},
            {QLineEdit::tr("Select All"), [this] { selectOnWord(0, m_word.size()); }},
        };
        for (QAction *action : menu->actions()) {
            for (const auto &[text, run] : onWord) {
                if (!action->text().startsWith(text))
                    continue;
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, run);
                if (text != QLineEdit::tr("&Paste") && text != QLineEdit::tr("Select All"))
                    action->setEnabled(selected && (text == QLineEdit::tr("&Copy") || !isReadOnly()));
            }
        }
    }
    menu->popup(event->globalPos());
}

// The keys that reach past the window: Home, End and Select All while windowed, a paste
// that would make the text too long for Qt to hold whole, and any copy or edit of a
// selection that reaches past the window. True when the key was handled here.
bool WindowedLineEdit::handledOnWord(QKeyEvent *event)
{
    const qsizetype size = m_word.size();
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        if (!isWindowed() && size + QGuiApplication::clipboard()->text().size() <= windowUnits)
            return false;
        pasteClipboard();
        return true;
    }
    if (!isWindowed())
        return false;
    if (event->matches(QKeySequence::SelectAll))
        selectOnWord(0, size);
    else if (matchesAny(event, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock}))
        selectOnWord(0, 0);
    else if (matchesAny(event, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock}))
        selectOnWord(size, size);
    else if (matchesAny(event, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock}))
        selectOnWord(m_anchor, 0);
    else if (matchesAny(event, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock}))
        selectOnWord(m_anchor, size);
    else if (!selectionLeavesWindow())
        return false;
    else if (event->matches(QKeySequence::Copy))
        copySelection();
    else if (event->matches(QKeySequence::Cut) && !isReadOnly()) {
        copySelection();
        replaceSelection({});
    } else if (editsSelection(event) && !isReadOnly()) {
        const QString text = event->text();
        replaceSelection(!text.isEmpty() && text.at(0).isPrint() ? text : QString());
    } else
        return false;
    return true;
}

// Edits on the whole text -------------------------------------------------------------------

void WindowedLineEdit::replaceSelection(const QString &text)
{
    const qsizetype from = std::min(m_anchor, m_cursor);
    m_word.replace(from, std::max(m_anchor, m_cursor) - from, text);
    m_cursor = m_anchor = from + text.size();
    frameWindow(true);
    emit wordEdited(m_word);
}

void WindowedLineEdit::selectOnWord(qsizetype anchor, qsizetype cursor)
{
    m_anchor = anchor;
    m_cursor = cursor;
    frameWindow(true);
}

void WindowedLineEdit::copySelection() const
{
    const qsizetype from = std::min(m_anchor, m_cursor);
    if (echoMode() == Normal && from != std::max(m_anchor, m_cursor))
        QGuiApplication::clipboard()->setText(m_word.mid(from, std::max(m_anchor, m_cursor) - from));
}

// As Qt's paste: the clipboard's text replaces the selection, if there is either.
void WindowedLineEdit::pasteClipboard()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty() || m_anchor != m_cursor)
        replaceSelection(pasted);
}

// The window ------------------------------------------------------------------------------

// Takes in what Qt did to the window: its edit spliced into the whole text, its caret and
// its anchor (an anchor that Qt holds at the window's edge because the real one lies past
// it stays the real one), then moves the window along if the caret came near its edge.
void WindowedLineEdit::takeWindowState()
{
    const bool edited = m_windowEdited;
    m_windowEdited = false;
    if (edited) {
        const QString window = QLineEdit::text();
        m_word.replace(m_windowStart, m_windowLength, window);
        m_windowLength = window.size();
    }
    const qsizetype cursor = m_windowStart + cursorPosition();
    qsizetype anchor = cursor;
    if (hasSelectedText()) {
        const qsizetype windowAnchor = selectionStart() == cursorPosition() ? selectionEnd() : selectionStart();
        anchor = m_windowStart + windowAnchor;
        const bool heldAtStart = windowAnchor == 0 && m_anchor < m_windowStart;
        const bool heldAtEnd = windowAnchor == m_windowLength && m_anchor > m_windowStart + m_windowLength;
        if (!edited && (heldAtStart || heldAtEnd))
            anchor = m_anchor;
    }
    m_cursor = cursor;
    m_anchor = anchor;
    frameWindow(false);
    if (edited)
        emit wordEdited(m_word);
}

// Hands Qt the window that suits the caret: the whole text while it is short enough,
// otherwise windowUnits units centred on the caret, kept while the caret stays
// windowMargin units inside the window's inner edges (or `force`d anew). Never splits a
// surrogate pair. O(windowUnits) when the window moves, O(1) otherwise.
void WindowedLineEdit::frameWindow(bool force)
{
    const qsizetype size = m_word.size();
    qsizetype start = 0;
    qsizetype length = size;
    if (size > windowUnits) {
        const qsizetype end = m_windowStart + m_windowLength;
        const bool caretInside = (m_windowStart == 0 || m_cursor - m_windowStart >= windowMargin)
                                 && (end == size || end - m_cursor >= windowMargin);
        if (!force && m_windowLength <= windowUnits + 1 && end <= size && caretInside)
            return;
        start = std::clamp<qsizetype>(m_cursor - windowUnits / 2, 0, size - windowUnits);
        if (start > 0 && m_word.at(start).isLowSurrogate())
            --start;
        length = windowUnits;
        if (start + length < size && m_word.at(start + length).isLowSurrogate())
            ++length;
    } else if (!force && m_windowStart == 0 && m_windowLength == size) {
        return;
    }
    m_windowStart = start;
    m_windowLength = length;
    QLineEdit::setText(m_word.mid(start, length));
    const qsizetype anchor = std::clamp<qsizetype>(m_anchor - start, 0, length);
    setSelection(int(anchor), int(m_cursor - start - anchor));
}

} // namespace ListView
