#include "deferredupdates.h"
#include "frmmain.h"
#include "resultview.h"
#include "seams.h"
#include "twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using Runtime::Bounds;
using Runtime::Control;

namespace {

Control *controlNamed(frmMain &w, const QString &name)
{
    const std::pair<const char *, Control *> controls[] = {
        {"Label1", &w.Label1}, {"txtWord", &w.txtWord}, {"chkShowStats", &w.chkShowStats},
        {"chkRealTimeDisplay", &w.chkRealTimeDisplay}, {"chkConfirmLong", &w.chkConfirmLong},
        {"cmdAction", &w.cmdAction}, {"cmdCopy", &w.cmdCopy}, {"cmdExit", &w.cmdExit}, {"pctSysTray", &w.pctSysTray},
        {"Label2", &w.Label2}, {"txtReturn", &w.txtReturn}, {"shpStatus", &w.shpStatus}, {"lblStatus", &w.lblStatus},
        {"lblTimePassed", &w.lblTimePassed}, {"lblTimeRemaining", &w.lblTimeRemaining}, {"lblSpeed", &w.lblSpeed}};
    for (const auto &[controlName, control] : controls)
        if (name == QLatin1String(controlName))
            return control;
    return nullptr;
}

QString widgetText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *box = qobject_cast<Runtime::ResultView *>(widget))
        return box->text().toString();
    return QString();
}

} // namespace

class tst_Layout : public QObject {
    Q_OBJECT

private slots:
    void controls_data()
    {
        // The row's name is the control's.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");   // < 0: sizes itself to its text
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::addRow("Label1") << "Enter &word to find combinations of:" << 0.0 << 0.0 << -1.0 << -1.0 << true << true;
        QTest::addRow("txtWord") << "" << 0.0 << 240.0 << 3612.0 << 288.0 << true << true;
        QTest::addRow("chkShowStats") << "Show s&peed stats" << 0.0 << 600.0 << 3612.0 << 220.0 << true << true;
        QTest::addRow("chkRealTimeDisplay") << "&Real-time result display" << 0.0 << 840.0 << 3612.0 << 220.0 << true
                                            << true;
        QTest::addRow("chkConfirmLong") << "Confirm &long process" << 0.0 << 1080.0 << 3612.0 << 220.0 << true << true;
        QTest::addRow("cmdAction") << "&Start" << 0.0 << 1320.0 << 1092.0 << 612.0 << false << true;
        QTest::addRow("cmdCopy") << "Send to &Clipboard" << 1320.0 << 1320.0 << 1092.0 << 612.0 << false << true;
        QTest::addRow("cmdExit") << "E&xit" << 2640.0 << 1320.0 << 1092.0 << 612.0 << true << true;
        QTest::addRow("pctSysTray") << "" << 3360.0 << 1920.0 << -1.0 << -1.0 << true << false;
        QTest::addRow("Label2") << "&Combinations:" << 0.0 << 2040.0 << -1.0 << -1.0 << true << true;
        QTest::addRow("txtReturn") << "" << 0.0 << 2280.0 << 3732.0 << 2652.0 << true << true;
        QTest::addRow("shpStatus") << "" << 0.0 << 4992.0 << 12.0 << 252.0 << true << true;
        QTest::addRow("lblStatus") << "Ready" << 0.0 << 4992.0 << 3732.0 << 252.0 << true << true;
        QTest::addRow("lblTimePassed") << "" << 0.0 << 5280.0 << 3732.0 << 252.0 << true << true;
        QTest::addRow("lblTimeRemaining") << "" << 0.0 << 5520.0 << 3732.0 << 252.0 << true << true;
        QTest::addRow("lblSpeed") << "" << 0.0 << 5760.0 << 3732.0 << 252.0 << true << true;
    }
    void controls()
    {
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QFETCH(QString, text);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        frmMain w;
        w.Show();
        Control *control = controlNamed(w, name);
        QVERIFY(control);
        QWidget *widget = control->widget();
        QVERIFY(widget);
        const Bounds &bounds = control->bounds();
        QCOMPARE(bounds.left, left);
        QCOMPARE(bounds.top, top);
        if (width >= 0) {
            QCOMPARE(bounds.width, width);
            QCOMPARE(bounds.height, height);
        }
        // Twips become pixels at 1440 / DPI twips a pixel.
        const QRect expected(Runtime::pixelsFromTwipsX(bounds.left), Runtime::pixelsFromTwipsY(bounds.top),
                             Runtime::pixelsFromTwipsX(bounds.width), Runtime::pixelsFromTwipsY(bounds.height));
        QCOMPARE(widget->geometry(), expected);
        QCOMPARE(widgetText(widget), text);
        QCOMPARE(widget->isEnabled(), enabled);
        QCOMPARE(widget->isVisible(), visible);
    }

