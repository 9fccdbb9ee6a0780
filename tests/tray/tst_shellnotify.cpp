// The notification-area stand-in: what an add, modify and delete do to the Qt tray icon,
// how an added icon waits for a notification area that appears later, and how the
// icon's mouse presses reach the picture box. The offscreen platform has no tray panel,
// so most tests tell the stand-in whether a notification area exists; the icon's
// bookkeeping and its signals work the same without a panel to show it.
#include "msystemtray.h"
#include "notificationarea.h"
#include "picturebox.h"
#include "programicon.h"
#include "shellnotify.h"
#include "twips.h"

#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

using Runtime::AnsiNotifyIconData;
using Runtime::NOTIFYICONDATA;
using Runtime::PictureBox;
using Runtime::toAnsi;

namespace {

const QString programTitle = QStringLiteral("Lettrune 1.1.3");

QIcon plainIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A picture box with a picture, on its own parent widget; records the mouse moves it
// receives, and removes its icon when it goes.
struct Box {
    explicit Box(const QIcon &picture = programIcon())
    {
        box.create(&parent, {0, 0, 432, 432}, picture);
        box.MouseMove = [this](const Runtime::MouseArgs &args) { moves.push_back(args); };
    }
    ~Box()
    {
        if (Runtime::trayIconObject(box.hWnd()))
            RemoveTrayIcon(box);
    }
    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    QWidget parent;
    PictureBox box;
    std::vector<Runtime::MouseArgs> moves;
};

std::int32_t shell(std::uint32_t message, const NOTIFYICONDATA &record)
{
    AnsiNotifyIconData bytes = toAnsi(record);
    return Runtime::Shell_NotifyIconA(message, bytes.data());
}

// The mouse message a picture box's mouse move carries, decoded as the window's handler
// does: X over the twips per pixel, in single precision.
float decoded(const Runtime::MouseArgs &args) { return float(args.x) / float(Runtime::twipsPerPixelX()); }

// Exactly, as the handler compares (QCOMPARE would allow a fuzzy match for floats).
bool decodesTo(const Runtime::MouseArgs &args, std::uint32_t mouseMessage, QByteArray *why)
{
    const float quotient = decoded(args);
    *why = QStringLiteral("X %1 decodes to %2, not %3")
               .arg(args.x, 0, 'g', 17)
               .arg(double(quotient), 0, 'g', 9)
               .arg(mouseMessage)
               .toUtf8();
    return quotient == float(mouseMessage);
}

} // namespace

Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

