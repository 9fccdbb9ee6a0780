/*
 * Builds and manages the top-level window for a Form. create() makes a FormWindow, attaches it and
 * fixes its size to the client area given in twips. Setters store values and mark the control
 * dirty, and syncWidget() later applies the title and background colour. FormWindow sends Esc to
 * the button set by setCancelButton and sends the close button to the Form's Unload handler.
 * Heights are converted between outer and client sizes using a frame height measured once and
 * cached, so reads before and after showing agree.
 */
#include "form.h"

#include "controls.h"
#include "menu.h"
#include "twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace Runtime {

namespace {

class FormWindow : public QDialog {
public:
    explicit FormWindow(Form &form) : m_form(form)
    {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setSizeGripEnabled(false);
    }

    std::function<void()> cancel;

protected:
    // Esc: the cancel button's click, never a hidden dialog.
    void reject() override
    {
        if (cancel)
            cancel();
    }
    // Closing is never refused; what it does is the window's Unload handler.
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (m_form.Unload)
            m_form.Unload();
    }

private:
    Form &m_form;
};

} // namespace

void Form::create(const QString &caption, double clientWidth, double clientHeight)
{
    m_caption = caption;
    m_bounds = {0, 0, clientWidth, clientHeight};
    auto *window = new FormWindow(*this);
    // Closing must not delete the window, so later show() calls reuse the same window.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setAutoFillBackground(true);
    Control::attachWidget(window);
    syncWidget(); // title and background
    // Fixing the size stops the user from resizing the window; setHeight later changes only its
    // height.
    window->setFixedSize(pixelsFromTwipsX(clientWidth), pixelsFromTwipsY(clientHeight));
    routeMouse(window, &MouseMove, &Click, true);
}

void Form::setCaption(const CaptionText &caption)
{
    m_caption = caption;
    markDirty();
}

void Form::setBackColor(OleColor colour)
{
    m_backColor = colour;
    markDirty();
}

int Form::frameExtraPixels() const
{
    QWidget *window = widget();
    if (!window)
        return 0;
    // The frame is measured at the first read and kept, so setHeight(height()) leaves the client
    // area unchanged. For example, with a 30 px frame and a 400 px client area, height() gives the
    // twips for 430 px, and setting that back gives 430 - 30 = 400 px again.
    if (m_frameAtFirstRead < 0)
        m_frameAtFirstRead = window->frameGeometry().height() - window->height();
    return m_frameAtFirstRead;
}

double Form::height() const
{
    QWidget *window = widget();
    const int frame = frameExtraPixels();
    // While the window is shown, the window system's outer height is used; otherwise it is the
    // client pixels plus the cached frame.
    if (window && window->isVisible())
        return twipsFromPixelsY(window->frameGeometry().height());
    return twipsFromPixelsY(pixelsFromTwipsY(m_bounds.height) + frame);
}

void Form::setHeight(double twips)
{
    // The result is clamped at zero, so a height smaller than the frame gives an empty client area
    // rather than a negative one.
    const int clientPixels = std::max(0, pixelsFromTwipsY(twips) - frameExtraPixels());
    m_bounds.height = twipsFromPixelsY(clientPixels);
    if (QWidget *window = widget())
        window->setFixedHeight(clientPixels);
}

void Form::setIcon(const QIcon &icon)
{
    if (QWidget *window = widget())
        window->setWindowIcon(icon);
}

void Form::setDefaultButton(CommandButton &button)
{
    if (QPushButton *push = button.button())
        push->setDefault(true);
}

void Form::setCancelButton(CommandButton &button)
{
    m_cancel = &button;
    if (auto *window = dynamic_cast<FormWindow *>(widget()))
        window->cancel = [this] { m_cancel->click(); };
}

void Form::show()
{
    if (QWidget *window = widget()) {
        sync();
        if (!m_placed) {
            // First shown centred on the screen.
            m_placed = true;
            if (const QScreen *screen = window->screen())
                window->move(screen->availableGeometry().center() - window->rect().center());
        }
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool Form::isVisible() const { return widget() && widget()->isVisible(); }

void Form::popupMenu(PopupMenu &menu, int flags, double x, double y, MenuItem *defaultItem)
{
    QMenu *popup = menu.menu();
    popup->setDefaultAction(defaultItem ? defaultItem->action() : nullptr);
    QPoint at(pixelsFromTwipsX(x), pixelsFromTwipsY(y));
    if (QWidget *window = widget())
        at = window->mapToGlobal(at);
    menu.setRightButtonChooses(flags & TPM_RIGHTBUTTON);
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= popup->sizeHint().width();
    popup->exec(at);
}

void Form::syncWidget()
{
    QWidget *window = widget();
    if (!window)
        return;
    window->setWindowTitle(m_caption.toString());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, toQColor(m_backColor));
    window->setPalette(palette);
}

} // namespace Runtime
