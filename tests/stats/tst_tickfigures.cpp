// The statistics tick alone: on controls that were never created (no widget, no window),
// linked with the statistics library alone. Its figures for given counters, the long-process
// question's thresholds, and the controls a No gives back.

#include "barecontrols.h"
#include "seams.h"
#include "statstick.h"

#include <QtTest>

#include <cstdint>

namespace {

const QString longPrompt = QStringLiteral("This word will take %1 to complete!\rAre you sure you want to continue?");
const QString longTitle = QStringLiteral("Long Process Confirmation");

// H:MM:SS of a whole number of seconds, by integer division.
QString hms(std::uint64_t seconds)
{
    return QString::asprintf("%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                             unsigned(seconds % 3600 / 60), unsigned(seconds % 60));
}

// The tick on bare controls.
struct BareTick : BareControls {
    StatsTick tick{StatsControls{run(), lblTimePassed, lblTimeRemaining, lblSpeed}, state};
};

// Puts the controls in the state of a running search and sets the counters a tick reads.
void setCounters(BareTick &w, std::int64_t numposs, std::uint64_t numdone, std::uint64_t timePassedBefore)
{
    w.state.searching = 1;
    w.state.numposs = Count::exact(numposs);
    w.state.numdone = numdone;
    w.state.TimePassed = timePassedBefore;
}

} // namespace

class TickFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void tickFigures_data();
    void tickFigures();

    void questionThresholds_data();
    void questionThresholds();

    void answeringNoGivesTheControlsBack();
};

