/*
 * Drives the main window through its handlers and through mouse and key events sent straight to
 * its widgets, then checks captions, colours, enabled states, the clipboard and how many times the
 * program was ended. Each test first creates TestSeams, which queues answers to questions, records
 * the questions asked and counts end calls. EventPump's atCall(n, f) runs f at the n-th call of
 * the event pump, so a test can watch or act on the window in the middle of a search started by
 * Form_Load or cmdAction_Click. Searches are synchronous, so every check after a start sees the
 * finished outcome.
 */
#include "frmmain.h"
#include "notificationarea.h"
#include "seams.h"
#include "twips.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QtTest>

using Runtime::EventPump;

namespace {

// Sends the event at once with sendEvent, so its handlers have run by the time this returns. A
// move carries no button, a press holds the left button, and a release names the left button with
// none held.
void sendMouse(QWidget *widget, QEvent::Type type)
{
    const QPointF at(2, 2);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A press followed by a release, so that handlers tied to either one fire.
void click(QWidget *widget)
{
    sendMouse(widget, QEvent::MouseButtonPress);
    sendMouse(widget, QEvent::MouseButtonRelease);
}

// Maps a data row's name to the widget that receives its mouse events; an unknown name gives null,
// which the calling test checks.
QWidget *widgetNamed(frmMain &w, const QString &name)
{
    const std::pair<const char *, Runtime::Control *> controls[] = {{"window", &w.form},
                                                                    {"Label1", &w.Label1},
                                                                    {"Label2", &w.Label2},
                                                                    {"lblStatus", &w.lblStatus},
                                                                    {"lblTimePassed", &w.lblTimePassed},
                                                                    {"lblTimeRemaining", &w.lblTimeRemaining},
                                                                    {"lblSpeed", &w.lblSpeed},
                                                                    {"chkConfirmLong", &w.chkConfirmLong},
                                                                    {"chkShowStats", &w.chkShowStats},
                                                                    {"chkRealTimeDisplay", &w.chkRealTimeDisplay},
                                                                    {"txtWord", &w.txtWord},
                                                                    {"txtReturn", &w.txtReturn},
                                                                    {"cmdAction", &w.cmdAction},
                                                                    {"cmdCopy", &w.cmdCopy},
                                                                    {"cmdExit", &w.cmdExit}};
    for (const auto &[controlName, control] : controls) {
        if (name != QLatin1String(controlName))
            continue;
        // A scroll area's mouse events arrive on its viewport.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control->widget()))
            return area->viewport();
        return control->widget();
    }
    return nullptr;
}

// The idle look: the status caption and the window title.
const QString ready = QStringLiteral("Ready");
const QString title = QStringLiteral("Lettrune 1.1.3");
// The outcome of a search for "tea": 3 letters give 3! = 6 combinations.
const QString done = QStringLiteral("Done! (6 combinations found)");

} // namespace

class tst_Behaviour : public QObject {
    Q_OBJECT

private slots:
    void loadWithoutCommandLine()
    {
        TestSeams seams;
        frmMain w;
        // Loading before showing, as the program does; the checks below cover both steps.
        w.Form_Load();
        w.Show();
        QCOMPARE(w.form.caption(), title);
        QCOMPARE(w.form.widget()->windowTitle(), title);
        QCOMPARE(w.lblStatus.caption(), ready);
        QVERIFY(!w.cmdAction.enabled() && !w.mnuContextAction.enabled());
        QVERIFY(!w.cmdCopy.enabled() && !w.mnuContextCopy.enabled());
        QVERIFY(w.cmdExit.enabled() && w.mnuContextExit.enabled());
        QCOMPARE(w.chkShowStats.value(), 1);
        QCOMPARE(w.chkRealTimeDisplay.value(), 0);
        QCOMPARE(w.chkConfirmLong.value(), 1);
        QCOMPARE(w.shpStatus.width(), 0.0);
        QCOMPARE(w.state.searching, 0);
        QVERIFY(w.state.fullformheight >= w.form.clientHeight());
        // The client height is 5976 twips after passing through whole pixels and back, because the
        // window is sized in pixels.
        QCOMPARE(w.form.clientHeight(), Runtime::twipsFromPixelsY(Runtime::pixelsFromTwipsY(5976)));
        // Focus settles only once the window is active, so the test waits before checking it.
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        QCOMPARE(QApplication::focusWidget(), w.txtWord.widget());
    }

