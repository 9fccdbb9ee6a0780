// The statistics tick in the window: its labels, the long-process question and the abort
// that a No to it runs. Runs are driven through the event pump seam: the pump services
// nothing by itself, and hooks at chosen pump calls fire the timer by hand.

#include "frmmain.h"
#include "seams.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>

using Runtime::EventPump;

namespace {

// Eight distinct letters give 8! = 40320 orderings. At one pass in one second, the first tick's
// estimate is (40320/1 - 1) x 1 = 40319 s, shown as 11:11:59, which is long enough for the
// question to be asked.
const QString eightLetters = QStringLiteral("abcdefgh"); // 8! = 40320 passes, all distinct
constexpr std::uint64_t eightFactorial = 40320;
// These are 64-bit constants so that QCOMPARE sees the same type on both sides when it is checked
// against the unsigned 64-bit counters in the form's state.
constexpr std::uint64_t zero = 0, one = 1, two = 2, three = 3;

// The text before the query is separated by a carriage return, and %1 takes the time text exactly
// as the remaining-time label shows it after its 10-character "Time Left:" prefix.
const QString longPrompt = QStringLiteral("This word will take %1 to complete!\rAre you sure you want to continue?");
const QString longTitle = QStringLiteral("Long Process Confirmation");

// Every hook is registered on this one pump instance, so hooks from one run stay scheduled by call
// number until they fire.
EventPump &pump() { return EventPump::instance(); }

// H:MM:SS of a whole number of seconds, by integer division.
QString hms(std::uint64_t seconds)
{
    // The hours field is unbounded rather than wrapped at 24. For example, 80638 s becomes
    // "22:23:58" and 3725 s becomes "1:02:05".
    return QString::asprintf("%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                             unsigned(seconds % 3600 / 60), unsigned(seconds % 60));
}

// Runs `action` at the first pump call at which `ready` holds, checking on every call
// from `firstCall` on. The hook re-arms itself one call ahead until then.
class WhenReady {
public:
    // The action runs at most once. If the predicate is false, no action runs and ran() stays
    // false.
    WhenReady(std::function<bool()> ready, std::function<void()> action, std::uint64_t firstCall = 1)
        : m_ready(std::move(ready)), m_action(std::move(action))
    {
        // Nothing is armed for calls before firstCall, so earlier pump calls are not checked at
        // all.
        arm(firstCall);
    }
    // Tests check this flag so that a predicate that never held shows up as a failure, instead of
    // leaving the captured figures at their defaults.
    bool ran() const { return m_ran; }

private:
    void arm(std::uint64_t call)
    {
        // The hook captures this, so the WhenReady object must outlive every pump call of the run.
        // Tests keep it as a local until cmdAction_Click returns.
        pump().atCall(call, [this] {
            if (m_ready()) {
                m_ran = true;
                m_action();
            } else {
                // The hook is re-armed relative to the current call count, so the predicate is
                // tested on each following pump call until it holds.
                arm(pump().calls() + 1);
            }
        });
    }
    std::function<bool()> m_ready;
    std::function<void()> m_action;
    bool m_ran = false;
};

// These are the three statistics label captions, taken together at one moment so that a tick's
// output can be compared after the run has moved on.
struct Figures {
    QString passed;
    QString left;
    QString rate;
};

Figures figures(const frmMain &w)
{
    return {w.lblTimePassed.caption(), w.lblTimeRemaining.caption(), w.lblSpeed.caption()};
}

// The check is case-insensitive, so "inf", "INF" and "NaN" are all caught, whichever way an
// overflowing or undefined double might print.
bool containsInfOrNan(const QString &text)
{
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

} // namespace

class StatsTickTest : public QObject {
    Q_OBJECT

private slots:
    void firstTickWritesOneSecondAndLabelsOutliveTheRun();

    void eightLettersAtFirstPassAsksAndYesFinishes();
    void eightLettersAt5000thPassDoesNotAsk();
    void answeringNoStopsTheRunAndKeepsTheTitle();
    void confirmUncheckedNeverAsks();
    void showStatsUncheckedMeansNoTick();
    void tickWhileQuestionIsOpenCountsButDoesNotAskAgain();

    void longWordsShowOnlyFiniteFigures_data();
    void longWordsShowOnlyFiniteFigures();

    void estimateBeyondAnyDoubleIsLong_data();
    void estimateBeyondAnyDoubleIsLong();
};

void StatsTickTest::firstTickWritesOneSecondAndLabelsOutliveTheRun()
{
    // With Servicing::Never, the timer ticks only where a hook fires it by hand, so every second
    // in these figures is one explicit fire().
    TestSeams seams(EventPump::Servicing::Never);
    frmMain w;
    w.txtWord.setText(QStringLiteral("tea"));
    // Before any run, the labels start empty.
    QCOMPARE(w.lblTimePassed.caption(), QString());

    bool timerEnabled = false;
    std::uint64_t timePassed = 0;
    Figures atTick;
    // Call 1 is the first pump call after the start. The hook records whether the start has
    // enabled the timer by then, and fires it once.
    pump().atCall(1, [&] {
        timerEnabled = w.tmrTimeRemaining.enabled();
        w.tmrTimeRemaining.fire();
        timePassed = w.state.TimePassed;
        atTick = figures(w);
    });
    w.cmdAction_Click();
    QVERIFY(timerEnabled);
    QCOMPARE(timePassed, one);
    QCOMPARE(atTick.passed, QStringLiteral("Time Passed:0:00:01"));
    // "tea" has 3! = 6 orderings. With 1 pass done in 1 s, the remaining estimate is (6/1 - 1) x 1
    // = 5 s.
    QCOMPARE(atTick.left, QStringLiteral("Time Left:0:00:05")); // (6/1 - 1) x 1
    QCOMPARE(atTick.rate, QStringLiteral("Rate:1 words/sec"));
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (6 combinations found)"));
    // The timer is off again once the run ends.
    QVERIFY(!w.tmrTimeRemaining.enabled());
    QVERIFY(seams.questions.empty());

    // The end of a run does not clear the labels, and neither does the next start: they
    // show the last run's figures until its own first tick, which counts from 0 again.
    const Figures afterFirstRun = figures(w);
    QCOMPARE(afterFirstRun.passed, QStringLiteral("Time Passed:0:00:01"));
    Figures atSecondStart;
    // The call count carries on from the first run, so the hook is placed one past the calls
    // already made.
    pump().atCall(pump().calls() + 1, [&] {
        atSecondStart = figures(w);
        w.tmrTimeRemaining.fire();
    });
    w.txtWord.setText(QStringLiteral("abcd"));
    w.cmdAction_Click();
    // The start of the second run has not cleared or rewritten any label, so all three still match
    // the first run's final figures.
    QCOMPARE(atSecondStart.passed, afterFirstRun.passed);
    QCOMPARE(atSecondStart.left, afterFirstRun.left);
    QCOMPARE(atSecondStart.rate, afterFirstRun.rate);
    // TimePassed restarts from 0 for the second run, so its single fire gives 1 s again, not 2.
    QCOMPARE(w.state.TimePassed, one);
    QCOMPARE(w.lblTimePassed.caption(), QStringLiteral("Time Passed:0:00:01"));
    QCOMPARE(w.lblTimeRemaining.caption(), QStringLiteral("Time Left:0:00:23")); // (24/1 - 1) x 1
}

void StatsTickTest::eightLettersAtFirstPassAsksAndYesFinishes()
{
    TestSeams seams(EventPump::Servicing::Never);
    // The queued answer is taken by the single long-process question, and Yes lets the search
    // continue to the end.
    seams.answer({Runtime::vbYes});
    frmMain w;
    w.txtWord.setText(eightLetters);

    Figures first, second;
    std::uint64_t numdoneAtFirst = 0, numdoneAtSecond = 0;
    pump().atCall(1, [&] {
        numdoneAtFirst = w.state.numdone;
        w.tmrTimeRemaining.fire();
        first = figures(w);
    });
    // A later tick with an estimate whose minutes field is well over 10 again.
    pump().atCall(2, [&] {
        numdoneAtSecond = w.state.numdone;
        w.tmrTimeRemaining.fire();
        second = figures(w);
    });
    w.cmdAction_Click();

    // The first pump call comes after one pass has been counted, which fixes the rate at 1
    // word/sec.
    QCOMPARE(numdoneAtFirst, one);
    QCOMPARE(first.passed, QStringLiteral("Time Passed:0:00:01"));
    QCOMPARE(first.left, QStringLiteral("Time Left:11:11:59"));
    QCOMPARE(first.rate, QStringLiteral("Rate:1 words/sec"));
    QCOMPARE(seams.questions.size(), std::size_t(1));
    QCOMPARE(seams.questions[0].prompt,
             QStringLiteral("This word will take 11:11:59 to complete!\rAre you sure you want to continue?"));
    QCOMPARE(seams.questions[0].title, QStringLiteral("Long Process Confirmation"));

    QCOMPARE(numdoneAtSecond, one);
    QCOMPARE(second.passed, QStringLiteral("Time Passed:0:00:02"));
    // The second tick still sees one pass done, so the rate halves and the estimate doubles: 40319
    // x 2 = 80638 s.
    QCOMPARE(second.left, QStringLiteral("Time Left:") + hms((eightFactorial - 1) * 2)); // 22:23:58
    QCOMPARE(second.rate, QStringLiteral("Rate:0.5 words/sec"));

    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (40320 combinations found)"));
    QCOMPARE(w.form.caption(), w.lblStatus.caption());
    // At the end, numdone is one past the number of combinations.
    QCOMPARE(w.state.numdone, eightFactorial + 1);
    QVERIFY(!w.tmrTimeRemaining.enabled());
}

void StatsTickTest::eightLettersAt5000thPassDoesNotAsk()
{
    TestSeams seams(EventPump::Servicing::Never);
    frmMain w;
    w.txtWord.setText(eightLetters);

    std::uint64_t numdoneAtTick = 0;
    Figures atTick;
    // The predicate is checked from pump call 1 onward. The tick fires at the first call where
    // 5000 passes are done.
    WhenReady at5000([&] { return w.state.numdone >= 5000; },
                     [&] {
                         numdoneAtTick = w.state.numdone;
                         w.tmrTimeRemaining.fire();
                         atTick = figures(w);
                     });
    w.cmdAction_Click();

    QVERIFY(at5000.ran());
    // Exactly 5000 means a pump call came at the 5000th pass itself, not after it.
    QCOMPARE(numdoneAtTick, std::uint64_t(5000));
    QCOMPARE(atTick.passed, QStringLiteral("Time Passed:0:00:01"));
    // The estimate is (40320/5000 - 1) x 1 = 7.064 s, shown as 0:00:07. That is below the long
    // threshold, so nothing is asked.
    QCOMPARE(atTick.left, QStringLiteral("Time Left:0:00:07"));
    QCOMPARE(atTick.rate, QStringLiteral("Rate:5000 words/sec"));
    QVERIFY(seams.questions.empty());
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (40320 combinations found)"));
}

void StatsTickTest::answeringNoStopsTheRunAndKeepsTheTitle()
{
    TestSeams seams(EventPump::Servicing::Never);
    seams.answer({Runtime::vbNo});
    frmMain w;
    w.txtWord.setText(eightLetters);

    struct Snapshot {
        QString status, title, action, menuAction, returnText;
        // Each default is the opposite of the expected value, so a snapshot the hook never wrote
        // fails these checks rather than passing by accident.
        bool wordEnabled = false, showStatsEnabled = false, confirmEnabled = false, timerEnabled = true;
        double barWidth = -1;
        std::int16_t searching = -1;
        bool alreadyChecked = false;
        Runtime::OleColor back = 0;
        Figures labels;
    };
    QString titleBefore;
    double barBefore = -1;
    Snapshot after;
    std::uint64_t timePassedLater = 0;
    pump().atCall(1, [&] {
        titleBefore = w.form.caption();
        // The bar already has a width from the first pass, so its width of zero afterwards shows
        // that the abort reset it.
        barBefore = w.shpStatus.width();
        w.tmrTimeRemaining.fire();
        after = {w.lblStatus.caption(),
                 w.form.caption(),
                 w.cmdAction.caption(),
                 w.mnuContextAction.caption(),
                 w.txtReturn.text().toString(),
                 w.txtWord.enabled(),
                 w.chkShowStats.enabled(),
                 w.chkConfirmLong.enabled(),
                 w.tmrTimeRemaining.enabled(),
                 w.shpStatus.width(),
                 w.state.searching,
                 w.state.alreadycheckedlong,
                 w.form.backColor(),
                 figures(w)};
    });
    // The search finishes the advance it is in; a tick due there must not come.
    pump().atCall(2, [&] {
        w.tmrTimeRemaining.fire();
        // TimePassed stays at 1, which shows that the fire after the abort added no second.
        timePassedLater = w.state.TimePassed;
    });
    w.cmdAction_Click();

    QCOMPARE(seams.questions.size(), std::size_t(1));
    // The title shows the progress after one pass of 40320, rounded down to 0%.
    QCOMPARE(titleBefore, QStringLiteral("0% done (1 of 40320)"));
    QVERIFY(barBefore > 0);

    QCOMPARE(after.status, QStringLiteral("Aborting..."));
    QCOMPARE(after.title, titleBefore); // the abort leaves the title alone
    QCOMPARE(after.action, QStringLiteral("&Start"));
    QCOMPARE(after.menuAction, QStringLiteral("&Start"));
    QVERIFY(after.wordEnabled);
    QVERIFY(after.showStatsEnabled);
    QVERIFY(after.confirmEnabled);
    QVERIFY(!after.timerEnabled);
    QCOMPARE(after.barWidth, 0.0);
    QCOMPARE(after.searching, std::int16_t(0));
    // The flag is set once the question has been asked, so later ticks in the same run do not ask
    // again.
    QVERIFY(after.alreadyChecked);
    QCOMPARE(after.returnText, QString()); // the result box is left as the start made it
    QCOMPARE(after.back, Runtime::ButtonFace);
    QCOMPARE(after.labels.passed, QStringLiteral("Time Passed:0:00:01"));
    QCOMPARE(after.labels.left, QStringLiteral("Time Left:11:11:59"));
    QCOMPARE(after.labels.rate, QStringLiteral("Rate:1 words/sec"));
    QCOMPARE(timePassedLater, one);

    // Then the search's own ending: aborted, after the first pass only.
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Aborted! (1 of 40320 combos found)"));
    QCOMPARE(w.form.caption(), w.lblStatus.caption());
    // The result box gets the first ordering, in capitals, at the search's own ending after the
    // abort.
    QCOMPARE(w.txtReturn.text().toString(), QStringLiteral("ABCDEFGH"));
    QCOMPARE(w.form.backColor(), Runtime::ButtonFace);
    // numdone is 2: the first pass plus the advance that was already under way when No was
    // answered.
    QCOMPARE(w.state.numdone, two);
    QCOMPARE(w.lblTimePassed.caption(), QStringLiteral("Time Passed:0:00:01"));
    QCOMPARE(seams.questions.size(), std::size_t(1));
}

void StatsTickTest::confirmUncheckedNeverAsks()
{
    TestSeams seams(EventPump::Servicing::Never);
    frmMain w;
    // The box is cleared after Form_Load has run, so the run uses the unticked value.
    w.Form_Load();
    w.chkConfirmLong.setValue(0);
    w.txtWord.setText(eightLetters);

    Figures atTick;
    pump().atCall(1, [&] {
        w.tmrTimeRemaining.fire();
        atTick = figures(w);
    });
    w.cmdAction_Click();

    QVERIFY(seams.questions.empty());
    QCOMPARE(atTick.left, QStringLiteral("Time Left:11:11:59")); // long enough to ask otherwise
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (40320 combinations found)"));
}

void StatsTickTest::showStatsUncheckedMeansNoTick()
{
    TestSeams seams(EventPump::Servicing::Never);
    frmMain w;
    w.Form_Load();
    w.chkShowStats.setValue(0);
    // The word has 4! = 24 distinct orderings, but the search makes 4^4 = 256 pump calls, one for
    // each step it walks.
    w.txtWord.setText(QStringLiteral("abcd")); // 4^4 = 256 pump calls

    int callsSeen = 0;
    int timerEnabledAt = 0;
    // The hook re-arms itself for the next call every time, so it sees every pump call of the run
    // and fires the timer on each one.
    std::function<void()> everyCall = [&] {
        ++callsSeen;
        if (w.tmrTimeRemaining.enabled())
            ++timerEnabledAt;
        w.tmrTimeRemaining.fire();
        pump().atCall(pump().calls() + 1, everyCall);
    };
    pump().atCall(1, everyCall);
    w.cmdAction_Click();

    QCOMPARE(callsSeen, 256);
    // The timer was never enabled at any pump call. Firing it each time therefore counted nothing,
    // and the labels stay empty.
    QCOMPARE(timerEnabledAt, 0);
    QCOMPARE(w.state.TimePassed, zero);
    QCOMPARE(w.lblTimePassed.caption(), QString());
    QCOMPARE(w.lblTimeRemaining.caption(), QString());
    QCOMPARE(w.lblSpeed.caption(), QString());
    QVERIFY(seams.questions.empty());
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (24 combinations found)"));
}

void StatsTickTest::tickWhileQuestionIsOpenCountsButDoesNotAskAgain()
{
    TestSeams seams(EventPump::Servicing::Never);
    frmMain w;
    w.txtWord.setText(eightLetters);

    // The timer keeps running under the open question: a tick comes before the answer.
    int questions = 0;
    Figures whileOpen;
    std::uint64_t timePassedWhileOpen = 0;
    bool alreadyCheckedWhileOpen = false;
    // The answerer fires the timer while the question is still open, so a tick re-enters before
    // the asking tick has written its labels.
    Runtime::setMessageBoxAnswerer([&](const QString &, const QString &) {
        ++questions;
        w.tmrTimeRemaining.fire();
        timePassedWhileOpen = w.state.TimePassed;
        alreadyCheckedWhileOpen = w.state.alreadycheckedlong;
        whileOpen = figures(w);
        return Runtime::vbYes;
    });
    Figures afterAnswer;
    pump().atCall(1, [&] {
        w.tmrTimeRemaining.fire();
        afterAnswer = figures(w);
    });
    Figures later;
    pump().atCall(2, [&] {
        w.tmrTimeRemaining.fire();
        later = figures(w);
    });
    w.cmdAction_Click();

    QCOMPARE(questions, 1);
    // The nested tick counts a second on top of the asking tick's, so it reports 2 s and 80638 s
    // left.
    QCOMPARE(timePassedWhileOpen, two);
    QCOMPARE(whileOpen.passed, QStringLiteral("Time Passed:0:00:02"));
    QCOMPARE(whileOpen.left, QStringLiteral("Time Left:") + hms((eightFactorial - 1) * 2));
    QCOMPARE(whileOpen.rate, QStringLiteral("Rate:0.5 words/sec"));
    // The flag is already set before the answer comes back, which is why the nested tick does not
    // ask a second time.
    QVERIFY(alreadyCheckedWhileOpen);
    // The asking tick then writes the figures it computed before it asked.
    QCOMPARE(afterAnswer.passed, QStringLiteral("Time Passed:0:00:01"));
    QCOMPARE(afterAnswer.left, QStringLiteral("Time Left:11:11:59"));
    // The next tick counts on from both.
    QCOMPARE(later.passed, QStringLiteral("Time Passed:0:00:03"));
    QCOMPARE(later.left, QStringLiteral("Time Left:") + hms((eightFactorial - 1) * 3));
    QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (40320 combinations found)"));
}

void StatsTickTest::longWordsShowOnlyFiniteFigures_data()
{
    QTest::addColumn<int>("length");
    // 30 letters give more than 2^53 orderings, so the estimate in seconds is too large to be an
    // exact integer double. At 170 letters it is close to the largest double, and at 200 letters
    // it is past it.
    QTest::newRow("30 letters: estimate beyond 2^53 s") << 30;
    QTest::newRow("170 letters: estimate near the largest double") << 170;
    QTest::newRow("200 letters: estimate beyond any double") << 200;
}

void StatsTickTest::longWordsShowOnlyFiniteFigures()
{
    QFETCH(int, length);

    TestSeams seams(EventPump::Servicing::Never);
    frmMain w;
    QString word;
    // The letters cycle through A to Z, so longer words repeat letters.
    for (int i = 0; i < length; ++i)
        word += QChar(u'A' + i % 26);
    w.txtWord.setText(word);

    // The hours field is either plain digits or scientific notation with a positive exponent.
    // Minutes and seconds must each fall between 00 and 59.
    const QRegularExpression timeText(QStringLiteral("^(\\d+|\\d(\\.\\d+)?E\\+\\d+):[0-5]\\d:[0-5]\\d$"));
    QStringList shown;
    for (std::uint64_t call = 1; call <= 3; ++call) {
        pump().atCall(call, [&] {
            w.tmrTimeRemaining.fire();
            shown << w.lblTimePassed.caption() << w.lblTimeRemaining.caption() << w.lblSpeed.caption();
        });
    }
    // At the fourth call, the hook presses the button again if the search is still running, which
    // stops it after exactly three ticks.
    pump().atCall(4, [&] {
        if (w.state.searching != 0)
            w.cmdAction_Click(); // Stop
    });
    w.cmdAction_Click();

    QCOMPARE(w.state.TimePassed, three);
    QCOMPARE(shown.size(), 9);
    // One pass divided by 1, 2 and 3 seconds gives these rates, the last shown as 0.33.
    const QString rates[] = {QStringLiteral("1"), QStringLiteral("0.5"), QStringLiteral("0.33")};
    for (int tick = 0; tick < 3; ++tick) {
        QCOMPARE(shown[3 * tick], QStringLiteral("Time Passed:") + hms(std::uint64_t(tick) + 1));
        const QString left = shown[3 * tick + 1];
        QVERIFY2(left.startsWith(QLatin1String("Time Left:")), qPrintable(left));
        // mid(10) removes the 10 characters of "Time Left:", leaving only the time text for the
        // regex to check.
        QVERIFY2(timeText.match(left.mid(10)).hasMatch(), qPrintable(left));
        QVERIFY2(!containsInfOrNan(left), qPrintable(left));
        QVERIFY2(!left.contains(QLatin1Char('-')), qPrintable(left));
        QCOMPARE(shown[3 * tick + 2], QStringLiteral("Rate:%1 words/sec").arg(rates[tick])); // pass 1 in 1, 2, 3 s
    }
    // A question may or may not be asked, depending on whether the estimate counts as long. If it
    // is asked, its prompt must hold only finite figures.
    QVERIFY(seams.questions.size() <= 1);
    for (const auto &question : seams.questions) {
        QVERIFY2(!containsInfOrNan(question.prompt), qPrintable(question.prompt));
        QVERIFY2(question.prompt.startsWith(QLatin1String("This word will take ")), qPrintable(question.prompt));
    }
    // The third tick is followed by a Stop, so the run always ends aborted, whatever answer any
    // question received.
    QVERIFY(w.lblStatus.caption().startsWith(QLatin1String("Aborted! (")));
}

void StatsTickTest::estimateBeyondAnyDoubleIsLong_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("confirmLong");
    QTest::addColumn<int>("answer");
    // 171 letters is the first length here whose count is past the largest double.
    QTest::newRow("171 letters, No aborts") << 171 << true << int(Runtime::vbNo);
    QTest::newRow("1000 letters, No aborts") << 1000 << true << int(Runtime::vbNo);
    QTest::newRow("1000 letters, Yes goes on") << 1000 << true << int(Runtime::vbYes);
    QTest::newRow("1000 letters, confirm unticked") << 1000 << false << int(Runtime::vbYes);
}

// Past 170 letters the candidates outnumber any double and the estimate has no clock
// time; it counts as long, so the first tick asks, with the time text the label shows.
void StatsTickTest::estimateBeyondAnyDoubleIsLong()
{
    QFETCH(int, length);
    QFETCH(bool, confirmLong);
    QFETCH(int, answer);

    TestSeams seams(EventPump::Servicing::Never);
    // The chosen answer is queued for the one question. If the confirm box is unticked, the answer
    // stays unused.
    seams.answer({answer});
    frmMain w;
    QString word;
    for (int i = 0; i < length; ++i)
        word += QChar(u'A' + i % 26);
    w.txtWord.setText(word);
    w.chkConfirmLong.setValue(confirmLong ? 1 : 0);

    Figures atTick;
    QString statusAfterTick;
    pump().atCall(1, [&] {
        w.tmrTimeRemaining.fire();
        atTick = figures(w);
        statusAfterTick = w.lblStatus.caption();
    });
    pump().atCall(2, [&] {
        // This is a second tick in the same run. It must not add another question, which is why
        // the count of exactly one is checked below.
        w.tmrTimeRemaining.fire(); // a later tick never asks
        if (w.state.searching != 0)
            w.cmdAction_Click(); // Stop
    });
    w.cmdAction_Click();

    // When the estimate is beyond any double, the hours field is shown in scientific notation and
    // the minutes and seconds are 00.
    const QRegularExpression hugeTime(QStringLiteral("^Time Left:\\d(\\.\\d+)?E\\+\\d+:00:00$"));
    QVERIFY2(hugeTime.match(atTick.left).hasMatch(), qPrintable(atTick.left));
    if (!confirmLong) {
        QVERIFY(seams.questions.empty());
        return;
    }
    QCOMPARE(seams.questions.size(), std::size_t(1));
    QCOMPARE(seams.questions[0].title, longTitle);
    // The prompt repeats the label's time text exactly, as it appears after "Time Left:".
    QCOMPARE(seams.questions[0].prompt, longPrompt.arg(atTick.left.mid(10)));
    // No runs the abort sequence at once; Yes lets the run go on until Stop.
    QCOMPARE(statusAfterTick == QStringLiteral("Aborting..."), answer == Runtime::vbNo);
    // Either way the run ends aborted: No stops it at the first tick, and Yes continues until the
    // Stop at the second call.
    QVERIFY2(w.lblStatus.caption().startsWith(QLatin1String("Aborted! (")), qPrintable(w.lblStatus.caption()));
}

QTEST_MAIN(StatsTickTest)
#include "tst_statstick.moc"
