#include "shellnotifyarea.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QPointer>
#include <cstdlib>
#include <xcb/xcb.h>

namespace Runtime {

namespace {

const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");

// The X side: the tray selection of the program's screen and the MANAGER message that a
// new owner of it sends to the root window, asked over the connection Qt's xcb platform
// holds. Off X11 (Wayland, offscreen) this side is absent.
class XTraySelection {
public:
    // nullptr off X11. Made once the application stands: two atoms interned, one round
    // trip each.
    static const XTraySelection *get()
    {
        static const XTraySelection *selection = nullptr;
        static bool made = false;
        if (!made && qGuiApp) {
            selection = make();
            made = true;
        }
        return selection;
    }

    bool owned() const
    {
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

    bool announcesOwner(const xcb_generic_event_t *event) const
    {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return message->format == 32 && message->type == m_manager && message->data.data32[1] == m_selection;
    }

private:
    static const XTraySelection *make()
    {
        // The offscreen platform answers for X11 too, with no connection.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return nullptr;
        auto *selection = new XTraySelection;
        selection->m_connection = x11->connection();
        const auto atom = [&](const QByteArray &name) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
                selection->m_connection,
                xcb_intern_atom(selection->m_connection, 0, std::uint16_t(name.size()), name.constData()), nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return value;
        };
        selection->m_selection = atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber()));
        selection->m_manager = atom("MANAGER");
        return selection;
    }

    // The screen Qt connected to: DISPLAY's ".n" after the display number, else 0.
    static int screenNumber()
    {
        const QByteArray display = qgetenv("DISPLAY");
        const qsizetype colon = display.lastIndexOf(':');
        const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
        return dot < 0 ? 0 : display.mid(dot + 1).toInt();
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
};

// Sees every X event Qt reads (it never consumes one) and passes on a tray manager's
// announcement, queued, so that the icon is made outside Qt's event handling.
class ManagerAnnouncements : public QObject, public QAbstractNativeEventFilter {
public:
    ManagerAnnouncements(const XTraySelection &selection, std::function<void()> appeared)
        : QObject(QCoreApplication::instance()), m_selection(selection), m_appeared(std::move(appeared))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "xcb_generic_event_t"
            && m_selection.announcesOwner(static_cast<xcb_generic_event_t *>(message)))
            QMetaObject::invokeMethod(this, m_appeared, Qt::QueuedConnection);
        return false;
    }

private:
    const XTraySelection &m_selection;
    std::function<void()> m_appeared;
};

// Both watches are children of the application object, which deletes them with itself
// (never in the exit handlers, when the bus and the X connection may be gone).
struct Watch {
    QPointer<QDBusServiceWatcher> bus;
    QPointer<ManagerAnnouncements> x;
};

Watch &watch()
{
    static Watch current;
    return current;
}

} // namespace

bool statusNotifierWatcherPresent()
{
    // With no bus set there is none (see App::preventSessionBusAutolaunch).
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
    return names && names->isServiceRegistered(watcherName);
}

bool xembedTrayPresent()
{
    const XTraySelection *selection = XTraySelection::get();
    return selection && selection->owned();
}

void watchForNotificationArea(std::function<void()> appeared)
{
    delete watch().bus;
    delete watch().x;
    if (!appeared || !QCoreApplication::instance())
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        watch().bus = new QDBusServiceWatcher(watcherName, bus, QDBusServiceWatcher::WatchForRegistration,
                                              QCoreApplication::instance());
        QObject::connect(watch().bus, &QDBusServiceWatcher::serviceRegistered, watch().bus,
                         [appeared](const QString &) { appeared(); });
    }
    if (const XTraySelection *selection = XTraySelection::get())
        watch().x = new ManagerAnnouncements(*selection, appeared);
}

} // namespace Runtime
