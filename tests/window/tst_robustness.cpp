/*
 * Stress-tests the main window with random user actions and hostile words, checking that its
 * controls, captions and counters stay consistent. RandomUser picks one of twelve actions per step
 * and checks invariants after each one. Starting a run schedules EventPump hooks, so more actions
 * run nested inside the search, and a final hook stops it. The test slots run 3000 seeded actions,
 * then feed each hostile word through the command line and through a clipboard paste. One
 * offscreen warning is filtered by a message handler installed in initTestCase and restored in
 * cleanupTestCase.
 */
#include "frmmain.h"
#include "seams.h"
#include "testseed.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using Runtime::EventPump;

namespace {

// Builds 50 * 1024 UTF-16 units cycling a..z (i % 26), which is 100 KiB at two bytes per unit.
QString hundredKilobytes()
{
    QString word;
    for (int i = 0; i < 50 * 1024; ++i)
        word += QChar(char16_t(u'a' + i % 26));
    return word;
}

// Words a user might paste or pass on the command line to break the program.
QStringList hostileWords()
{
    // Keep the long word last: randomWord draws indices 0..size-2, so it skips the final entry.
    return {QString(),
            QStringLiteral("   "),
            QStringLiteral("a\r\nb"),
            QStringLiteral("\r\r\n\n"),
            QStringLiteral("tab\there"),
            QString::fromUtf8("\xff\xfe\xc3(\x80"),
            QString(QChar(char16_t(0xD800))) + QStringLiteral("x") + QChar(char16_t(0xDC00)),
            QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
            QStringLiteral("e\u0301\u0301a"),
            QStringLiteral("stra\u00DFe"),
            QStringLiteral("<b>&amp;</b>%1%2"),
            QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9\xF0\x9F\x98\x80"
                              "a\xF0\x90\x90\xA8"),
            hundredKilobytes()};
}