class tst_ShellNotify : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qInfo("twips per pixel: %g", Runtime::twipsPerPixelX()); }

    void addShowsProgramIconWithTip()
    {
        NotificationArea area(true);
        Box owner;
        QCOMPARE(shell(Runtime::NIM_ADD, addRecord(owner.box, programTitle)), 1);

        QVERIFY(Runtime::trayIconShown(owner.box.hWnd()));
        QSystemTrayIcon *icon = Runtime::trayIconObject(owner.box.hWnd());
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->toolTip(), programTitle);
        QCOMPARE(QString::fromLatin1(Runtime::trayIconTip(owner.box.hWnd())), programTitle);
        QCOMPARE(icon->icon().cacheKey(), owner.box.picture().cacheKey());
        const QList<QSize> sizes = icon->icon().availableSizes();
        QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)), "the program's two pictures");
    }

    void modifyChangesMarkedFieldsOnly_data()
    {
        QTest::addColumn<std::uint32_t>("flags");
        QTest::addColumn<bool>("iconChanges");
        QTest::addColumn<bool>("tipChanges");
        QTest::addColumn<bool>("callbacksStop");
        QTest::addRow("icon marked") << 2u << true << false << false;
        QTest::addRow("tip marked") << 4u << false << true << false;
        QTest::addRow("callback message marked (set to 0)") << 1u << false << false << true;
        QTest::addRow("nothing marked") << 0u << false << false << false;
        QTest::addRow("all three marked") << 7u << true << true << true;
    }

    // A modify record carries a new icon, tip and callback message (0); only the fields
    // its flags mark take effect.
    void modifyChangesMarkedFieldsOnly()
    {
        QFETCH(std::uint32_t, flags);
        QFETCH(bool, iconChanges);
        QFETCH(bool, tipChanges);
        QFETCH(bool, callbacksStop);

        NotificationArea area(true);
        Box owner;
        Box other(plainIcon(Qt::red));
        AddTrayIcon(owner.box, programTitle);
        QSystemTrayIcon *icon = Runtime::trayIconObject(owner.box.hWnd());
        QVERIFY(icon);

        NOTIFYICONDATA change = removeRecord(owner.box);
        change.uFlags = flags;
        change.uCallbackMessage = 0;
        change.hIcon = other.box.pictureHandle();
        change.szTip = tipField(QStringLiteral("Changed"));
        QCOMPARE(shell(Runtime::NIM_MODIFY, change), 1);

        QCOMPARE(icon->icon().cacheKey(),
                 iconChanges ? other.box.picture().cacheKey() : owner.box.picture().cacheKey());
        QCOMPARE(icon->toolTip(), tipChanges ? QStringLiteral("Changed") : programTitle);
        emit icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(owner.moves.size(), callbacksStop ? std::size_t(0) : std::size_t(1));
        QVERIFY(other.moves.empty());
    }

    void activationReachesPictureBox_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<int>("mouseMessage");
        QTest::addRow("left press: 513") << QSystemTrayIcon::Trigger << 513;
        QTest::addRow("double click: 515") << QSystemTrayIcon::DoubleClick << 515;
        QTest::addRow("right press: 516") << QSystemTrayIcon::Context << 516;
        QTest::addRow("middle press: 519") << QSystemTrayIcon::MiddleClick << 519;
        QTest::addRow("anything else: a plain move, 512") << QSystemTrayIcon::Unknown << 512;
    }

    // Each press on the icon reaches the picture box's mouse move, with X the mouse
    // message's number in twips, exactly decodable at this screen's resolution.
    void activationReachesPictureBox()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(int, mouseMessage);

        NotificationArea area(true);
        Box owner;
        Box bystander;
        AddTrayIcon(owner.box, programTitle);
        AddTrayIcon(bystander.box, programTitle);
        QSystemTrayIcon *icon = Runtime::trayIconObject(owner.box.hWnd());
        QVERIFY(icon);

        emit icon->activated(reason);

        QCOMPARE(owner.moves.size(), std::size_t(1));
        const Runtime::MouseArgs &args = owner.moves.front();
        QByteArray why;
        QVERIFY2(decodesTo(args, std::uint32_t(mouseMessage), &why), why.constData());
        QCOMPARE(args.y, 0.0);
        QCOMPARE(args.button, 0);
        QCOMPARE(args.shift, 0);
        QVERIFY(bystander.moves.empty());
    }

    // Every number a mouse message can have comes back exactly, and a callback message
    // other than 512 is not delivered as a mouse move.
    void sentCallbacksDecodeExactly()
    {
        Box owner;
        for (std::uint32_t message = 512; message <= 521; ++message)
            Runtime::sendTrayCallback(owner.box.hWnd(), 512, message);
        Runtime::sendTrayCallback(owner.box.hWnd(), 513, 513);
        QCOMPARE(owner.moves.size(), std::size_t(10));
        QByteArray why;
        for (std::size_t i = 0; i < owner.moves.size(); ++i)
            QVERIFY2(decodesTo(owner.moves[i], std::uint32_t(512 + i), &why), why.constData());
    }

    void removeTakesIconAway()
    {
        NotificationArea area(true);
        Box owner;
        AddTrayIcon(owner.box, programTitle);
        QPointer<QSystemTrayIcon> icon = Runtime::trayIconObject(owner.box.hWnd());
        QVERIFY(icon);

        QCOMPARE(shell(Runtime::NIM_DELETE, removeRecord(owner.box)), 1);
        QVERIFY(!Runtime::trayIconShown(owner.box.hWnd()));
        QVERIFY(!Runtime::trayIconObject(owner.box.hWnd()));
        QTRY_VERIFY(icon.isNull());

        // A second remove finds nothing; the icon can be added again.
        QCOMPARE(shell(Runtime::NIM_DELETE, removeRecord(owner.box)), 0);
        QCOMPARE(shell(Runtime::NIM_ADD, addRecord(owner.box, programTitle)), 1);
        QVERIFY(Runtime::trayIconShown(owner.box.hWnd()));
    }

    void refusedCalls_data()
    {
        QTest::addColumn<bool>("addFirst");
        QTest::addColumn<std::uint32_t>("message");
        QTest::addColumn<std::uint32_t>("size");
        QTest::addColumn<bool>("shownAfter");
        QTest::addRow("second add of the same icon") << true << 0u << 88u << true;
        QTest::addRow("change of an icon never added") << false << 1u << 88u << false;
        QTest::addRow("remove of an icon never added") << false << 2u << 88u << false;
        QTest::addRow("add with a record of the wrong size") << false << 0u << 87u << false;
        QTest::addRow("remove with a record of the wrong size") << true << 2u << 504u << true;
        QTest::addRow("unknown message") << true << 3u << 88u << true;
    }

    void refusedCalls()
    {
        QFETCH(bool, addFirst);
        QFETCH(std::uint32_t, message);
        QFETCH(std::uint32_t, size);
        QFETCH(bool, shownAfter);

        NotificationArea area(true);
        Box owner;
        if (addFirst)
            AddTrayIcon(owner.box, programTitle);
        NOTIFYICONDATA record = addRecord(owner.box, QStringLiteral("Refused"));
        record.cbSize = size;
        QCOMPARE(shell(message, record), 0);
        QCOMPARE(Runtime::trayIconShown(owner.box.hWnd()), shownAfter);
        if (shownAfter)
            QCOMPARE(Runtime::trayIconObject(owner.box.hWnd())->toolTip(), programTitle);
    }

    void iconWaitsForNotificationArea_data()
    {
        QTest::addColumn<bool>("reportedMissing");
        QTest::addRow("the offscreen platform has none") << false;
        QTest::addRow("reported missing") << true;
    }

    // Without a notification area the add is kept: nothing stands, a change applies to
    // the waiting icon, and when an area appears the icon stands with what the records
    // set, its presses reaching the picture box.
    void iconWaitsForNotificationArea()
    {
        QFETCH(bool, reportedMissing);
        std::optional<NotificationArea> area;
        if (reportedMissing)
            area.emplace(false);
        else
            QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());

        Box owner;
        QCOMPARE(shell(Runtime::NIM_ADD, addRecord(owner.box, programTitle)), 1);
        QVERIFY(!Runtime::trayIconShown(owner.box.hWnd()));
        QVERIFY(!Runtime::trayIconObject(owner.box.hWnd()));
        QCOMPARE(QString::fromLatin1(Runtime::trayIconTip(owner.box.hWnd())), programTitle);
        QCOMPARE(shell(Runtime::NIM_MODIFY, changeTipRecord(owner.box, QStringLiteral("Changed"))), 1);
        QCOMPARE(shell(Runtime::NIM_ADD, addRecord(owner.box, programTitle)), 0);

        Runtime::notificationAreaAppeared(); // a false alarm: still none
        QVERIFY(!Runtime::trayIconObject(owner.box.hWnd()));

        area.emplace(true);
        Runtime::notificationAreaAppeared();
        QVERIFY(Runtime::trayIconShown(owner.box.hWnd()));
        QSystemTrayIcon *icon = Runtime::trayIconObject(owner.box.hWnd());
        QVERIFY(icon);
        QCOMPARE(icon->toolTip(), QStringLiteral("Changed"));
        QCOMPARE(icon->icon().cacheKey(), owner.box.picture().cacheKey());
        emit icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(owner.moves.size(), std::size_t(1));
        QByteArray why;
        QVERIFY2(decodesTo(owner.moves.front(), Runtime::WM_LBUTTONDOWN, &why), why.constData());
    }

    // A waiting icon that is removed, or whose picture box goes, never shows; only the
    // icons still added stand when the area appears.
    void onlyIconsStillAddedShowWhenAreaAppears()
    {
        NotificationArea area(false);
        Box removed;
        Box kept;
        auto gone = std::make_unique<Box>();
        const std::uint32_t goneWindow = gone->box.hWnd();
        for (Box *box : {&removed, &kept, gone.get()})
            AddTrayIcon(box->box, programTitle);
        QCOMPARE(shell(Runtime::NIM_DELETE, removeRecord(removed.box)), 1);
        QCOMPARE(shell(Runtime::NIM_DELETE, removeRecord(removed.box)), 0);
        gone.reset(); // its window goes without removing the icon
        QCOMPARE(QString::fromLatin1(Runtime::trayIconTip(goneWindow)), programTitle);

        Runtime::setSystemTrayAvailabilityOverride(true);
        Runtime::notificationAreaAppeared();
        QVERIFY(Runtime::trayIconShown(kept.box.hWnd()));
        QVERIFY(!Runtime::trayIconObject(removed.box.hWnd()));
        QVERIFY(!Runtime::trayIconObject(goneWindow));
        QCOMPARE(QString::fromLatin1(Runtime::trayIconTip(goneWindow)), QString());
    }
};

QTEST_MAIN(tst_ShellNotify)
#include "tst_shellnotify.moc"
