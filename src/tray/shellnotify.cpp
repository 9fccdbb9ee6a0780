#include "shellnotify.h"

#include "picturebox.h"
#include "shellnotifyarea.h"
#include "twips.h"

#include <QApplication>
#include <QByteArray>
#include <QIconEngine>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <map>

namespace Runtime {

namespace {

using IconKey = std::pair<std::uint32_t, std::uint32_t>; // (hWnd, uID)

// An icon the program added. It keeps what the records set, so that its Qt icon can be
// made whenever a notification area stands: at the add, or later when one appears.
//
// The Qt icon is a child of the application object, which deletes it with itself; the
// table below only points at it. So the table's own end, in the exit handlers, never
// touches the icon: when the X server goes away Qt's X11 layer calls exit(1) while the
// application object (and with it the tray's platform side) is still alive, and
// deleting a tray icon then would crash on the way out.
struct AddedIcon {
    QPointer<QSystemTrayIcon> icon;
    bool made = false;               // false while it waits for a notification area
    bool statusNotifierItem = false; // shown by a StatusNotifierItem host, not XEmbed
    std::uint32_t callbackMessage = 0;
    std::uint32_t hIcon = 0;
    QByteArray tip;
    QPointer<QMenu> menu; // exported to StatusNotifierItem hosts

    bool waiting() const { return !made; }
    bool gone() const { return made && !icon; } // went with the application object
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

bool widgetApplication() { return qobject_cast<QApplication *>(QCoreApplication::instance()); }

bool notificationAreaAvailable()
{
    if (availabilityOverride())
        return *availabilityOverride();
    return statusNotifierWatcherPresent() || xembedTrayPresent();
}

std::map<IconKey, AddedIcon> &icons()
{
    static std::map<IconKey, AddedIcon> added;
    return added;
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
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONDOWN;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONDOWN;
    default:
        return WM_MOUSEMOVE;
    }
}

void drawPicture(AddedIcon &added)
{
    const QIcon *picture = PictureBox::iconFromHandle(added.hIcon);
    const QIcon shown = picture ? *picture : QIcon();
    added.icon->setIcon(added.statusNotifierItem && picture ? QIcon(new NamedPictures(shown)) : shown);
}

// Keeps the fields the record marks, and shows them on the Qt icon if there is one.
void apply(AddedIcon &added, const NOTIFYICONDATA &record)
{
    if (record.uFlags & NIF_MESSAGE)
        added.callbackMessage = record.uCallbackMessage;
    if (record.uFlags & NIF_ICON) {
        added.hIcon = record.hIcon;
        if (added.icon)
            drawPicture(added);
    }
    if (record.uFlags & NIF_TIP) {
        const QString tip = tipText(record);
        added.tip = tip.toLatin1();
        if (added.icon)
            added.icon->setToolTip(tip);
    }
}

// What a press on the icon becomes. A ContextMenu call comes from a StatusNotifierItem
// host that draws no menu of its own (swaybar, for one; hosts that draw the exported
// menu never make it). The host waits for the call's reply, and the menu would hold the
// reply back until it closed, so the mouse message goes out once the reply has gone.
// On Wayland a popup cannot be put at a point of the screen, and a menu opened without
// a window under it becomes a top-level window that a tiling compositor spreads over
// the screen; there the right press shows the window, which holds the same three
// commands. Elsewhere it is the right press, and the menu opens as on an XEmbed tray.
void deliver(const IconKey &key, QSystemTrayIcon::ActivationReason reason)
{
    const auto found = icons().find(key);
    if (found == icons().end() || !found->second.icon)
        return;
    const auto send = [key](std::uint32_t mouseMessage) {
        const auto current = icons().find(key);
        if (current != icons().end())
            sendTrayCallback(key.first, current->second.callbackMessage, mouseMessage);
    };
    if (reason == QSystemTrayIcon::Context && found->second.statusNotifierItem) {
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        const std::uint32_t intent = wayland ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
        QTimer::singleShot(0, found->second.icon, [send, intent] { send(intent); });
        return;
    }
    send(mouseMessageFor(reason));
}

// Makes and shows the Qt icon of an added icon, once a notification area stands.
void putUp(const IconKey &key, AddedIcon &added)
{
    added.statusNotifierItem = statusNotifierWatcherPresent();
    if (added.statusNotifierItem) {
        // The item's Title is the application's name (the executable's, "lettrune",
        // unless set); on an XEmbed tray the name stays untouched.
        QCoreApplication::setApplicationName(QStringLiteral("Lettrune"));
    }
    added.icon = new QSystemTrayIcon(QCoreApplication::instance());
    added.made = true;
    drawPicture(added);
    added.icon->setToolTip(QString::fromLatin1(added.tip));
    if (added.statusNotifierItem && added.menu)
        added.icon->setContextMenu(added.menu);
    QObject::connect(added.icon, &QSystemTrayIcon::activated, added.icon,
                     [key](QSystemTrayIcon::ActivationReason reason) { deliver(key, reason); });
    added.icon->show();
}

bool anyWaiting()
{
    for (const auto &[key, added] : icons())
        if (added.waiting())
            return true;
    return false;
}

// Watches for a notification area exactly while an icon waits for one.
void watchWhileWaiting()
{
    watchForNotificationArea(anyWaiting() ? notificationAreaAppeared : std::function<void()>());
}

} // namespace

std::int32_t Shell_NotifyIconA(std::uint32_t dwMessage, const std::uint8_t *lpData)
{
    if (observer() && lpData)
        observer()(dwMessage, lpData);
    if (!lpData || recordSize(lpData) != NOTIFYICONDATA::size)
        return 0;
    const NOTIFYICONDATA record = fromAnsi(lpData);
    const IconKey key(record.hWnd, record.uID);
    auto found = icons().find(key);
    if (found != icons().end() && found->second.gone()) {
        icons().erase(found);
        found = icons().end();
    }

    switch (dwMessage) {
    case NIM_ADD: {
        if (found != icons().end() || !widgetApplication())
            return 0;
        AddedIcon &added = icons()[key];
        apply(added, record);
        if (notificationAreaAvailable())
            putUp(key, added);
        else
            watchWhileWaiting();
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
        watchWhileWaiting();
        return 1;
    default:
        return 0;
    }
}

void notificationAreaAppeared()
{
    for (auto it = icons().begin(); it != icons().end();) {
        if (it->second.waiting() && !PictureBox::fromHandle(it->first.first)) {
            it = icons().erase(it); // its window went while it waited
            continue;
        }
        if (it->second.waiting() && notificationAreaAvailable())
            putUp(it->first, it->second);
        ++it;
    }
    watchWhileWaiting();
}

void setTrayMenu(std::uint32_t hWnd, QMenu *menu)
{
    for (auto &[key, added] : icons()) {
        if (key.first != hWnd)
            continue;
        added.menu = menu;
        if (added.icon && added.statusNotifierItem)
            added.icon->setContextMenu(menu);
    }
}

bool trayIconShown(std::uint32_t hWnd)
{
    for (const auto &[key, added] : icons())
        if (key.first == hWnd && added.icon && added.icon->isVisible())
            return true;
    return false;
}

const char *trayIconTip(std::uint32_t hWnd)
{
    for (const auto &[key, added] : icons())
        if (key.first == hWnd && !added.gone())
            return added.tip.constData();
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
    for (const auto &[key, added] : icons())
        if (key.first == hWnd)
            return added.icon;
    return nullptr;
}

} // namespace Runtime