void moveOver(QWidget *widget)
{
    const QPointF at(1, 1);
    // The event carries both the local and the global position; (1, 1) lies inside any widget at
    // least two pixels wide and high.
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drives one window through random user actions, some of them in the middle of runs
// (from pump hooks), and checks the window's invariants after each.
class RandomUser {
public:
    // The seed fixes every later choice, so the same seed replays the same sequence of actions.
    RandomUser(frmMain &window, TestSeams &seams, quint32 seed) : w(window), seams(seams), random(seed) {}

    // depth is 0 from the test loop and one more for each level of pump hook that re-enters act
    // during a run.
    void act(int depth)
    {
        // Gives 0..11; 2, 3 and 11 (through default) all press Start/Stop, so three in twelve
        // actions do.
        switch (random.bounded(12)) {
        case 0:
            w.txtWord.setText(randomWord());
            break;
        case 1:
            w.txtWord.setText(QString());
            break;
        case 2:
        case 3:
            pressStartOrStop(depth, [this] { w.cmdAction_Click(); });
            break;
        case 4:
            // Queues a random Yes/No before the toggle, because the toggle may ask a question.
            seams.answer({random.bounded(2) ? Runtime::vbYes : Runtime::vbNo});
            toggle(w.chkRealTimeDisplay);
            break;
        case 5:
            toggle(w.chkShowStats);
            break;
        case 6:
            toggle(w.chkConfirmLong);
            break;
        case 7:
            if (w.cmdCopy.enabled())
                w.cmdCopy.click();
            break;
        case 8:
            moveOver(randomWidget());
            break;
        case 9:
            // Fires only while the timer is enabled; the queued answer covers a question the tick
            // may ask.
            if (w.tmrTimeRemaining.enabled()) {
                seams.answer({random.bounded(2) ? Runtime::vbYes : Runtime::vbNo});
                w.tmrTimeRemaining.fire();
            }
            break;
        case 10:
            w.IdleEvent();
            break;
        default:
            pressStartOrStop(depth, [this] { w.mnuContextAction.click(); });
            break;
        }
        // Runs after nested actions too, so the invariants are checked in the middle of runs.
        check(depth);
    }

    // Holds only the first failure message; the test loop stops as soon as it is not empty.
    QString failure;

private:
    QString randomWord()
    {
        static const QStringList hostile = hostileWords();
        // One word in eight comes from the hostile list.
        if (random.bounded(8) == 0)
            return hostile.at(int(random.bounded(hostile.size() - 1))); // all but the longest
        static const QString letters = QStringLiteral("abcAB \u00DF\u00E9\r\n");
        QString word;
        // Lengths run from 1 to 7 characters.
        const int length = 1 + int(random.bounded(7));
        for (int i = 0; i < length; ++i)
            word += letters.at(int(random.bounded(letters.size())));
        return word;
    }

    QWidget *randomWidget()
    {
        Runtime::Control *controls[] = {&w.form,     &w.Label1,         &w.Label2,       &w.lblStatus,
                                        &w.lblSpeed, &w.chkConfirmLong, &w.chkShowStats, &w.cmdAction,
                                        &w.cmdExit,  &w.txtWord,        &w.txtReturn};
        return controls[random.bounded(int(std::size(controls)))]->widget();
    }

    void toggle(Runtime::CheckBox &box)
    {
        // Flips 0 and 1, and leaves a disabled box alone, as a user could not click it.
        if (box.enabled())
            box.setValue(1 - box.value());
    }

    // Start or Stop through the button or the tray menu's item. Every run started here is
    // stopped by a hook if it is still going after a while, so long words end.
    void pressStartOrStop(int depth, const std::function<void()> &press)
    {
        if (!w.cmdAction.enabled())
            return;
        // The flag says idle while a run is still on the stack, as when a stop unwinds through a
        // hook; a press here must not start another run.
        const bool refusedStart = w.state.searching == 0 && w.search().runInProgress();
        const std::uint64_t numdoneBefore = w.state.numdone;
        if (w.state.searching == 0 && !refusedStart) {
            EventPump &pump = EventPump::instance();
            // Hooks are placed relative to the current pump call count; for example, at calls() ==
            // 1000, three nested actions fall in 1001..1400 and the stop comes at 1500.
            const std::uint64_t base = pump.calls();
            for (int i = 0; i < 3; ++i)
                pump.atCall(base + 1 + random.bounded(400), [this, depth] { act(depth + 1); });
            pump.atCall(base + 500, [this] {
                if (w.state.searching)
                    w.cmdAction_Click();
            });
        }
        press();
        // numdone moving during a refused start means that press began a nested run.
        if (refusedStart && w.state.numdone != numdoneBefore)
            fail(QStringLiteral("a start while stopping began a nested run"));
    }

    void check(int depth)
    {
        const bool hasWord = !w.txtWord.text().isEmpty();
        // Both the button and the tray menu item must follow whether the word box holds text.
        if (w.cmdAction.enabled() != hasWord || w.mnuContextAction.enabled() != hasWord)
            fail(QStringLiteral("Start is enabled exactly when the word box holds text"));
        if (w.state.searching == 0) {
            if (w.cmdAction.caption() != QLatin1String("&Start")
                || w.mnuContextAction.caption() != QLatin1String("&Start"))
                fail(QStringLiteral("idle captions read &Start"));
            if (!w.txtWord.enabled() || !w.chkShowStats.enabled() || !w.chkConfirmLong.enabled())
                fail(QStringLiteral("idle enables the word box and the two options"));
            // Checked only at depth 0; nested checks run inside a search, where a run is
            // legitimately on the stack.
            if (depth == 0 && w.search().runInProgress())
                fail(QStringLiteral("no run is left on the stack when idle"));
        } else {
            if (w.cmdAction.caption() != QLatin1String("&Stop"))
                fail(QStringLiteral("a running search reads &Stop"));
            if (w.txtWord.enabled() || w.chkShowStats.enabled() || w.chkConfirmLong.enabled())
                fail(QStringLiteral("a running search disables the word box and the two options"));
            // The upper bound is checked only when numposs is exact.
            if (w.state.numdone < 1
                || (w.state.numposs.isExact() && std::int64_t(w.state.numdone) > w.state.numposs.exactValue()))
                fail(QStringLiteral("numdone stays within 1..numposs while a tick can run"));
        }
        // Catches non-finite numbers in the three number-bearing labels by substring.
        for (const QString &text : {w.lblStatus.caption(), w.lblTimeRemaining.caption(), w.lblSpeed.caption()})
            if (text.contains(QLatin1String("inf")) || text.contains(QLatin1String("nan")))
                fail(QStringLiteral("a number shows as inf or nan: ") + text);
    }

    void fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = what;
    }

    frmMain &w;
    TestSeams &seams;
    QRandomGenerator random;
};

