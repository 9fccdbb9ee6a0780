// The window's handling of the tray icon's messages: which mouse messages show the
// window, which open the menu and with which default item, Stop and Exit from the menu,
// and every way of leaving taking the icon away first. One fresh window per row.
#include "frmmain.h"
#include "msystemtray.h"
#include "notificationarea.h"
#include "seams.h"
#include "shellnotify.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtTest>
#include <optional>

using Runtime::EventPump;

namespace {

const QString programTitle = QStringLiteral("Lettrune 1.1.3");

// A window under test with the program's seams in test position; the icon, if one
// stands, goes with the window.
struct Fixture {
    explicit Fixture(std::optional<bool> trayAvailable = std::nullopt) : area(trayAvailable) {}
    ~Fixture()
    {
        if (Runtime::trayIconObject(window.pctSysTray.hWnd()))
            RemoveTrayIcon(window.pctSysTray);
    }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    void load(const QString &commandLine)
    {
        Runtime::App::setCommandLineText(commandLine);
        window.Form_Load();
    }
    void send(int mouseMessage)
    {
        Runtime::sendTrayCallback(window.pctSysTray.hWnd(), 512, std::uint32_t(mouseMessage));
    }

    TestSeams seams;
    NotificationArea area;
    frmMain window;
};

// Looks, once the event loop runs, for the open popup menu: records it and then presses
// a key on it (Esc closes it; a mnemonic letter chooses an item). QMenu::exec does not
// return until the menu has closed, so this must be armed before the menu opens.
struct MenuWatcher {
    void arm(int key)
    {
        QTimer::singleShot(0, [this, key] {
            fired = true;
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            opened = true;
            defaultItem = menu->defaultAction() ? menu->defaultAction()->text() : QString();
            geometry = menu->geometry();
            for (QAction *action : menu->actions())
                items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
            QTest::keyClick(menu, Qt::Key(key));
            stillOpen = menu->isVisible();
        });
    }
    bool fired = false;
    bool opened = false;
    bool stillOpen = false;
    QString defaultItem;
    QRect geometry;
    QStringList items;
};

enum class Leaving { MenuExit, ExitButton, EscKey, CloseWindow };

} // namespace

Q_DECLARE_METATYPE(Leaving)

class tst_TrayCallback : public QObject {
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<int>("mouseMessage");
        QTest::addColumn<QString>("typedWord");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<QString>("menuDefault"); // empty: no menu opens

