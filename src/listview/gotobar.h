#pragma once

#include "resultbar.h"

class QLabel;
class QLineEdit;

namespace ListView {

// The strip that takes a 1-based line number (LineNumber reads it) and, on Enter, closes
// and puts the caret at the start of that line of the view, in sight, with the focus in
// the view: O(1) arithmetic on a list that vouches for its lines, whatever its length.
// Lines are counted as the list counts them, one an arrangement, also where an
// arrangement holds line breaks (ResultView::listLineCount). A number outside the view's
// lines, or anything that is no number, is said in the strip's note and moves nothing;
// a new list clears the note. It goes as far as the lines the view has, so a running or
// stopped search's list goes to the lines found so far.
class GoToBar : public ResultBar {
    Q_OBJECT

public:
    explicit GoToBar(ResultView *view);

    QLineEdit *field() const { return m_field; }
    QString note() const;

protected:
    QWidget *focusTarget() override;
    void enter(bool backwards) override;

private:
    void showNote(const QString &note);

    QLineEdit *m_field;
    QLabel *m_note;
};

} // namespace ListView