void TickFiguresTest::tickFigures_data()
{
    QTest::addColumn<qlonglong>("numposs");
    QTest::addColumn<qulonglong>("numdone");
    QTest::addColumn<qulonglong>("timePassedBefore");
    QTest::addColumn<QString>("passed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("rate");

    // The estimate is (numposs / numdone - 1) x seconds, rounded half to even.
    QTest::newRow("estimate 0.5 to even 0") << 3ll << 2ull << 0ull << "0:00:01"
                                            << "0:00:00"
                                            << "2";
    QTest::newRow("estimate 1.5 to even 2") << 3ll << 2ull << 2ull << "0:00:03"
                                            << "0:00:02"
                                            << "0.67";
    QTest::newRow("estimate 2.5 to even 2") << 3ll << 2ull << 4ull << "0:00:05"
                                            << "0:00:02"
                                            << "0.4";
    QTest::newRow("estimate 3.5 to even 4") << 3ll << 2ull << 6ull << "0:00:07"
                                            << "0:00:04"
                                            << "0.29";
    QTest::newRow("eight letters at pass 1") << 40320ll << 1ull << 0ull << "0:00:01"
                                             << "11:11:59"
                                             << "1";
    QTest::newRow("eight letters at pass 5000") << 40320ll << 5000ull << 0ull << "0:00:01"
                                                << "0:00:07"
                                                << "5000";
    QTest::newRow("last pass leaves nothing") << 6ll << 6ull << 0ull << "0:00:01"
                                              << "0:00:00"
                                              << "6";
    QTest::newRow("last pass after 100 s") << 40320ll << 40320ull << 99ull << "0:01:40"
                                           << "0:00:00"
                                           << "403.2";
    // Rates kept to two decimals, to one, or to none, each at its last pass.
    QTest::newRow("rate 1 in 8 s") << 1ll << 1ull << 7ull << "0:00:08"
                                   << "0:00:00"
                                   << "0.12";
    QTest::newRow("rate 5 in 2 s") << 5ll << 5ull << 1ull << "0:00:02"
                                   << "0:00:00"
                                   << "2.5";
    QTest::newRow("rate 1000 in 3 s") << 1000ll << 1000ull << 2ull << "0:00:03"
                                      << "0:00:00"
                                      << "333.33";
    QTest::newRow("rate 1 in 59 s") << 1ll << 1ull << 58ull << "0:00:59"
                                    << "0:00:00"
                                    << "0.02";
    QTest::newRow("rate 1 in 3599 s") << 1ll << 1ull << 3598ull << "0:59:59"
                                      << "0:00:00"
                                      << "0";
    QTest::newRow("rate 23 in 40 s to even 0.58") << 23ll << 23ull << 39ull << "0:00:40"
                                                  << "0:00:00"
                                                  << "0.58";
    QTest::newRow("a day and more passed") << 90062ll << 90061ull << 90060ull << "25:01:01"
                                           << "0:00:01"
                                           << "1";
}

void TickFiguresTest::tickFigures()
{
    QFETCH(qlonglong, numposs);
    QFETCH(qulonglong, numdone);
    QFETCH(qulonglong, timePassedBefore);
    QFETCH(QString, passed);
    QFETCH(QString, left);
    QFETCH(QString, rate);

    TestSeams seams;
    BareTick w;
    w.chkConfirmLong.setValue(0); // this table is about the figures, not the question
    setCounters(w, numposs, numdone, timePassedBefore);

    w.tick.tick();

    QCOMPARE(w.state.TimePassed, timePassedBefore + 1);
    QCOMPARE(w.state.numdone, numdone);
    QVERIFY(w.state.alreadycheckedlong);
    QCOMPARE(w.state.searching, std::int16_t(1));
    QCOMPARE(w.lblTimePassed.caption(), QStringLiteral("Time Passed:") + passed);
    QCOMPARE(w.lblTimeRemaining.caption(), QStringLiteral("Time Left:") + left);
    QCOMPARE(w.lblSpeed.caption(), QStringLiteral("Rate:") + rate + QStringLiteral(" words/sec"));
    QVERIFY(seams.questions.empty());
}

void TickFiguresTest::questionThresholds_data()
{
    QTest::addColumn<qulonglong>("estimate");
    QTest::addColumn<bool>("alreadyChecked");
    QTest::addColumn<int>("confirm");
    QTest::addColumn<bool>("asked");

    // The question looks at the minutes field left after the hours, and wants it over 10.
    QTest::newRow("660 s: 0:11:00 asks") << 660ull << false << 1 << true;
    QTest::newRow("659 s: 0:10:59 does not") << 659ull << false << 1 << false;
    QTest::newRow("600 s: 0:10:00 does not") << 600ull << false << 1 << false;
    QTest::newRow("3599 s: 0:59:59 asks") << 3599ull << false << 1 << true;
    QTest::newRow("3600 s: 1:00:00 does not") << 3600ull << false << 1 << false;
    QTest::newRow("4260 s: 1:11:00 asks") << 4260ull << false << 1 << true;
    QTest::newRow("7500 s: 2:05:00 does not") << 7500ull << false << 1 << false;
    QTest::newRow("40319 s: 11:11:59 asks") << 40319ull << false << 1 << true;
    QTest::newRow("660 s after the question's chance does not") << 660ull << true << 1 << false;
    QTest::newRow("660 s with confirmation off does not") << 660ull << false << 0 << false;
}

void TickFiguresTest::questionThresholds()
{
    QFETCH(qulonglong, estimate);
    QFETCH(bool, alreadyChecked);
    QFETCH(int, confirm);
    QFETCH(bool, asked);

    TestSeams seams;
    BareTick w;
    w.chkConfirmLong.setValue(confirm);
    // numposs = estimate + 1 at the first pass makes the first tick's estimate `estimate`.
    setCounters(w, std::int64_t(estimate) + 1, 1, 0);
    w.state.alreadycheckedlong = alreadyChecked;

    w.tick.tick();

    QCOMPARE(w.lblTimeRemaining.caption(), QStringLiteral("Time Left:") + hms(estimate));
    if (asked) {
        QCOMPARE(seams.questions.size(), std::size_t(1));
        QCOMPARE(seams.questions[0].prompt, longPrompt.arg(hms(estimate)));
        QCOMPARE(seams.questions[0].title, longTitle);
    } else {
        QCOMPARE(seams.questions.size(), std::size_t(0));
    }
    QVERIFY(w.state.alreadycheckedlong);
    QCOMPARE(w.state.searching, std::int16_t(1)); // Yes (the default answer) or no question
}

// A No to the question takes the way back to idle: "Aborting..." in the status line (the
// title keeps the progress line), the timer off, the bar empty, searching cleared and the
// controls given back; the tick's figures are written all the same.
void TickFiguresTest::answeringNoGivesTheControlsBack()
{
    TestSeams seams;
    seams.answer({Runtime::vbNo});
    BareTick w;
    setCounters(w, 40320, 1, 0); // eight letters at their first pass: 11:11:59 left
    lockForRun(w.run(), w.state);
    w.window.setCaption(QStringLiteral("0% done (1 of 40320)"));
    w.lblStatus.setCaption(QStringLiteral("0% done (1 of 40320)"));
    w.tmrTimeRemaining.setEnabled(true);
    w.shpStatus.setWidth(12);

    w.tick.tick();

    QCOMPARE(seams.questions.size(), std::size_t(1));
    QCOMPARE(seams.questions[0].prompt, longPrompt.arg(QStringLiteral("11:11:59")));
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Aborting..."));
    QCOMPARE(w.window.caption(), QStringLiteral("0% done (1 of 40320)"));
    QCOMPARE(w.state.searching, std::int16_t(0));
    QVERIFY(w.state.alreadycheckedlong);
    QVERIFY(!w.tmrTimeRemaining.enabled());
    QCOMPARE(w.shpStatus.width(), 0.0);
    QCOMPARE(w.cmdAction.caption(), QStringLiteral("&Start"));
    QCOMPARE(w.mnuContextAction.caption(), QStringLiteral("&Start"));
    QVERIFY(w.txtWord.enabled() && w.chkShowStats.enabled() && w.chkConfirmLong.enabled());
    QCOMPARE(w.lblTimePassed.caption(), QStringLiteral("Time Passed:0:00:01"));
    QCOMPARE(w.lblTimeRemaining.caption(), QStringLiteral("Time Left:11:11:59"));
    QCOMPARE(w.lblSpeed.caption(), QStringLiteral("Rate:1 words/sec"));
}

QTEST_GUILESS_MAIN(TickFiguresTest)
#include "tst_tickfigures.moc"