        QTest::addRow("513 left press shows the window") << 513 << QString() << true << QString();
        QTest::addRow("514 left release does nothing") << 514 << QString() << false << QString();
        QTest::addRow("515 double click does nothing") << 515 << "tea" << false << QString();
        QTest::addRow("516 right press, empty word box: Exit is the default") << 516 << QString() << false << "E&xit";
        QTest::addRow("516 right press, word typed: Start is the default") << 516 << "tea" << false << "&Start";
        QTest::addRow("517 right release does nothing") << 517 << "tea" << false << QString();
        QTest::addRow("519 middle press does nothing") << 519 << "tea" << false << QString();
        QTest::addRow("512 plain move does nothing") << 512 << "tea" << false << QString();
    }

    void decoding()
    {
        QFETCH(int, mouseMessage);
        QFETCH(QString, typedWord);
        QFETCH(bool, shows);
        QFETCH(QString, menuDefault);

        Fixture f;
        f.load(QString());
        f.window.txtWord.setText(typedWord);
        QVERIFY(!f.window.form.isVisible());

        MenuWatcher menu;
        menu.arm(Qt::Key_Escape);
        f.send(mouseMessage);
        QTRY_VERIFY(menu.fired);

        QCOMPARE(f.window.form.isVisible(), shows);
        QCOMPARE(menu.opened, !menuDefault.isEmpty());
        QCOMPARE(menu.defaultItem, menuDefault);
        QVERIFY(!menu.stillOpen);
        QCOMPARE(f.window.state.searching, std::int16_t(0));
        QCOMPARE(f.seams.endCalls, 0);
    }

    // The menu opens in the bottom-right corner of the screen, whether or not the window
    // has been shown, with the three items in order.
    void menuOpensInScreenCorner_data()
    {
        QTest::addColumn<bool>("windowShown");
        QTest::addRow("window not yet shown") << false;
        QTest::addRow("window shown") << true;
    }

    void menuOpensInScreenCorner()
    {
        QFETCH(bool, windowShown);
        Fixture f;
        f.load(QString());
        if (windowShown) {
            f.window.Show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.form.widget()));
        }
        MenuWatcher menu;
        menu.arm(Qt::Key_Escape);
        f.send(516);
        QTRY_VERIFY(menu.fired);
        QVERIFY(menu.opened);
        QCOMPARE(menu.items, (QStringList{"&Start (disabled)", "Send to &Clipboard (disabled)", "E&xit"}));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(menu.geometry), qPrintable(QStringLiteral("menu at %1,%2 %3x%4")
                                                                .arg(menu.geometry.x())
                                                                .arg(menu.geometry.y())
                                                                .arg(menu.geometry.width())
                                                                .arg(menu.geometry.height())));
        QCOMPARE(menu.geometry.right(), screen.right());
        QCOMPARE(menu.geometry.bottom(), screen.bottom());
    }

    // The menu's items answer the left button only: a right click on Start leaves the
    // menu open and starts nothing; a left click then starts the search.
    void itemsAnswerTheLeftButtonOnly()
    {
        Fixture f;
        f.load(QString());
        f.window.txtWord.setText(QStringLiteral("tea"));
        bool openAfterRightClick = false;
        QString statusAfterRightClick;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            const QPoint start = menu->actionGeometry(f.window.mnuContextAction.action()).center();
            QTest::mouseClick(menu, Qt::RightButton, {}, start);
            openAfterRightClick = menu->isVisible();
            statusAfterRightClick = f.window.lblStatus.caption();
            QTest::mouseClick(menu, Qt::LeftButton, {}, start);
        });
        f.send(516);
        QVERIFY(openAfterRightClick);
        QCOMPARE(statusAfterRightClick, QStringLiteral("Ready"));
        QCOMPARE(f.window.lblStatus.caption(), QStringLiteral("Done! (6 combinations found)"));
    }

    void duringCommandLineSearch_data()
    {
        QTest::addColumn<int>("mouseMessage");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<QString>("menuDefault");
        QTest::addRow("513 shows the window while the search goes on") << 513 << true << QString();
        QTest::addRow("516 opens the menu with Stop as the default") << 516 << false << "&Stop";
        QTest::addRow("515 does nothing") << 515 << false << QString();
    }

    // A search started from the command line runs inside the load step, before the
    // window is first shown; the icon's messages reach it through the search's pump.
    // The menu is closed with Esc, so the search goes on to its end.
    void duringCommandLineSearch()
    {
        QFETCH(int, mouseMessage);
        QFETCH(bool, shows);
        QFETCH(QString, menuDefault);

        Fixture f(true);
        MenuWatcher menu;
        bool searchingThen = false;
        bool shownThen = true;
        std::uint64_t callsThen = 0;
        EventPump::instance().atCall(500, [&] {
            searchingThen = f.window.state.searching == 1;
            menu.arm(Qt::Key_Escape);
            f.send(mouseMessage);
            shownThen = f.window.form.isVisible();
            callsThen = EventPump::instance().calls();
        });
        f.load(QStringLiteral("abcde"));

        QVERIFY(searchingThen);
        QCOMPARE(callsThen, std::uint64_t(500));
        QCOMPARE(shownThen, shows);
        QVERIFY(menu.fired);
        QCOMPARE(menu.opened, !menuDefault.isEmpty());
        QCOMPARE(menu.defaultItem, menuDefault);
        QCOMPARE(f.window.lblStatus.caption(), QStringLiteral("Done! (120 combinations found)"));
        QCOMPARE(f.window.form.caption(), f.window.lblStatus.caption());
    }

    void commandLineSearchIsNeverUnseen_data()
    {
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<bool>("iconStands");
        QTest::addColumn<bool>("shownDuringSearch");
        QTest::addRow("notification area: only the icon during the search") << true << true << false;
        QTest::addRow("none: the window before the search starts") << false << false << true;
    }

    // A command-line search runs before the window is first shown; where no icon could
    // be added, the window is shown before the search starts instead.
    void commandLineSearchIsNeverUnseen()
    {
        QFETCH(bool, trayAvailable);
        QFETCH(bool, iconStands);
        QFETCH(bool, shownDuringSearch);

        Fixture f(trayAvailable);
        bool shownAtFirstPass = !shownDuringSearch;
        bool searchingThen = false;
        QString wordThen;
        EventPump::instance().atCall(1, [&] {
            shownAtFirstPass = f.window.form.isVisible();
            searchingThen = f.window.state.searching == 1;
            wordThen = f.window.txtWord.text();
        });
        f.load(QStringLiteral("abcd"));

        QCOMPARE(Runtime::trayIconShown(f.window.pctSysTray.hWnd()), iconStands);
        QVERIFY(searchingThen);
        QCOMPARE(wordThen, QStringLiteral("ABCD"));
        QCOMPARE(shownAtFirstPass, shownDuringSearch);
        QCOMPARE(f.window.form.isVisible(), shownDuringSearch);
        QCOMPARE(f.window.lblStatus.caption(), QStringLiteral("Done! (24 combinations found)"));
        QCOMPARE(f.window.form.caption(), f.window.lblStatus.caption());
    }

    // Stop from the menu during a search ends it as aborted, where it stood.
    void stopFromMenuAbortsSearch()
    {
        Fixture f(true);
        MenuWatcher menu;
        EventPump::instance().atCall(2000, [&] {
            menu.arm(Qt::Key_S);
            f.send(516);
        });
        f.load(QStringLiteral("abcdef"));

        QVERIFY(menu.opened);
        QCOMPARE(menu.defaultItem, QStringLiteral("&Stop"));
        QVERIFY(!menu.stillOpen);
        const QString ending = f.window.lblStatus.caption();
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Aborted! \\((\\d+) of (\\d+) combos found\\)$")).match(ending);
        QVERIFY2(match.hasMatch(), qPrintable(ending));
        // Stopped part of the way: fewer than the 720 arrangements of six letters found.
        QVERIFY2(match.captured(1).toInt() >= 1 && match.captured(1).toInt() < 720, qPrintable(ending));
        QCOMPARE(f.window.form.caption(), ending);
        QCOMPARE(f.window.state.searching, std::int16_t(0));
        QCOMPARE(f.window.mnuContextAction.caption(), QStringLiteral("&Start"));
        QCOMPARE(f.seams.endCalls, 0);
    }

    // The tip stays the program's title during a search, whatever the title shows.
    void tipStaysDuringSearch()
    {
        Fixture f(true);
        QString tipThen;
        QString titleThen;
        EventPump::instance().atCall(300, [&] {
            QSystemTrayIcon *icon = Runtime::trayIconObject(f.window.pctSysTray.hWnd());
            tipThen = icon ? icon->toolTip() : QStringLiteral("(no icon)");
            titleThen = f.window.form.caption();
        });
        f.load(QStringLiteral("abcde"));
        QCOMPARE(tipThen, programTitle);
        QVERIFY2(titleThen.contains(QLatin1String("% done (")), qPrintable(titleThen));
        QSystemTrayIcon *icon = Runtime::trayIconObject(f.window.pctSysTray.hWnd());
        QVERIFY(icon);
        QCOMPARE(icon->toolTip(), programTitle);
    }

    void everyWayOfLeavingRemovesIconFirst_data()
    {
        QTest::addColumn<Leaving>("leaving");
        QTest::addRow("menu Exit, opened from the icon itself") << Leaving::MenuExit;
        QTest::addRow("Exit button") << Leaving::ExitButton;
        QTest::addRow("Esc") << Leaving::EscKey;
        QTest::addRow("closing the window") << Leaving::CloseWindow;
    }

    // Leaving removes the icon and then ends the program, nothing in between.
    void everyWayOfLeavingRemovesIconFirst()
    {
        QFETCH(Leaving, leaving);

        Fixture f(true);
        f.load(QString());
        f.window.Show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.form.widget()));
        const std::uint32_t hWnd = f.window.pctSysTray.hWnd();
        QVERIFY(Runtime::trayIconShown(hWnd));

        QStringList log;
        Runtime::setShellNotifyObserver([&](std::uint32_t message, const std::uint8_t *record) {
            const std::uint32_t named = record[4] | record[5] << 8 | record[6] << 16 | std::uint32_t(record[7]) << 24;
            log << QStringLiteral("shell %1 for %2").arg(message).arg(named);
        });
        auto undoObserver = qScopeGuard([] { Runtime::setShellNotifyObserver({}); });
        Runtime::App::setEndHandler(
            [&] { log << QStringLiteral("end, icon %1").arg(Runtime::trayIconShown(hWnd) ? "shown" : "gone"); });

        MenuWatcher menu;
        switch (leaving) {
        case Leaving::MenuExit:
            menu.arm(Qt::Key_X);
            emit Runtime::trayIconObject(hWnd)->activated(QSystemTrayIcon::Context);
            QVERIFY(menu.opened);
            QCOMPARE(menu.defaultItem, QStringLiteral("E&xit"));
            break;
        case Leaving::ExitButton:
            f.window.cmdExit.click();
            break;
        case Leaving::EscKey:
            QTest::keyClick(f.window.form.widget(), Qt::Key_Escape);
            break;
        case Leaving::CloseWindow:
            f.window.form.widget()->close();
            break;
        }

        QCOMPARE(log, (QStringList{QStringLiteral("shell 2 for %1").arg(hWnd), QStringLiteral("end, icon gone")}));
        QVERIFY(!Runtime::trayIconObject(hWnd));
    }

    // Where no notification area exists the program runs as ever, without an icon: a
    // word on the command line is searched, and the window's handling of the icon's
    // messages is unchanged.
    void runsWithoutNotificationArea()
    {
        Fixture f(false);
        f.load(QStringLiteral("ab"));
        QVERIFY(!Runtime::trayIconShown(f.window.pctSysTray.hWnd()));
        QCOMPARE(f.window.lblStatus.caption(), QStringLiteral("Done! (2 combinations found)"));
        QCOMPARE(f.window.txtReturn.text().toString(), QStringLiteral("AB\r\nBA"));
        f.send(513);
        QVERIFY(f.window.form.isVisible());
        f.window.cmdExit.click();
        QCOMPARE(f.seams.endCalls, 1);
    }
};

QTEST_MAIN(tst_TrayCallback)
#include "tst_traycallback.moc"
