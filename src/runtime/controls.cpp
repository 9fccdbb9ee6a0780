#include "controls.h"

#include "twips.h"
#include "windowedlineedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <algorithm>

namespace Runtime {

namespace {
// Fills the widget with the colour, its text kept legible on it.
void fillBackground(QWidget *widget, OleColor colour)
{
    QPalette palette = widget->palette();
    const QColor background = toQColor(colour);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    setLegibleText(palette, widget->foregroundRole(), background, QApplication::palette(widget));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

// Label ---------------------------------------------------------------------------------

namespace {
// A transparent caption on the window.
//
// Its text stays legible over whatever lies behind it: the window's background (light
// green after a finished search, whatever the colour scheme) and, where it covers one,
// an underlay such as the progress bar. Each part of the text takes the scheme's text
// colour, or black or white where that would not contrast enough (see colour.h). While
// every part reads in the colour Qt would use, Qt paints the label itself, so a light
// scheme looks exactly as before; otherwise paintEvent draws frame and text here.
//
// Its access key moves the focus to the next control in tab order that can take it.
// Qt's own label only tries its buddy, and does nothing while the buddy is disabled
// (the word box during a search); here the focus then goes on past it, as Tab would.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setUnderlay(QWidget *underlay, const QColor &colour)
    {
        m_underlay = underlay;
        m_underlayColour = colour;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QPalette::ColorGroup group = palette().currentColorGroup();
        const QColor drawn = palette().color(group, foregroundRole());
        const QColor scheme = QApplication::palette(this).color(group, foregroundRole());
        // Disabled text keeps its faint colour.
        const bool recolour = isEnabled() && parentWidget();
        const QColor overBackground =
            recolour ? legibleTextColour(parentWidget()->palette().color(QPalette::Window), scheme) : drawn;
        const QRect underlay = underlayRect();
        const QColor overUnderlay =
            recolour && !underlay.isEmpty() ? legibleTextColour(m_underlayColour, scheme) : overBackground;
        if (overBackground == drawn && overUnderlay == drawn) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        frame.palette.setColor(group, foregroundRole(), overBackground);
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        const QRegion underlayRegion(underlay);
        drawText(painter, QRegion(rect()).subtracted(underlayRegion), overBackground);
        if (!underlay.isEmpty())
            drawText(painter, underlayRegion, overUnderlay);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !buddy())
            return QLabel::event(event);
        QWidget *target = buddy();
        while (!canTakeFocus(target)) {
            target = target->nextInFocusChain();
            if (target == buddy())
                return true; // nothing in the window can take the focus
        }
        target->setFocus(Qt::ShortcutFocusReason);
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return true;
    }

private:
    bool canTakeFocus(const QWidget *widget) const
    {
        return widget->window() == window() && widget->isEnabled() && widget->isVisible()
               && (widget->focusPolicy() & Qt::TabFocus);
    }

    // The part of this label that the underlay covers, in the label's coordinates.
    QRect underlayRect() const
    {
        if (!m_underlay || !m_underlay->isVisible() || m_underlay->parentWidget() != parentWidget())
            return {};
        return m_underlay->geometry().translated(-pos()).intersected(rect());
    }

    // Where Qt's label puts plain text: the contents less the margin, and less the
    // indent on the sides the text is aligned to (half an x when framed and no indent is set).
    QRect textArea() const
    {
        QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        int indentation = indent();
        if (indentation < 0 && frameWidth() > 0)
            indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
        if (indentation > 0) {
            const Qt::Alignment align = alignment();
            area.adjust(align & Qt::AlignLeft ? indentation : 0, align & Qt::AlignTop ? indentation : 0,
                        align & Qt::AlignRight ? -indentation : 0, align & Qt::AlignBottom ? -indentation : 0);
        }
        return area;
    }

    void drawText(QPainter &painter, const QRegion &region, const QColor &colour)
    {
        QStyleOption option;
        option.initFrom(this);
        option.palette.setColor(option.palette.currentColorGroup(), foregroundRole(), colour);
        int flags = int(alignment()) | Qt::TextForceLeftToRight | (wordWrap() ? Qt::TextWordWrap : 0);
        if (buddy()) {
            flags |= Qt::TextShowMnemonic;
            if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
                flags |= Qt::TextHideMnemonic;
        }
        painter.save();
        painter.setClipRegion(region, Qt::IntersectClip);
        style()->drawItemText(&painter, textArea(), flags, option.palette, isEnabled(), text(), foregroundRole());
        painter.restore();
    }

    QPointer<QWidget> m_underlay;
    QColor m_underlayColour;
};
} // namespace

void Label::create(QWidget *parent, const QString &caption, const Bounds &bounds, bool autoSize)
{
    m_caption = caption;
    m_bounds = bounds;
    auto *widget = new CaptionLabel(caption, parent);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setTextFormat(Qt::PlainText);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    attachWidget(widget);
    m_autoSize = autoSize;
    fitToText();
    routeMouse(widget, &MouseMove, &Click, true);
}

QLabel *Label::label() const { return static_cast<QLabel *>(widget()); }

void Label::fitToText()
{
    QLabel *widget = label();
    if (!m_autoSize || !widget)
        return;
    widget->adjustSize();
    m_bounds.width = twipsFromPixelsX(widget->width());
    m_bounds.height = twipsFromPixelsY(widget->height());
}

void Label::setCaption(const CaptionText &caption)
{
    m_caption = caption;
    markDirty();
}

void Label::setFixedSingleBorder()
{
    if (QLabel *widget = label()) {
        widget->setFrameStyle(QFrame::Box | QFrame::Plain);
        // Inside a frame Qt indents top-aligned text by half an x, which would push the
        // line's lower part out of a one-line box; centred, it fits at any font size.
        widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void Label::setUnderlay(Shape &underlay)
{
    m_underlay = &underlay;
    if (auto *widget = static_cast<CaptionLabel *>(label()))
        widget->setUnderlay(underlay.widget(), toQColor(underlay.fillColor()));
}

void Label::setGrowsUpwardOver(Control &yielding)
{
    m_yielding = &yielding;
    if (QLabel *widget = label())
        widget->setWordWrap(true);
    fitCaptionHeight();
}

void Label::fitCaptionHeight()
{
    QLabel *widget = label();
    if (!m_yielding || !widget)
        return;
    const QRect designed = pixelRect(m_bounds);
    // What the caption needs at the label's width, against what it needs on one line.
    const int wrapped = widget->heightForWidth(designed.width());
    const int oneLine = widget->heightForWidth(QWIDGETSIZE_MAX);
    const int extra = wrapped > oneLine ? std::max(0, wrapped - designed.height()) : 0;
    shiftEdges(-extra, 0);
    if (m_underlay)
        m_underlay->shiftEdges(-extra, 0);
    m_yielding->shiftEdges(0, -extra);
}

void Label::setBuddy(Control &target)
{
    if (QLabel *widget = label())
        widget->setBuddy(target.widget());
    fitToText(); // the access key's marker is no longer drawn
}

void Label::syncWidget()
{
    if (QLabel *widget = label())
        widget->setText(m_caption.toString());
    fitToText();
    fitCaptionHeight();
}

// TextBox -------------------------------------------------------------------------------

void TextBox::create(QWidget *parent, const Bounds &bounds)
{
    m_bounds = bounds;
    auto *edit = new ListView::WindowedLineEdit(parent);
    edit->setAttribute(Qt::WA_NoMousePropagation);
    attachWidget(edit);
    QObject::connect(edit, &ListView::WindowedLineEdit::wordEdited, edit, [this](const QString &text) { typed(text); });
    routeMouse(edit, nullptr, &Click, false);
}

void TextBox::typed(const QString &text)
{
    m_text = text;
    if (Change)
        Change();
}

void TextBox::setText(const QString &text)
{
    m_text = text;
    markDirty();
    if (Change)
        Change();
}

void TextBox::syncWidget()
{
    auto *edit = static_cast<ListView::WindowedLineEdit *>(widget());
    if (edit && edit->word() != m_text)
        edit->setWord(m_text);
}

// Access keys -----------------------------------------------------------------------------

namespace {
// Qt clicks a button 100 ms after its access key, from a timer that ignores whether the
// button has been disabled meanwhile: Alt+L then Enter would tick the long-process box
// after the search had started and locked it. An access key here clicks at once, in
// order with the keys that follow, and never a disabled button.
template<typename Button>
class ImmediateAccessKey : public Button {
public:
    using Button::Button;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()) {
            this->setFocus(Qt::ShortcutFocusReason);
            this->click();
            return true;
        }
        return Button::event(event);
    }
};
} // namespace

// CommandButton -------------------------------------------------------------------------

namespace {
// A push button whose caption wraps onto further lines when it is wider than the button,
// as "Send to Clipboard" is in the window's narrow buttons.
class WrappingButton : public ImmediateAccessKey<QPushButton> {
public:
    using ImmediateAccessKey<QPushButton>::ImmediateAccessKey;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
        painter.drawItemText(textArea, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
    }
};
} // namespace

void CommandButton::create(QWidget *parent, const QString &caption, const Bounds &bounds)
{
    m_caption = caption;
    m_bounds = bounds;
    auto *push = new WrappingButton(caption, parent);
    push->setAttribute(Qt::WA_NoMousePropagation);
    attachWidget(push);
    QObject::connect(push, &QPushButton::clicked, push, [this] { click(); });
}

QPushButton *CommandButton::button() const { return static_cast<QPushButton *>(widget()); }

void CommandButton::setCaption(const QString &caption)
{
    m_caption = caption;
    markDirty();
}

void CommandButton::click()
{
    if (Click)
        Click();
}

void CommandButton::syncWidget()
{
    if (QPushButton *push = button())
        push->setText(m_caption);
}

// CheckBox ------------------------------------------------------------------------------

void CheckBox::create(QWidget *parent, const QString &caption, const Bounds &bounds, int value)
{
    m_caption = caption;
    m_bounds = bounds;
    m_value = value;
    auto *box = new ImmediateAccessKey<QCheckBox>(caption, parent);
    box->setChecked(value == 1);
    attachWidget(box);
    fillBackground(box, m_backColor);
    QObject::connect(box, &QCheckBox::clicked, box, [this](bool checked) { toggledByUser(checked); });
    routeMouse(box, &MouseMove, nullptr, true);
}

QCheckBox *CheckBox::checkBox() const { return static_cast<QCheckBox *>(widget()); }

void CheckBox::toggledByUser(bool checked)
{
    m_value = checked ? 1 : 0;
    if (Click)
        Click();
}

void CheckBox::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (QCheckBox *box = checkBox())
        box->setChecked(value == 1);
    if (Click)
        Click();
}

void CheckBox::setBackColor(OleColor colour)
{
    m_backColor = colour;
    markDirty();
}

void CheckBox::syncWidget()
{
    if (QCheckBox *box = checkBox())
        fillBackground(box, m_backColor);
}

// Shape ---------------------------------------------------------------------------------

void Shape::create(QWidget *parent, const Bounds &bounds, OleColor fill)
{
    m_bounds = bounds;
    m_fill = fill;
    auto *rectangle = new QWidget(parent);
    attachWidget(rectangle);
    fillBackground(rectangle, fill);
    rectangle->setVisible(pixelsFromTwipsX(bounds.width) > 0);
}

void Shape::setWidth(double twips)
{
    m_bounds.width = twips;
    markDirty();
}

void Shape::syncWidget()
{
    if (QWidget *rectangle = widget()) {
        const QRect rect = pixelGeometry();
        rectangle->setGeometry(rect);
        rectangle->setVisible(rect.width() > 0);
    }
}

} // namespace Runtime
