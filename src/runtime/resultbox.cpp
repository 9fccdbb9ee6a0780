/*
 * Builds the result view and forwards its signals to the box's handler fields. setText stores the
 * SharedText, sets a flag and marks the control dirty. syncWidget() then sets the tooltip on every
 * sync but passes the text only when the flag is set, so repeated syncs do not reload the view.
 */
#include "resultbox.h"

#include "findbar.h"
#include "resulttools.h"
#include "resultview.h"

namespace Runtime {

void ResultBox::create(QWidget *parent, const Bounds &bounds)
{
    m_bounds = bounds;
    auto *view = new ListView::ResultView(parent);
    // Mouse events stop at the view instead of reaching the window beneath it.
    view->setAttribute(Qt::WA_NoMousePropagation);
    view->viewport()->setAttribute(Qt::WA_NoMousePropagation);
    view->CopyRefused = [this] {
        if (CopyRefused)
            CopyRefused();
    };
    // Going to a line, finding and saving, shown only when used.
    m_findBar = (new ListView::ResultTools(view))->findBar();
    QObject::connect(m_findBar, &ListView::FindBar::wordsRequested, m_findBar,
                     [this](const QString &word, qsizetype linesFound) {
                         if (WordsRequested)
                             WordsRequested(word, linesFound);
                     });
    attachWidget(view);
    routeMouse(view->viewport(), nullptr, &Click, false);
}

void ResultBox::setText(const ListView::SharedText &text)
{
    m_text = text;
    m_textChanged = true;
    markDirty();
    if (Change)
        Change();
}

void ResultBox::setToolTip(const CaptionText &tip)
{
    m_toolTip = tip;
    markDirty();
}

void ResultBox::syncWidget()
{
    auto *view = static_cast<ListView::ResultView *>(widget());
    if (!view)
        return;
    view->setToolTip(m_toolTip.toString());
    if (!m_textChanged)
        return;
    m_textChanged = false;
    view->setText(m_text);
}

} // namespace Runtime
