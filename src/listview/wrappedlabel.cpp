/*
 * A QLabel that lays out and paints its plain text itself with a QTextLayout, wrapping at word
 * boundaries or anywhere. heightForWidth and paintEvent both go through layOut, so the height
 * asked for and the lines painted come from the same layout. An Ignored horizontal policy with
 * height-for-width lets the surrounding layout choose the width and the label only the height.
 */
#include "wrappedlabel.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace ListView {

WrappedLabel::WrappedLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    // Its width is the layout's to give: a longer text asks for more lines, not more width.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QMargins WrappedLabel::textMargins() const
{
    const QRect contents = contentsRect();
    // QRect::right() is left + width - 1, hence the -1. A widget 100 wide whose contents span
    // 2..97 has a right margin of 2.
    const QMargins frame(contents.left(), contents.top(), width() - contents.right() - 1,
                         height() - contents.bottom() - 1);
    return frame + QMargins(margin(), margin(), margin(), margin());
}

int WrappedLabel::layOut(QTextLayout &layout, int width) const
{
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is never below 1, even when the margins leave no room.
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Rounded up so fractional line heights never clip, e.g. 45.9 becomes 46.
    return int(std::ceil(height));
}

int WrappedLabel::heightForWidth(int width) const
{
    // Empty text asks for no height at all, margins included.
    if (text().isEmpty())
        return 0;
    const QMargins margins = textMargins();
    QTextLayout layout(text());
    return layOut(layout, width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

// As wide as the text on one line, as high as one line: the layout gives the width, and
// heightForWidth the height.
QSize WrappedLabel::sizeHint() const
{
    const QMargins margins = textMargins();
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(text()) + margins.left() + margins.right(),
                 metrics.height() + margins.top() + margins.bottom());
}

QSize WrappedLabel::minimumSizeHint() const
{
    const QMargins margins = textMargins();
    const QFontMetrics metrics = fontMetrics();
    // At least about one average character wide, so the text can always wrap down to a narrow
    // column.
    return QSize(metrics.averageCharWidth() + margins.left() + margins.right(),
                 metrics.height() + margins.top() + margins.bottom());
}

void WrappedLabel::paintEvent(QPaintEvent *event)
{
    // QFrame's paint draws only the frame; skipping QLabel's paint keeps the text from being drawn
    // twice.
    QFrame::paintEvent(event);
    const QRect area = rect().marginsRemoved(textMargins());
    QTextLayout layout(text());
    layOut(layout, area.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

} // namespace ListView