    void twipsAreFifteenToAPixelAt96Dpi()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
        QCOMPARE(Runtime::twipsPerPixelX(), 15.0);
        QCOMPARE(Runtime::pixelsFromTwipsX(3612), 241);   // 240.8
        QCOMPARE(Runtime::pixelsFromTwipsY(288), 19);     // 19.2
    }

    void labelsTakeTheWidthOfTheirText()
    {
        frmMain w;
        for (Runtime::Label *label : {&w.Label1, &w.Label2}) {
            auto *widget = static_cast<QLabel *>(label->widget());
            QCOMPARE(widget->size(), widget->sizeHint());
            QCOMPARE(label->bounds().width, Runtime::twipsFromPixelsX(widget->width()));
        }
    }

    void window()
    {
        frmMain w;
        QDialog *window = w.form.dialog();
        QCOMPARE(window->windowTitle(), QStringLiteral("Lettrune"));
        QCOMPARE(w.form.caption(), QStringLiteral("Lettrune"));
        QCOMPARE(window->size(), QSize(Runtime::pixelsFromTwipsX(3768), Runtime::pixelsFromTwipsY(5976)));
        QCOMPARE(window->minimumSize(), window->maximumSize());   // fixed single border
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.form.backColor(), Runtime::ButtonFace);
        QVERIFY(!window->windowIcon().isNull());
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(16, 16)));
    }

    void initialSettings()
    {
        frmMain w;
        QCOMPARE(w.chkShowStats.value(), 1);
        QCOMPARE(w.chkRealTimeDisplay.value(), 0);
        QCOMPARE(w.chkConfirmLong.value(), 1);
        QCOMPARE(w.txtReturn.toolTip(), QStringLiteral("0 combos found"));
        QCOMPARE(w.txtReturn.widget()->toolTip(), QStringLiteral("0 combos found"));
        auto *box = qobject_cast<Runtime::ResultView *>(w.txtReturn.widget());
        QVERIFY(box);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QTest::keyClicks(box, QStringLiteral("typed"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(w.txtReturn.text().isEmpty());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(w.shpStatus.fillColor(), Runtime::LightPink);
        QVERIFY(!w.tmrTimeRemaining.enabled());
        QCOMPARE(w.tmrTimeRemaining.interval(), 1000);
        QVERIFY(static_cast<QPushButton *>(w.cmdAction.widget())->isDefault());
    }

    // The bar lies beneath the status line, which draws its text over it.
    void barLiesBeneathStatusLine()
    {
        frmMain w;
        const QObjectList children = w.form.widget()->children();
        QVERIFY(children.indexOf(w.shpStatus.widget()) < children.indexOf(w.lblStatus.widget()));
        QVERIFY(w.lblStatus.widget()->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(static_cast<QLabel *>(w.lblStatus.widget())->frameShape(), QFrame::Box);
    }

    void popupMenu()
    {
        frmMain w;
        QMenu *menu = w.mnuContext.menu();
        QCOMPARE(w.mnuContext.caption(), QStringLiteral("SysTray Context Menu"));
        QVERIFY(!menu->isVisible());
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("&Start"));
        QVERIFY(!actions[0]->isEnabled());
        QCOMPARE(actions[1]->text(), QStringLiteral("Send to &Clipboard"));
        QVERIFY(!actions[1]->isEnabled());
        QCOMPARE(actions[2]->text(), QStringLiteral("E&xit"));
        QVERIFY(actions[2]->isEnabled());
    }

    // The focus cycles through the controls that take it, in tab order, skipping the
    // disabled ones; the word box has it first.
    void tabOrder()
    {
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        QCOMPARE(QApplication::focusWidget(), w.txtWord.widget());
        const QList<QWidget *> idleCycle = {w.chkShowStats.widget(), w.chkRealTimeDisplay.widget(),
                                            w.chkConfirmLong.widget(), w.cmdExit.widget(), w.txtReturn.widget(),
                                            w.txtWord.widget()};
        for (QWidget *next : idleCycle) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        w.txtWord.setText(QStringLiteral("tea"));   // enables Start
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.cmdAction.widget());
    }

    void accessKeys_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("valueAfter");   // for a check box; -1 for a move of the focus
        QTest::addColumn<bool>("lockedForSearch");
        QTest::addRow("W goes to the word box") << 'w' << "txtWord" << -1 << false;
        QTest::addRow("W in a search skips the locked boxes") << 'w' << "chkRealTimeDisplay" << -1 << true;
        QTest::addRow("C goes to the result box") << 'c' << "txtReturn" << -1 << true;
        QTest::addRow("P clicks the speed stats box") << 'p' << "chkShowStats" << 0 << false;
        QTest::addRow("R clicks the live display box") << 'r' << "chkRealTimeDisplay" << 1 << false;
        QTest::addRow("L clicks the long-process box") << 'l' << "chkConfirmLong" << 0 << false;
    }
    void accessKeys()
    {
        QFETCH(char, key);
        QFETCH(QString, control);
        QFETCH(int, valueAfter);
        QFETCH(bool, lockedForSearch);
        TestSeams seams;
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        if (lockedForSearch) {
            // What a running search disables; Send to Clipboard stays disabled, so the
            // C of "&Combinations:" is the only one left.
            w.txtWord.setEnabled(false);
            w.chkShowStats.setEnabled(false);
            w.chkConfirmLong.setEnabled(false);
            Runtime::DeferredUpdates::flush();
        }
        w.cmdExit.widget()->setFocus();
        QTest::keyClick(w.form.widget(), key, Qt::AltModifier);
        if (valueAfter < 0) {
            QCOMPARE(QApplication::focusWidget(), controlNamed(w, control)->widget());
            return;
        }
        // The click comes at once, not from a timer.
        QCOMPARE(static_cast<Runtime::CheckBox *>(controlNamed(w, control))->value(), valueAfter);
    }

    // C is the access key of both "Send to &Clipboard" and "&Combinations:". While both
    // can take the focus, Alt+C alternates between the button and the list and never
    // copies; Enter or Space on the button then does.
    void sharedAccessKeyAlternates()
    {
        TestSeams seams;
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        w.cmdCopy.setEnabled(true);
        Runtime::DeferredUpdates::flush();
        w.cmdExit.widget()->setFocus();
        for (QWidget *expected : {w.cmdCopy.widget(), w.txtReturn.widget(), w.cmdCopy.widget()}) {
            QTest::keyClick(w.form.widget(), 'c', Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Ready"));
    }

    // Enter runs Start while it is the default button; Esc clicks Exit.
    void enterAndEscape()
    {
        TestSeams seams;
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        QTest::keyClicks(w.txtWord.widget(), QStringLiteral("tea"));
        QCOMPARE(w.txtWord.text(), QStringLiteral("tea"));
        QVERIFY(w.cmdAction.enabled());
        QTest::keyClick(w.txtWord.widget(), Qt::Key_Return);
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (6 combinations found)"));
        QCOMPARE(seams.endCalls, 0);
        QTest::keyClick(w.form.widget(), Qt::Key_Escape);
        QCOMPARE(seams.endCalls, 1);
    }
};

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
