// The Start/Stop command on its own: on controls that were never created (no widget, no
// window), linked with the run's library alone. A run from idle to "Done!", the locked
// look while a run goes on, and Stop from inside the run's event pump, as the window's
// Stop button and the tray menu reach it.

#include "barecontrols.h"
#include "seams.h"
#include "startstop.h"

#include <QtTest>

#include <optional>

using Runtime::EventPump;

namespace {

// The command on bare controls, with the window's full bar width.
struct BareRun : BareControls {
    static constexpr double fullBarWidth = 3732;
    StartStopCommand command{SearchControls{run(), txtReturn, fullBarWidth}, state};
};

// What the controls show while a run goes on, read from inside its event pump.
struct RunningLook {
    std::int16_t searching;
    QString action;
    QString menuAction;
    bool wordAndOptionsEnabled;
    bool realTimeEnabled;
    bool timerEnabled;
    QString status;
    QString title;
    std::uint64_t numdone;
    double barWidth;
};

RunningLook lookOf(BareRun &w)
{
    return {w.state.searching,
            w.cmdAction.caption(),
            w.mnuContextAction.caption(),
            w.txtWord.enabled() || w.chkShowStats.enabled() || w.chkConfirmLong.enabled(),
            w.chkRealTimeDisplay.enabled(),
            w.tmrTimeRemaining.enabled(),
            w.lblStatus.caption(),
            w.window.caption(),
            w.state.numdone,
            w.shpStatus.width()};
}

} // namespace

class tst_StartStop : public QObject {
    Q_OBJECT

private slots:
    // The bar's width for a share done, in single precision as the bar keeps it.
    void barWidthOfAShare_data()
    {
        QTest::addColumn<double>("fullWidth");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<double>("expected");
        QTest::addRow("none done") << 3732.0 << 0.0 << 0.0;
        QTest::addRow("half done") << 3732.0 << 50.0 << 1866.0;
        QTest::addRow("all done") << 3732.0 << 100.0 << 3732.0;
        QTest::addRow("one pass of 24") << 3732.0 << 100.0 / 24 << 155.5;
        QTest::addRow("a seventh, cut to single precision") << 3732.0 << 100.0 / 7 << 533.14288330078125;
        QTest::addRow("one pass of 8!, cut to single precision") << 3732.0 << 100.0 / 40320 << 0.092559523880481720;
    }
    void barWidthOfAShare()
    {
        QFETCH(double, fullWidth);
        QFETCH(double, percentage);
        QFETCH(double, expected);
        QCOMPARE(::barWidth(fullWidth, percentage), expected);
    }

