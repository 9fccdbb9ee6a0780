/*
 * Converts twip bounds to pixel rectangles and keeps each control's widget in step with its stored
 * settings. Enabled state and edge shifts reach the widget at once. Other settings call markDirty,
 * which queues the control with DeferredUpdates; a later flush, or sync, calls syncWidget. A
 * file-local event filter turns a widget's mouse moves and left-button releases into calls to the
 * handlers whose addresses routeMouse was given, with positions in twips.
 */
#include "control.h"

#include "deferredupdates.h"
#include "twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <cmath>

namespace Runtime {

QRect pixelRect(const Bounds &twips)
{
    return QRect(pixelsFromTwipsX(twips.left), pixelsFromTwipsY(twips.top), pixelsFromTwipsX(twips.width),
                 pixelsFromTwipsY(twips.height));
}

Control::~Control()
{
    // A dirty control is still in the pending list, and a later flush would otherwise call
    // syncWidget on a destroyed object.
    if (m_dirty)
        DeferredUpdates::remove(this);
}

void Control::setEnabled(bool enabled)
{
    // Stored even without a widget, so attachWidget can apply it later.
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void Control::sync()
{
    if (m_dirty) {
        // Leaving the queue first stops the next flush from syncing this control a second time.
        DeferredUpdates::remove(this);
        m_dirty = false;
    }
    syncWidget();
}

void Control::shiftEdges(int top, int bottom)
{
    // Unchanged shifts skip setGeometry, since fitCaptionHeight calls this on every caption sync.
    if (top == m_topShift && bottom == m_bottomShift)
        return;
    m_topShift = top;
    m_bottomShift = bottom;
    if (m_widget)
        m_widget->setGeometry(pixelGeometry());
}

void Control::attachWidget(QWidget *widget)
{
    m_widget = widget;
    // The widget must not be null. Settings stored before it existed are applied here.
    widget->setEnabled(m_enabled);
    widget->setGeometry(pixelGeometry());
}

void Control::markDirty()
{
    // Being queued at most once keeps a flush at one update per control, however often a setting
    // changes.
    if (m_dirty || !m_widget)
        return;
    m_dirty = true;
    DeferredUpdates::add(this);
}

namespace {

int buttonsOf(Qt::MouseButtons buttons)
{
    // For example, left and middle held gives 1 | 4 = 5.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

class MouseRouter : public QObject {
public:
    MouseRouter(QWidget *widget, const std::function<void(const MouseArgs &)> *mouseMove,
                const std::function<void()> *click, bool consume)
        : QObject(widget), m_mouseMove(mouseMove), m_click(click), m_consume(consume)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            // The filter answers m_consume whenever a handler address was given, even if the
            // function at it is empty.
            if (m_mouseMove) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                const QPointF at = mouse->position();
                // The position is relative to the widget and is scaled from pixels to twips.
                if (*m_mouseMove)
                    (*m_mouseMove)({buttonsOf(mouse->buttons()), shiftOf(mouse->modifiers()), at.x() * twipsPerPixelX(),
                                    at.y() * twipsPerPixelY()});
                return m_consume;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Releases of other buttons reach the widget untouched.
            if (m_click && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (*m_click)
                    (*m_click)();
                return m_consume;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    const std::function<void(const MouseArgs &)> *m_mouseMove;
    const std::function<void()> *m_click;
    bool m_consume;
};

} // namespace

void routeMouse(QWidget *widget, const std::function<void(const MouseArgs &)> *mouseMove,
                const std::function<void()> *click, bool consume)
{
    // Without tracking, Qt sends moves only while a button is held.
    if (mouseMove)
        widget->setMouseTracking(true);
    // The filter is owned by the widget and dies with it. The handler addresses must stay valid as
    // long as the widget does.
    widget->installEventFilter(new MouseRouter(widget, mouseMove, click, consume));
}

} // namespace Runtime