// The offscreen platform warns each time the window's fixed size changes (the statistics
// option does that); thousands of random toggles would bury a real failure in the log.
QtMessageHandler testLogHandler = nullptr;

// Everything except this one warning goes on to the handler that was installed before.
void dropOffscreenSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    testLogHandler(type, context, message);
}

} // namespace

class tst_Robustness : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testLogHandler = qInstallMessageHandler(dropOffscreenSizeHintWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(testLogHandler); }

    void randomUserActions()
    {
        const quint32 seed = testSeed();
        TestSeams seams(EventPump::Servicing::Never);
        frmMain w;
        w.Form_Load();
        w.Show();
        RandomUser user(w, seams, seed);
        // Stops after 3000 actions or at the first failure, whichever comes first.
        for (int action = 0; action < 3000 && user.failure.isEmpty(); ++action)
            user.act(0);
        QVERIFY2(user.failure.isEmpty(),
                 qPrintable(QStringLiteral("%1 (replay with LETTRUNE_SEED=%2)").arg(user.failure).arg(seed)));
        w.cmdExit.click();
        // Exit must reach the end call exactly once, even after thousands of nested actions.
        QCOMPARE(seams.endCalls, 1);
    }

    // Hostile words from the command line behave like any other word: upper-cased into
    // the word box and searched until stopped.
    void hostileCommandLines_data()
    {
        QTest::addColumn<QString>("word");
        const QStringList words = hostileWords();
        for (int i = 0; i < words.size(); ++i)
            QTest::addRow("hostile word %d (%d units)", i, int(words[i].size())) << words[i];
    }
    void hostileCommandLines()
    {
        QFETCH(QString, word);
        TestSeams seams(EventPump::Servicing::Never);
        // Set before the window is built, so loading sees the hostile word as its command line.
        Runtime::App::setCommandLineText(word);
        frmMain w;
        // The hook stops the run at pump call 300, so even the 100 KiB word ends.
        EventPump::instance().atCall(300, [&] {
            if (w.state.searching)
                w.cmdAction_Click();
        });
        w.Form_Load();
        w.Show();
        // A non-empty word has been searched by the time Show returns, since the status must
        // already read Done or Aborted.
        QCOMPARE(w.txtWord.text(), word.toUpper());
        QCOMPARE(w.state.searching, 0);
        QCOMPARE(w.cmdAction.enabled(), !word.isEmpty());
        if (word.isEmpty()) {
            QCOMPARE(w.lblStatus.caption(), QStringLiteral("Ready"));
            return;
        }
        const QString status = w.lblStatus.caption();
        QVERIFY2(status.startsWith(QLatin1String("Done! (")) || status.startsWith(QLatin1String("Aborted! (")),
                 qPrintable(status));
        // The output begins with the upper-cased word.
        QVERIFY(w.txtReturn.text().toString().startsWith(word.toUpper()));
    }

    // The same words pasted into the word box: the box keeps them whole (no length
    // limit) and a search over them ends as any other.
    void hostilePastes_data() { hostileCommandLines_data(); }
    void hostilePastes()
    {
        QFETCH(QString, word);
        TestSeams seams(EventPump::Servicing::Never);
        frmMain w;
        w.Form_Load();
        w.Show();
        // The window must be active for the key click to reach the word box.
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        QGuiApplication::clipboard()->setText(word);
        QTest::keyClick(w.txtWord.widget(), Qt::Key_V, Qt::ControlModifier);
        const QString pasted = w.txtWord.text();
        // Sizes are compared first, so a truncated paste shows up as a length mismatch.
        QCOMPARE(pasted.size(), word.size());
        QCOMPARE(pasted, word);
        QCOMPARE(w.cmdAction.enabled(), !pasted.isEmpty());
        if (pasted.isEmpty())
            return;
        EventPump::instance().atCall(300, [&] {
            if (w.state.searching)
                w.cmdAction_Click();
        });
        // Return in the word box starts the search, and it has ended by the time keyClick returns.
        QTest::keyClick(w.txtWord.widget(), Qt::Key_Return);
        const QString status = w.lblStatus.caption();
        QVERIFY2(status.startsWith(QLatin1String("Done! (")) || status.startsWith(QLatin1String("Aborted! (")),
                 qPrintable(status));
        QVERIFY(w.txtReturn.text().toString().startsWith(pasted.toUpper()));
        QCOMPARE(w.state.searching, 0);
    }
};

QTEST_MAIN(tst_Robustness)
#include "tst_robustness.moc"
