#pragma once

#include <QFrame>

class QLabel;

namespace ListView {

class ResultView;

// A strip that opens over the bottom of a ResultView for a tool (going to a line,
// finding): while open the view gives it the rows under its text, so the view's lines,
// caret and scrolling all stay in sight above it; while closed it is hidden and takes no
// space at all. Esc closes it and gives the focus back to the view; Enter and Shift+Enter
// go to the tool (the strip takes them, so a dialog's default button never sees them).
class ResultBar : public QFrame {
    Q_OBJECT

public:
    explicit ResultBar(ResultView *view);

    void open();
    void close();

    // Shows `text` in the note under `field`, hidden while empty, as the field's accessible
    // description, and alerts screen readers to a note that is not empty.
    static void announceNote(QLabel *note, QWidget *field, const QString &text);

protected:
    ResultView *view() const { return m_view; }
    // The widget that gets the focus when the strip opens.
    virtual QWidget *focusTarget() = 0;
    // Enter (Return) was pressed in the strip; `backwards` with Shift.
    virtual void enter(bool backwards) = 0;

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    ResultView *m_view;
};

} // namespace ListView