    // From idle to "Done!": the list in the box, the green look, the controls given back.
    void runsToDone_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<qlonglong>("candidates");
        QTest::addRow("three letters, upper-cased")
            << "abc"
            << "Done! (6 combinations found)" << QStringList{"ABC", "ACB", "BAC", "BCA", "CAB", "CBA"} << 6ll;
        QTest::addRow("a repeated letter") << "AAB"
                                           << "Done! (3 combinations found)" << QStringList{"AAB", "ABA", "BAA"} << 6ll;
        QTest::addRow("one letter") << "a"
                                    << "Done! (1 combinations found)" << QStringList{"A"} << 1ll;
    }
    void runsToDone()
    {
        QFETCH(QString, word);
        QFETCH(QString, ending);
        QFETCH(QStringList, list);
        QFETCH(qlonglong, candidates);
        TestSeams seams;
        BareRun w;
        w.txtWord.setText(word);

        w.command.click();

        QCOMPARE(w.lblStatus.caption(), ending);
        QCOMPARE(w.window.caption(), ending);
        QCOMPARE(w.txtReturn.text().toString(), list.join(QLatin1String("\r\n")));
        QCOMPARE(w.txtReturn.toolTip(), list.size() > 1 ? QStringLiteral("%1 combos found").arg(list.size())
                                                        : QStringLiteral("0 combos found"));
        QCOMPARE(w.window.backColor(), Runtime::LightGreen);
        for (Runtime::CheckBox *box : {&w.chkConfirmLong, &w.chkRealTimeDisplay, &w.chkShowStats})
            QCOMPARE(box->backColor(), Runtime::LightGreen);
        QCOMPARE(w.cmdAction.caption(), QStringLiteral("&Start"));
        QCOMPARE(w.mnuContextAction.caption(), QStringLiteral("&Start"));
        QVERIFY(w.txtWord.enabled() && w.chkShowStats.enabled() && w.chkConfirmLong.enabled());
        QCOMPARE(w.shpStatus.width(), 0.0);
        QVERIFY(!w.tmrTimeRemaining.enabled());
        QCOMPARE(w.state.searching, std::int16_t(0));
        QCOMPARE(w.state.numposs.exactValue(), candidates);
        QVERIFY(!w.command.runInProgress());
    }

    // While a run goes on the controls are locked and show its progress; a click is the
    // Stop face, which gives the controls back at once; the run then ends "Aborted!" with
    // the lines it kept, and a click while it is still stopping starts nothing.
    void clickDuringARunStopsIt()
    {
        TestSeams seams;
        BareRun w;
        w.txtWord.setText(QStringLiteral("abcdefgh")); // 8! = 40320 passes
        std::optional<RunningLook> running;
        std::optional<RunningLook> stopped;
        bool secondClickSawARun = false;
        EventPump::instance().atCall(3, [&] {
            running = lookOf(w);
            w.command.click();
            stopped = lookOf(w);
            secondClickSawARun = w.command.runInProgress();
            w.command.click(); // still stopping: ignored
        });

        w.command.click();

        QVERIFY(running);
        QCOMPARE(running->searching, std::int16_t(1));
        QCOMPARE(running->action, QStringLiteral("&Stop"));
        QCOMPARE(running->menuAction, QStringLiteral("&Stop"));
        QVERIFY(!running->wordAndOptionsEnabled);
        QVERIFY(running->realTimeEnabled);
        QVERIFY(running->timerEnabled); // statistics are shown
        QCOMPARE(running->title, running->status);
        QVERIFY2(running->status.endsWith(QLatin1String(" of 40320)")), qPrintable(running->status));
        QCOMPARE(running->barWidth, ::barWidth(BareRun::fullBarWidth, double(running->numdone) / 40320 * 100));

        QVERIFY(stopped);
        QCOMPARE(stopped->searching, std::int16_t(0));
        QCOMPARE(stopped->status, QStringLiteral("Aborting..."));
        QCOMPARE(stopped->title, QStringLiteral("Aborting..."));
        QCOMPARE(stopped->action, QStringLiteral("&Start"));
        QVERIFY(stopped->wordAndOptionsEnabled);
        QVERIFY(!stopped->timerEnabled);
        QCOMPARE(stopped->barWidth, 0.0);
        QVERIFY(secondClickSawARun);

        static const QRegularExpression aborted(QStringLiteral("^Aborted! \\((\\d+) of 40320 combos found\\)$"));
        const QRegularExpressionMatch match = aborted.match(w.lblStatus.caption());
        QVERIFY2(match.hasMatch(), qPrintable(w.lblStatus.caption()));
        QCOMPARE(w.window.caption(), w.lblStatus.caption());
        const QStringList kept = w.txtReturn.text().toString().split(QLatin1String("\r\n"));
        QCOMPARE(kept.size(), match.captured(1).toInt());
        QCOMPARE(kept.first(), QStringLiteral("ABCDEFGH"));
        QCOMPARE(w.window.backColor(), Runtime::ButtonFace);
        QCOMPARE(w.state.searching, std::int16_t(0));
        QVERIFY(!w.command.runInProgress());
    }
};

QTEST_GUILESS_MAIN(tst_StartStop)
#include "tst_startstop.moc"
