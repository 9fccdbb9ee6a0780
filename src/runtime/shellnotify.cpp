#include "shellnotify.h"

#include "picturebox.h"
#include "twips.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIconEngine>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <map>

namespace Runtime {

namespace {

// The Qt icon is a child of the application object, which deletes it with itself; the
// table below only points at it. So the table's own end, in the exit handlers, never
// touches the icon: when the X server goes away Qt's X11 layer calls exit(1) while the
// application object (and with it the tray's platform side) is still alive, and
// deleting a tray icon then would crash on the way out.
struct StandingIcon {
    QPointer<QSystemTrayIcon> icon;
    bool statusNotifierItem = false;   // shown by a StatusNotifierItem host, not XEmbed
    std::uint32_t callbackMessage = 0;
    QByteArray tip;
};

ShellNotifyObserver &observer()
{
    static ShellNotifyObserver current;
    return current;
}

std::optional<bool> &availabilityOverride()
{
    static std::optional<bool> current;
    return current;
}

bool notificationAreaAvailable()
{
    // QSystemTrayIcon needs a widget application; without one there is no icon to show.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    if (availabilityOverride())
        return *availabilityOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

std::map<std::pair<std::uint32_t, std::uint32_t>, StandingIcon> &icons()
{
    static std::map<std::pair<std::uint32_t, std::uint32_t>, StandingIcon> standing;
    return standing;
}

// Where a StatusNotifierWatcher owns its name on the session bus, Qt's tray icon is a
// StatusNotifierItem on that bus (with no bus set there is none; see
// App::preventSessionBusAutolaunch).
bool statusNotifierWatcherPresent()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusConnectionInterface *names = bus.isConnected() ? bus.interface() : nullptr;
    return names && names->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

// The program's pictures under the icon name "lettrune": a StatusNotifierItem host shows
// the installed theme's icon of that name, or else these pictures.
class NamedPictures : public QIconEngine {
public:
    explicit NamedPictures(const QIcon &pictures) : m_pictures(pictures) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_pictures.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_pictures.availableSizes(mode, state);
    }
    QString iconName() override { return QStringLiteral("lettrune"); }
    QString key() const override { return QStringLiteral("lettrune-named"); }
    QIconEngine *clone() const override { return new NamedPictures(m_pictures); }

private:
    QIcon m_pictures;
};

std::uint32_t mouseMessageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return WM_LBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context: return WM_RBUTTONDOWN;
    case QSystemTrayIcon::MiddleClick: return WM_MBUTTONDOWN;
    default: return WM_MOUSEMOVE;
    }
}

void apply(StandingIcon &standing, const NOTIFYICONDATA &record)
{
    if (record.uFlags & NIF_MESSAGE)
        standing.callbackMessage = record.uCallbackMessage;
    if (record.uFlags & NIF_ICON) {
        const QIcon *picture = PictureBox::iconFromHandle(record.hIcon);
        const QIcon shown = picture ? *picture : QIcon();
        standing.icon->setIcon(standing.statusNotifierItem && picture ? QIcon(new NamedPictures(shown)) : shown);
    }
    if (record.uFlags & NIF_TIP) {
        const QString tip = tipText(record);
        standing.tip = tip.toLatin1();
        standing.icon->setToolTip(tip);
    }
}

} // namespace

std::int32_t Shell_NotifyIconA(std::uint32_t dwMessage, const std::uint8_t *lpData)
{
    if (observer() && lpData)
        observer()(dwMessage, lpData);
    if (!lpData || recordSize(lpData) != NOTIFYICONDATA::size)
        return 0;
    const NOTIFYICONDATA record = fromAnsi(lpData);
    const auto key = std::make_pair(record.hWnd, record.uID);
    auto found = icons().find(key);
    if (found != icons().end() && !found->second.icon) {
        // Its icon went with the application object: nothing stands there any more.
        icons().erase(found);
        found = icons().end();
    }

    switch (dwMessage) {
    case NIM_ADD: {
        if (found != icons().end() || !notificationAreaAvailable())
            return 0;
        StandingIcon &standing = icons()[key];
        standing.statusNotifierItem = statusNotifierWatcherPresent();
        if (standing.statusNotifierItem) {
            // The item's Title is the application's name (the executable's, "lettrune",
            // unless set); on an XEmbed tray the name stays untouched.
            QCoreApplication::setApplicationName(QStringLiteral("Lettrune"));
        }
        standing.icon = new QSystemTrayIcon(QCoreApplication::instance());
        apply(standing, record);
        QObject::connect(standing.icon, &QSystemTrayIcon::activated, standing.icon,
                         [key](QSystemTrayIcon::ActivationReason reason) {
                             const auto current = icons().find(key);
                             if (current != icons().end())
                                 sendTrayCallback(key.first, current->second.callbackMessage, mouseMessageFor(reason));
                         });
        standing.icon->show();
        return 1;
    }
    case NIM_MODIFY:
        if (found == icons().end())
            return 0;
        apply(found->second, record);
        return 1;
    case NIM_DELETE:
        if (found == icons().end())
            return 0;
        // The delete may come from inside the icon's own click (the menu's Exit): the
        // icon object goes once control is back in the event loop.
        if (QSystemTrayIcon *icon = found->second.icon) {
            icon->hide();
            icon->deleteLater();
        }
        icons().erase(found);
        return 1;
    default:
        return 0;
    }
}

void setTrayMenu(std::uint32_t hWnd, QMenu *menu)
{
    for (auto &[key, standing] : icons())
        if (key.first == hWnd && standing.icon && standing.statusNotifierItem)
            standing.icon->setContextMenu(menu);
}

bool trayIconShown(std::uint32_t hWnd)
{
    for (const auto &[key, standing] : icons())
        if (key.first == hWnd && standing.icon && standing.icon->isVisible())
            return true;
    return false;
}

const char *trayIconTip(std::uint32_t hWnd)
{
    for (const auto &[key, standing] : icons())
        if (key.first == hWnd)
            return standing.tip.constData();
    return "";
}

void sendTrayCallback(std::uint32_t hWnd, std::uint32_t callbackMessage, std::uint32_t mouseMessage)
{
    PictureBox *box = PictureBox::fromHandle(hWnd);
    if (!box || callbackMessage != WM_MOUSEMOVE)
        return;
    // The window system reads the mouse message's number as the x of a pointer position
    // in pixels; the picture box measures in twips. Mouse positions in twips are single
    // precision: computed in double, 513 x (1440 / dpi) does not always divide back to
    // exactly 513 in single precision (at 63 dpi it gives 512.99994), so the product is
    // formed in single precision as well, which the handler's division undoes exactly.
    const float x = float(mouseMessage) * float(twipsPerPixelX());
    box->mouseMove({0, 0, double(x), 0});
}

void setShellNotifyObserver(ShellNotifyObserver newObserver) { observer() = std::move(newObserver); }

void setSystemTrayAvailabilityOverride(std::optional<bool> available) { availabilityOverride() = available; }

QSystemTrayIcon *trayIconObject(std::uint32_t hWnd)
{
    for (const auto &[key, standing] : icons())
        if (key.first == hWnd)
            return standing.icon;
    return nullptr;
}

} // namespace Runtime
