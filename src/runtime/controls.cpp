#include "controls.h"

#include "twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <limits>

namespace Runtime {

namespace {
void fillBackground(QWidget *widget, OleColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    palette.setColor(QPalette::Button, toQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

// Label ---------------------------------------------------------------------------------

namespace {
// A label's access key moves the focus to the next control in tab order that can take
// it. Qt's own label only tries its buddy, and does nothing while the buddy is disabled
// (the word box during a search); here the focus then goes on past it, as Tab would.
class AccessKeyLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !buddy())
            return QLabel::event(event);
        QWidget *target = buddy();
        while (!canTakeFocus(target)) {
            target = target->nextInFocusChain();
            if (target == buddy())
                return true;   // nothing in the window can take the focus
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
};
} // namespace

void Label::create(QWidget *parent, const QString &caption, const Bounds &bounds, bool autoSize)
{
    m_caption = caption;
    m_bounds = bounds;
    auto *widget = new AccessKeyLabel(caption, parent);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setTextFormat(Qt::PlainText);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    attachWidget(widget);
    m_autoSize = autoSize;
    fitToText();
    routeMouse(
        widget, [this](const MouseArgs &args) { if (MouseMove) MouseMove(args); },
        [this] { if (Click) Click(); }, true);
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
    if (QLabel *widget = label())
        widget->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void Label::setBuddy(Control &target)
{
    if (QLabel *widget = label())
        widget->setBuddy(target.widget());
    fitToText();   // the access key's marker is no longer drawn
}

void Label::syncWidget()
{
    if (QLabel *widget = label())
        widget->setText(m_caption.toString());
    fitToText();
}

// TextBox -------------------------------------------------------------------------------

void TextBox::create(QWidget *parent, const Bounds &bounds)
{
    m_bounds = bounds;
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());   // no length limit, not Qt's 32767
    edit->setAttribute(Qt::WA_NoMousePropagation);
    attachWidget(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString &text) { typed(text); });
    routeMouse(edit, {}, [this] { if (Click) Click(); }, false);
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
    auto *edit = static_cast<QLineEdit *>(widget());
    if (edit && edit->text() != m_text)
        edit->setText(m_text);
}

// Access keys -----------------------------------------------------------------------------

namespace {
// Qt clicks a button 100 ms after its access key, from a timer that ignores whether the
// button has been disabled meanwhile: Alt+L then Enter would tick the long-process box
// after the search had started and locked it. An access key here clicks at once, in
// order with the keys that follow, and never a disabled button.
template <typename Button>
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
    routeMouse(box, [this](const MouseArgs &args) { if (MouseMove) MouseMove(args); }, {}, true);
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
        const QRect rect = pixelRect(m_bounds);
        rectangle->setGeometry(rect);
        rectangle->setVisible(rect.width() > 0);
    }
}

} // namespace Runtime
