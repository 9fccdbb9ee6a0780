#pragma once

#include "captiontext.h"
#include "control.h"
#include "sharedtext.h"

#include <QString>
#include <functional>

namespace ListView {
class FindBar;
}

namespace Runtime {

// The multi-line, read-only text box that shows a search's list. Its text is held as a
// SharedText, so handing it a growing list costs O(1); the widget (a ResultView) catches
// up when events are serviced, taking a view of the same text source (nothing is copied)
// and indexing only the lines it has not seen. Lines are separated by carriage return and line feed. A copy from the
// box (Ctrl+C, its context menu) that the memory rule refuses is reported to CopyRefused;
// the find strip's Words, over a search's list, to WordsRequested (the list's word and the
// lines found so far).
class ResultBox : public Control {
public:
    void create(QWidget *parent, const Bounds &bounds);

    const ListView::SharedText &text() const { return m_text; }
    void setText(const ListView::SharedText &text);
    void setText(const QString &text) { setText(ListView::SharedText(text)); }

    QString toolTip() const { return m_toolTip.toString(); }
    void setToolTip(const CaptionText &tip);

    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> CopyRefused;
    std::function<void(const QString &word, qsizetype linesFound)> WordsRequested;

    // The find strip of the box's view, made with the view by create().
    ListView::FindBar *findBar() const { return m_findBar; }

private:
    void syncWidget() override;
    ListView::SharedText m_text;
    CaptionText m_toolTip;
    bool m_textChanged = false;
    ListView::FindBar *m_findBar = nullptr;
};

} // namespace Runtime
