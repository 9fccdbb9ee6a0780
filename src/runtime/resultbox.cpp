#include "resultbox.h"

#include <QPlainTextEdit>

namespace Runtime {

void ResultBox::create(QWidget *parent, const Bounds &bounds)
{
    m_bounds = bounds;
    auto *edit = new QPlainTextEdit(parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setAttribute(Qt::WA_NoMousePropagation);
    edit->viewport()->setAttribute(Qt::WA_NoMousePropagation);
    attachWidget(edit);
    routeMouse(edit->viewport(), {}, [this] { if (Click) Click(); }, false);
}

void ResultBox::setText(const SharedText &text)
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
    auto *edit = static_cast<QPlainTextEdit *>(widget());
    if (!edit)
        return;
    edit->setToolTip(m_toolTip.toString());
    if (!m_textChanged)
        return;
    m_textChanged = false;
    QString shown = m_text.toString();
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    edit->setPlainText(shown);
}

} // namespace Runtime