    void loadWithCommandLineWord_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("status");
        QTest::addRow("one word, upper-cased") << "tea"
                                               << "TEA"
                                               << "Done! (6 combinations found)";
        // The space counts as a letter and is kept: "A B" has 3 characters, so there are again 3!
        // = 6 combinations.
        QTest::addRow("several words stay one") << "a b"
                                                << "A B"
                                                << "Done! (6 combinations found)";
    }
    void loadWithCommandLineWord()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, word);
        QFETCH(QString, status);
        TestSeams seams;
        NotificationArea area(true); // with an icon to show it by, the window waits
        // Set before the window is built, because Form_Load reads it.
        Runtime::App::setCommandLineText(commandLine);
        frmMain w;
        // Both flags start at the opposite of the expected value, so the test fails if the
        // callback never runs.
        bool shownDuringSearch = true;
        bool optionsAsLoaded = false;
        // The first pump call falls inside the search that Form_Load starts for the command-line
        // word.
        EventPump::instance().atCall(1, [&] {
            shownDuringSearch = w.form.isVisible();
            optionsAsLoaded =
                w.tmrTimeRemaining.enabled() && w.chkRealTimeDisplay.value() == 0 && w.chkConfirmLong.value() == 1;
        });
        w.Form_Load();
        QVERIFY(!shownDuringSearch);
        QVERIFY(optionsAsLoaded);
        QCOMPARE(w.txtWord.text(), word);
        QCOMPARE(w.lblStatus.caption(), status);
        QCOMPARE(w.form.caption(), status);
        QVERIFY(w.cmdCopy.enabled());
        w.Show();
        // Showing the window only after the load, where the callback found it still hidden.
        QVERIFY(w.form.isVisible());
        // The light green of a finished search is still there when the window appears.
        QCOMPARE(w.form.backColor(), Runtime::LightGreen);
    }

    // Each of the idle events brings back the ready look after an outcome; the other
    // mouse moves leave the outcome standing.
    void idleEvents_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("restores");
        const int move = QEvent::MouseMove;
        const int press = QEvent::MouseButtonRelease;
        for (const char *name : {"window", "Label1", "Label2", "lblStatus", "lblTimePassed", "lblTimeRemaining",
                                 "lblSpeed", "chkConfirmLong", "chkShowStats", "chkRealTimeDisplay"})
            QTest::addRow("mouse move over %s", name) << name << move << true;
        for (const char *name : {"window", "Label1", "Label2", "lblStatus", "lblTimePassed", "lblTimeRemaining",
                                 "lblSpeed", "chkConfirmLong", "txtWord", "txtReturn"})
            QTest::addRow("click on %s", name) << name << press << true;
        for (const char *name : {"cmdAction", "cmdCopy", "cmdExit", "txtWord", "txtReturn"})
            QTest::addRow("mouse move over %s", name) << name << move << false;
    }
    void idleEvents()
    {
        QFETCH(QString, control);
        QFETCH(int, event);
        QFETCH(bool, restores);
        TestSeams seams;
        frmMain w;
        w.Show();
        w.txtWord.setText(QStringLiteral("tea"));
        // Runs the whole search before returning, so the outcome is already in place.
        w.cmdAction_Click();
        QCOMPARE(w.lblStatus.caption(), done);
        QWidget *widget = widgetNamed(w, control);
        QVERIFY(widget);
        if (event == QEvent::MouseMove)
            sendMouse(widget, QEvent::MouseMove);
        else
            click(widget);
        QCOMPARE(w.lblStatus.caption(), restores ? ready : done);
        QCOMPARE(w.form.caption(), restores ? title : done);
        // Both the window and the check boxes change colour between the outcome and the idle look.
        QCOMPARE(w.form.backColor(), restores ? Runtime::ButtonFace : Runtime::LightGreen);
        QCOMPARE(w.chkShowStats.backColor(), restores ? Runtime::ButtonFace : Runtime::LightGreen);
        // The result box and its tooltip stay whatever the event.
        QCOMPARE(w.txtReturn.text().toString().count(QLatin1String("\r\n")), 5);
        QCOMPARE(w.txtReturn.toolTip(), QStringLiteral("6 combos found"));
    }

    // "abcd" gives 24 permutations; at the 20th pump call the search is still running, and the
    // status must still show progress after the move and the click.
    void idleEventsDoNothingDuringSearch()
    {
        TestSeams seams;
        frmMain w;
        w.txtWord.setText(QStringLiteral("abcd"));
        QString statusAfterMove;
        EventPump::instance().atCall(20, [&] {
            sendMouse(w.Label1.widget(), QEvent::MouseMove);
            click(w.lblStatus.widget());
            statusAfterMove = w.lblStatus.caption();
        });
        w.cmdAction_Click();
        QVERIFY(statusAfterMove.contains(QLatin1String("% done (")));
    }

    // An access key clicks at once: Alt+L then Enter unticks the box before the search
    // starts and locks it, not a moment later in the middle of the search.
    void accessKeyThenEnterActsInOrder()
    {
        TestSeams seams;
        frmMain w;
        w.Form_Load();
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        // Seven letters give 7! = 5040 combinations, as the final status shows.
        QTest::keyClicks(w.txtWord.widget(), QStringLiteral("abcdefg"));
        // Starts at -1 so the test fails if the callback never runs.
        int confirmAtStart = -1;
        EventPump::instance().atCall(1, [&] { confirmAtStart = w.chkConfirmLong.value(); });
        auto *confirmBox = qobject_cast<QAbstractButton *>(w.chkConfirmLong.widget());
        QVERIFY(confirmBox);
        QSignalSpy clicks(confirmBox, &QAbstractButton::clicked);
        QTest::keyClick(w.form.widget(), Qt::Key_L, Qt::AltModifier);
        // Sent to whichever widget has the focus after Alt+L, as a key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // The box was already unticked when the search reached its first pump call.
        QCOMPARE(confirmAtStart, 0);
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (5040 combinations found)"));
        // Exactly one click from the access key.
        QCOMPARE(clicks.count(), 1);
        // No second, delayed click arrives once the search has unlocked the box.
        QVERIFY(!clicks.wait(300));
        QCOMPARE(w.chkConfirmLong.value(), 0);
    }

    void startEnabling()
    {
        TestSeams seams;
        frmMain w;
        w.Form_Load();
        QTest::keyClicks(w.txtWord.widget(), QStringLiteral("ab"));
        QVERIFY(w.cmdAction.enabled() && w.mnuContextAction.enabled());
        QVERIFY(!w.cmdCopy.enabled());
        // Two backspaces empty "ab", and Start and its menu item are disabled again.
        QTest::keyClick(w.txtWord.widget(), Qt::Key_Backspace);
        QTest::keyClick(w.txtWord.widget(), Qt::Key_Backspace);
        QCOMPARE(w.txtWord.text(), QString());
        QVERIFY(!w.cmdAction.enabled() && !w.mnuContextAction.enabled());
    }

    // After a search, emptying the word box leaves Send to Clipboard enabled: the rule
    // runs on changes of the result box, which has not changed.
    void copyEnablingFollowsTheResultBox()
    {
        TestSeams seams;
        frmMain w;
        w.txtWord.setText(QStringLiteral("ab"));
        // Starts at true, the opposite of the expected value, so a callback that never runs fails
        // the test.
        bool copyEnabledDuringRun = true;
        EventPump::instance().atCall(1,
                                     [&] { copyEnabledDuringRun = w.cmdCopy.enabled() || w.mnuContextCopy.enabled(); });
        w.cmdAction_Click();
        QVERIFY(!copyEnabledDuringRun);
        QVERIFY(w.cmdCopy.enabled() && w.mnuContextCopy.enabled());
        // Changing only the word box; copying stays enabled because the result box is unchanged.
        w.txtWord.setText(QString());
        QVERIFY(w.cmdCopy.enabled() && w.mnuContextCopy.enabled());
        QVERIFY(!w.cmdAction.enabled());
    }

    void copyCommand_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addRow("Send to Clipboard button") << false;
        QTest::addRow("tray menu item") << true;
    }
    void copyCommand()
    {
        QFETCH(bool, fromMenu);
        TestSeams seams;
        frmMain w;
        w.txtWord.setText(QStringLiteral("tea"));
        w.cmdAction_Click();
        // A different text on the clipboard, so the comparison below shows that the copy wrote it.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        if (fromMenu)
            w.mnuContextCopy.click();
        else
            w.cmdCopy.click();
        // The six permutations of "TEA" in the order the search finds them, joined by CRLF with no
        // final line break.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("TEA\r\nTAE\r\nETA\r\nEAT\r\nATE\r\nAET"));
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Sent to clipboard"));
        QCOMPARE(w.form.caption(), QStringLiteral("Sent to clipboard"));
        // A move over Label2 counts as an idle event, so the window title returns to the idle
        // title.
        sendMouse(w.Label2.widget(), QEvent::MouseMove);
        QCOMPARE(w.form.caption(), title);
    }

    void statisticsOptionHidesTheBand()
    {
        TestSeams seams;
        frmMain w;
        w.Form_Load();
        w.Show();
        const double fullClient = w.form.clientHeight();
        // A status other than Ready, so that the reset to Ready shows.
        w.lblStatus.setCaption(QStringLiteral("Sent to clipboard"));
        click(w.chkShowStats.widget());
        QCOMPARE(w.chkShowStats.value(), 0);
        // Unticking the box shortens the client area by exactly the band's height, in twips.
        QCOMPARE(w.form.clientHeight(), fullClient - frmMain::statisticsBandHeight);
        QCOMPARE(w.form.widget()->height(), Runtime::pixelsFromTwipsY(fullClient - frmMain::statisticsBandHeight));
        QCOMPARE(w.lblStatus.caption(), ready);
        // The status line and the bar stay whole above the shortened client area.
        QVERIFY(w.lblStatus.bounds().top + w.lblStatus.bounds().height <= w.form.clientHeight());
        w.lblStatus.setCaption(QStringLiteral("Sent to clipboard"));
        click(w.chkShowStats.widget());
        QCOMPARE(w.chkShowStats.value(), 1);
        QCOMPARE(w.form.clientHeight(), fullClient);
        QCOMPARE(w.lblStatus.caption(), ready);
    }

    // Answering No sets the box back to 0, and that change runs the click handler again inside the
    // first run, so the box is seen at 1 and then at 0.
    void realTimeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("during");
        QTest::addColumn<int>("checkedAfter");
        QTest::addColumn<QList<int>>("valuesOnEntry"); // the box's value at each entry of the handler
        QTest::addColumn<int>("resultBoxEmptied");
        QTest::addRow("Yes while idle") << Runtime::vbYes << false << 1 << QList<int>{1} << 0;
        QTest::addRow("No while idle runs the handler again, nested")
            << Runtime::vbNo << false << 0 << QList<int>{1, 0} << 0;
        QTest::addRow("Yes during a search") << Runtime::vbYes << true << 1 << QList<int>{1} << 0;
        QTest::addRow("No during a search empties the box twice")
            << Runtime::vbNo << true << 0 << QList<int>{1, 0} << 2;
    }
    void realTimeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, during);
        QFETCH(int, checkedAfter);
        QFETCH(QList<int>, valuesOnEntry);
        QFETCH(int, resultBoxEmptied);
        TestSeams seams;
        // One queued answer, for the one question expected.
        seams.answer({answer});
        frmMain w;
        w.txtWord.setText(QStringLiteral("abcd"));
        QList<int> entries;
        QList<int> exits;
        // Keeps the handler the window installed and wraps it: the wrapper records the box's value
        // on entry and its nesting depth on exit.
        const auto handler = w.chkRealTimeDisplay.Click;
        w.chkRealTimeDisplay.Click = [&] {
            // The depth is the number of entries before this one: 0 for the outer run and 1 for
            // the nested run.
            const int depth = int(entries.size());
            entries << w.chkRealTimeDisplay.value();
            handler();
            exits << depth;
        };
        int emptied = 0;
        // Wraps the result box's Change handler in the same way, counting the changes that leave
        // it empty.
        const auto changed = w.txtReturn.Change;
        w.txtReturn.Change = [&] {
            if (w.txtReturn.text().isEmpty())
                ++emptied;
            changed();
        };
        int checkedThen = -1;
        auto clickTheBox = [&] {
            // The counter is reset here, so only changes caused by this click are counted, not
            // those made as the search fills the box.
            emptied = 0;
            w.lblStatus.setCaption(QStringLiteral("Sent to clipboard"));
            // Setting the value runs the Click handler as a user's click would.
            w.chkRealTimeDisplay.setValue(1); // as the user's click
            checkedThen = w.chkRealTimeDisplay.value();
        };
        if (during) {
            // The 30th pump call falls in the middle of the search for "abcd".
            EventPump::instance().atCall(30, clickTheBox);
            w.cmdAction_Click();
        } else {
            clickTheBox();
            // While idle, the click also brings back the Ready status.
            QCOMPARE(w.lblStatus.caption(), ready);
        }
        QCOMPARE(checkedThen, checkedAfter);
        QCOMPARE(entries, valuesOnEntry);
        // The nested run finishes first.
        QCOMPARE(exits.first(), int(valuesOnEntry.size()) - 1);
        QCOMPARE(emptied, resultBoxEmptied);
        // The nested run, which sees the box at 0, asks no question.
        QCOMPARE(seams.questions.size(), std::size_t(1));
        QCOMPARE(seams.questions.front().title, QStringLiteral("Real-Time Confirm"));
        QCOMPARE(seams.questions.front().prompt,
                 QStringLiteral("Enabling real-time result displaying can slow the program down by 30 words/sec!\r"
                                "Are you sure you want to enable real-time?"));
    }

    void uncheckingLiveDisplayWhileIdleKeepsTheList()
    {
        TestSeams seams;
        frmMain w;
        w.txtWord.setText(QStringLiteral("ab"));
        w.cmdAction_Click();
        w.chkRealTimeDisplay.setValue(1);
        w.chkRealTimeDisplay.setValue(0);
        // "ab" gives AB and BA; unticking while idle does not empty the list.
        QCOMPARE(w.txtReturn.text().toString(), QStringLiteral("AB\r\nBA"));
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("during");
        // Four ways of leaving, each while idle and during a search: eight rows.
        for (bool during : {false, true}) {
            const char *when = during ? "during a search" : "while idle";
            QTest::addRow("Exit button %s", when) << "exit" << during;
            QTest::addRow("tray menu Exit %s", when) << "menu" << during;
            QTest::addRow("Esc %s", when) << "escape" << during;
            QTest::addRow("closing the window %s", when) << "close" << during;
        }
    }
    void leaving()
    {
        QFETCH(QString, how);
        QFETCH(bool, during);
        TestSeams seams;
        frmMain w;
        w.Form_Load();
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.widget()));
        auto leave = [&] {
            if (how == QLatin1String("exit"))
                click(w.cmdExit.widget());
            else if (how == QLatin1String("menu"))
                w.mnuContextExit.action()->trigger();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(w.form.widget(), Qt::Key_Escape);
            else
                w.form.widget()->close();
        };
        // Starts at -1 so the test fails if leaving is never reached.
        int endsSeen = -1;
        if (during) {
            w.txtWord.setText(QStringLiteral("abcdefg"));
            // The 50th pump call falls early in the 5040-permutation search for "abcdefg"; the end
            // count is read right after leaving, still inside the search.
            EventPump::instance().atCall(50, [&] {
                leave();
                endsSeen = seams.endCalls;
            });
            w.cmdAction_Click();
        } else {
            leave();
            endsSeen = seams.endCalls;
        }
        // Every way of leaving ends the program exactly once, even during a search.
        QCOMPARE(endsSeen, 1);
    }
};

// A full application, which windows, focus, key events and the clipboard all need.
QTEST_MAIN(tst_Behaviour)
#include "tst_behaviour.moc"
