/*
 * Runs the whole search through frmMain under a scripted EventPump, whose atCall(n) callbacks fire
 * at the n-th pump call so tests can read or press the window mid-run. RecordedRun bundles the
 * test seams, a window and the status line seen in each pass; start() clicks the action button,
 * and the run is over when it returns. Tests compare the end state and mid-run state with fixed
 * tables or with the Oracle's step-by-step walk. That state covers status lines, list box,
 * captions, colours, tooltip, bar width and pump call counts. Other tests cover stopping, refused
 * restarts, switching live display, line breaks in the word and very large counts.
 */
#include "frmmain.h"
#include "oracle.h"
#include "seams.h"
#include "testseed.h"

#include <QRandomGenerator>
#include <QtTest>
#include <optional>

using Runtime::EventPump;

namespace {

// The list box separates lines with CRLF, so expected lists are joined the same way.
QString lines(const QStringList &list) { return list.join(QLatin1String("\r\n")); }

// Runs a search on a fresh window and records the status line of every pass, read at
// the first pump call of that pass's advance.
struct RecordedRun {
    // The servicing mode sets how often the pump hands control to the event loop during the run.
    explicit RecordedRun(const QString &word, EventPump::Servicing servicing = EventPump::Servicing::EveryCall)
        : seams(servicing)
    {
        window.txtWord.setText(word);
    }

    void recordEveryPass(std::uint64_t calls)
    {
        // A callback is registered at every call from 1 to calls; each one records the status only
        // while fewer statuses than numdone are held, so a pass's status is taken at its first
        // pump call. With two statuses held and numdone 3, the next call records pass 3's status.
        for (std::uint64_t call = 1; call <= calls; ++call)
            EventPump::instance().atCall(call, [this] {
                if (std::uint64_t(statusByPass.size()) < window.state.numdone)
                    statusByPass << window.lblStatus.caption();
            });
    }

    void start() { window.cmdAction_Click(); }

    // Declared before window, so the seams are built before the window and outlive it.
    TestSeams seams;
    frmMain window;
    QStringList statusByPass;
};

} // namespace

class tst_SearchRun : public QObject {
    Q_OBJECT

private slots:
    void completeRun_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("status");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("result");
        // Input is upper-cased: lower-case ab gives AB and BA.
        QTest::addRow("two letters typed in lower case")
            << "ab" << QStringList{"50% done (1 of 2)", "100% done (1 of 2)"} << "Done! (2 combinations found)"
            << QStringList{"AB", "BA"};
        QTest::addRow("three different letters")
            << "ABC" << QStringList{"17% done (1 of 6)", "33% done (1 of 6)", "50% done (2 of 6)",
                                    "67% done (3 of 6)", "83% done (4 of 6)", "100% done (5 of 6)"}
            << "Done! (6 combinations found)" << QStringList{"ABC", "ACB", "BAC", "BCA", "CAB", "CBA"};
        // Repeated letters give fewer arrangements: AAB keeps 3 of its 6 passes.
        QTest::addRow("a repeated letter")
            << "AAB" << QStringList{"17% done (1 of 6)", "33% done (1 of 6)", "50% done (2 of 5)",
                                    "67% done (2 of 4)", "83% done (2 of 4)", "100% done (3 of 3)"}
            << "Done! (3 combinations found)" << QStringList{"AAB", "ABA", "BAA"};
        QTest::addRow("one letter") << "A" << QStringList{"100% done (1 of 1)"} << "Done! (1 combinations found)"
                                    << QStringList{"A"};
        // A blank is arranged like any letter, so A B has six arrangements.
        QTest::addRow("a blank is a character")
            << "A B" << QStringList{"17% done (1 of 6)", "33% done (1 of 6)", "50% done (2 of 6)",
                                    "67% done (3 of 6)", "83% done (4 of 6)", "100% done (5 of 6)"}
            << "Done! (6 combinations found)" << QStringList{"A B", "AB ", " AB", " BA", "BA ", "B A"};
        // A character past U+FFFF is one character: one wheel, one place of a line.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::addRow("a surrogate pair is one character")
            << smile + "ab" << QStringList{"17% done (1 of 6)", "33% done (1 of 6)", "50% done (2 of 6)",
                                           "67% done (3 of 6)", "83% done (4 of 6)", "100% done (5 of 6)"}
            << "Done! (6 combinations found)" << QStringList{smile + "AB", smile + "BA",      "A" + smile + "B",
                                                             "AB" + smile, "B" + smile + "A", "BA" + smile};
        // Two identical surrogate pairs swap into the same line, so only one arrangement is kept.
        QTest::addRow("a surrogate pair twice")
            << smile + smile << QStringList{"50% done (1 of 2)", "100% done (1 of 1)"} << "Done! (1 combinations found)"
            << QStringList{smile + smile};
    }
    void completeRun()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, status);
        QFETCH(QString, ending);
        QFETCH(QStringList, result);
        RecordedRun run(word);
        // 1000 calls covers these words: pumpCallsPerRun shows ABC ending after 27.
        run.recordEveryPass(1000);
        run.start();
        frmMain &w = run.window;
        QCOMPARE(run.statusByPass, status);
        QCOMPARE(w.lblStatus.caption(), ending);
        QCOMPARE(w.form.caption(), ending);
        QCOMPARE(w.txtReturn.text().toString(), lines(result));
        // A finished run turns the form and all three check boxes LightGreen.
        QCOMPARE(w.form.backColor(), Runtime::LightGreen);
        for (Runtime::CheckBox *box : {&w.chkConfirmLong, &w.chkRealTimeDisplay, &w.chkShowStats})
            QCOMPARE(box->backColor(), Runtime::LightGreen);
        QCOMPARE(w.cmdAction.caption(), QStringLiteral("&Start"));
        QCOMPARE(w.mnuContextAction.caption(), QStringLiteral("&Start"));
        QVERIFY(w.txtWord.enabled() && w.chkShowStats.enabled() && w.chkConfirmLong.enabled());
        // The bar is reset to zero width at the end.
        QCOMPARE(w.shpStatus.width(), 0.0);
        QVERIFY(!w.tmrTimeRemaining.enabled());
        QCOMPARE(w.state.searching, 0);
        QVERIFY(w.cmdCopy.enabled());
        QVERIFY(w.mnuContextCopy.enabled());
        // The tooltip shows counts above one only; a single result gives 0 combos found, so A
        // shows 0 and ab shows 2.
        const QString tip =
            result.size() > 1 ? QStringLiteral("%1 combos found").arg(result.size()) : QStringLiteral("0 combos found");
        QCOMPARE(w.txtReturn.toolTip(), tip);
    }

    // The path users run, with the pump servicing at the end of every block it is handed
    // (words of different letters go in batches, words with repeats skip whole stretches
    // of duplicates): at every servicing the window shows what the step-by-step search
    // shows at that call, and the ending's count is the number of lines in the box.
    void everyServicingShowsTheLiteralSearch_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("live");
        for (const char *word :
             {"ABCDEF", "AABBCC", "MISSIS", "ABCDEA", "ZZZZZZ", "AB", "\U0001F600A\U0001F600\u00C9B"}) {
            QTest::addRow("%s, list shown live", word) << QString::fromUtf8(word) << true;
            QTest::addRow("%s, list shown at the end", word) << QString::fromUtf8(word) << false;
        }
    }
    void everyServicingShowsTheLiteralSearch()
    {
        QFETCH(QString, word);
        QFETCH(bool, live);
        const Oracle::Walk expected = Oracle::walk(word.toStdU16String());
        // EndOfBlock servicing is the mode the user's run uses, so every block boundary is
        // checked.
        RecordedRun run(word, EventPump::Servicing::EndOfBlock);
        frmMain &w = run.window;
        w.chkRealTimeDisplay.setValue(live ? 1 : 0);
        // Speed stats are turned off so that they do not change the status line.
        w.chkShowStats.setValue(0);
        QString firstDifference;
        int servicings = 0;
        QObject receiver;
        // A posted call is delivered by the first servicing after it was posted.
        std::function<void()> look = [&] {
            if (w.state.searching == 0)
                return;
            ++servicings;
            const std::uint64_t call = EventPump::instance().calls();
            // passOfCall maps the pump count to the pass under way, numbered from 1, hence
            // passes[pass - 1].
            const std::size_t pass = expected.passOfCall(call);
            const Oracle::Pass &want = expected.passes[pass - 1];
            const QString status = QString::fromStdU16String(Oracle::statusLine(expected, pass));
            const double percentage = double(pass) / double(expected.passes.size()) * 100;
            // The box was emptied at the start; live display fills it at each kept line.
            const QString list =
                live && want.found > 1
                    ? QString::fromStdU16String(Oracle::joined(expected.lines, std::size_t(want.found)))
                    : QString();
            const QString tip =
                want.found > 1 ? QStringLiteral("%1 combos found").arg(want.found) : QStringLiteral("0 combos found");
            // Only the first mismatch is kept, with its call number and sizes, so the failure
            // points at where the views first parted.
            if (firstDifference.isEmpty()
                && (w.lblStatus.caption() != status || w.form.caption() != status
                    || w.shpStatus.width() != barWidth(frmMain::fullBarWidth, percentage)
                    || w.txtReturn.text().toString() != list || w.txtReturn.toolTip() != tip))
                firstDifference = QStringLiteral("call %1: '%2' against '%3', %4 units of list against %5")
                                      .arg(call)
                                      .arg(w.lblStatus.caption(), status)
                                      .arg(w.txtReturn.text().size())
                                      .arg(list.size());
            QMetaObject::invokeMethod(&receiver, look, Qt::QueuedConnection);
        };
        // Posted before start so that the run's first servicing delivers the first check.
        QMetaObject::invokeMethod(&receiver, look, Qt::QueuedConnection);
        run.start();
        QVERIFY2(firstDifference.isEmpty(), qPrintable(firstDifference));
        QVERIFY(servicings > 0);
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (%1 combinations found)").arg(expected.lines.size()));
        QCOMPARE(w.txtReturn.text().toString(), QString::fromStdU16String(Oracle::joined(expected.lines)));
        // The run must make exactly as many pump calls as the oracle's walk.
        QCOMPARE(EventPump::instance().calls(), expected.pumpCalls);
    }

    // Stopped anywhere, the box holds exactly the lines the Aborted! line counts.
    void abortedLineCountsTheBox()
    {
        for (std::uint64_t call : {2u, 40u, 1000u, 20000u}) {
            // TimeSlice servicing, with the stop placed at calls 2, 40, 1000 and 20000 in turn.
            RecordedRun run(QStringLiteral("AABBCD"), EventPump::Servicing::TimeSlice);
            frmMain &w = run.window;
            w.chkShowStats.setValue(0);
            // Clicking the action button mid-run is the Stop.
            EventPump::instance().atCall(call, [&] { w.cmdAction_Click(); });
            run.start();
            const QString status = w.lblStatus.caption();
            QVERIFY2(status.startsWith(QLatin1String("Aborted! (")), qPrintable(status));
            // The count starts right after the ten characters of "Aborted! (" and runs to the next
            // space: "Aborted! (3 of 24 combos found)" gives 3.
            const qsizetype found = status.mid(10, status.indexOf(QLatin1Char(' '), 10) - 10).toLongLong();
            const QStringList shown = w.txtReturn.text().toString().split(QStringLiteral("\r\n"));
            QCOMPARE(shown.size(), found);
            QCOMPARE(w.txtReturn.toolTip(),
                     found > 1 ? QStringLiteral("%1 combos found").arg(found) : QStringLiteral("0 combos found"));
        }
    }

    // While running: captions say Stop, the word box and two options are locked, the
    // bar follows the percentage and the title follows the status line.
    void runningLook()
    {
        RecordedRun run("ABCD");
        frmMain &w = run.window;
        // A snapshot taken inside the callback and checked after the run, since a failed QCOMPARE
        // inside the lambda would only return from the lambda.
        struct Look {
            std::int16_t searching = 0;
            QString action, menuAction, title, status;
            bool wordAndOptionsEnabled = true, realTimeEnabled = false, copyEnabled = true, timerEnabled = false;
            std::uint64_t numdone = 0;
            double barWidth = -1;
        };
        std::optional<Look> look;
        EventPump::instance().atCall(40, [&] {
            look = Look{w.state.searching,
                        w.cmdAction.caption(),
                        w.mnuContextAction.caption(),
                        w.form.caption(),
                        w.lblStatus.caption(),
                        w.txtWord.enabled() || w.chkShowStats.enabled() || w.chkConfirmLong.enabled(),
                        w.chkRealTimeDisplay.enabled(),
                        w.cmdCopy.enabled(),
                        w.tmrTimeRemaining.enabled(),
                        w.state.numdone,
                        w.shpStatus.width()};
        });
        run.start();
        QVERIFY(look);
        QCOMPARE(look->searching, 1);
        QCOMPARE(look->action, QStringLiteral("&Stop"));
        QCOMPARE(look->menuAction, QStringLiteral("&Stop"));
        QVERIFY(!look->wordAndOptionsEnabled);
        QVERIFY(look->realTimeEnabled);
        QVERIFY(!look->copyEnabled);
        QCOMPARE(look->title, look->status);
        QVERIFY(look->status.contains(QLatin1String("% done (")));
        // ABCD has 24 arrangements, so the bar follows numdone out of 24.
        const double percentage = double(look->numdone) / 24 * 100;
        QCOMPARE(look->barWidth, barWidth(frmMain::fullBarWidth, percentage));
        QVERIFY(look->timerEnabled); // "Show speed stats" is checked
    }

    void roundsHalfToEven_data()
    {
        QTest::addColumn<int>("pass");
        QTest::addColumn<QString>("percent");
        // Exact halves round to the even neighbour: 3/24 is 12.5 and shows 12, while 9/24 is 37.5
        // and shows 38.
        QTest::addRow("pass 3 of 24 is 12.5") << 3 << "12% done";
        QTest::addRow("pass 9 of 24 is 37.5") << 9 << "38% done";
        QTest::addRow("pass 15 of 24 is 62.5") << 15 << "62% done";
        QTest::addRow("pass 21 of 24 is 87.5") << 21 << "88% done";
    }
    void roundsHalfToEven()
    {
        QFETCH(int, pass);
        QFETCH(QString, percent);
        RecordedRun run("ABCD");
        // 256 calls covers all 24 passes of ABCD.
        run.recordEveryPass(256);
        run.start();
        QVERIFY(run.statusByPass.value(pass - 1).startsWith(percent + QLatin1String(" (")));
    }

    void pumpCallsPerRun_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("servicing");
        QTest::addColumn<quint64>("calls");
        QTest::addColumn<quint64>("passes");
        // Calls grow as n to the power n for n characters (1, 4, 27, and 16777216 for eight), and
        // passes as n factorial (1, 2, 6, 40320) even when letters repeat.
        QTest::addRow("one character") << "A" << int(EventPump::Servicing::EveryCall) << quint64(1) << quint64(1);
        QTest::addRow("two characters") << "AB" << int(EventPump::Servicing::EveryCall) << quint64(4) << quint64(2);
        QTest::addRow("three characters") << "ABC" << int(EventPump::Servicing::EveryCall) << quint64(27) << quint64(6);
        // Never servicing keeps the eight-letter runs free of event-loop work.
        QTest::addRow("eight characters")
            << "ABCDEFGH" << int(EventPump::Servicing::Never) << quint64(16777216) << quint64(40320);
        QTest::addRow("eight with repeats")
            << "AABBCCDD" << int(EventPump::Servicing::Never) << quint64(16777216) << quint64(40320);
    }
    void pumpCallsPerRun()
    {
        QFETCH(QString, word);
        QFETCH(int, servicing);
        QFETCH(quint64, calls);
        QFETCH(quint64, passes);
        RecordedRun run(word, EventPump::Servicing(servicing));
        run.start();
        QCOMPARE(EventPump::instance().calls(), calls);
        // numdone ends one past the last pass, hence the minus one.
        QCOMPARE(run.window.state.numdone - 1, passes);
    }

    // Stop during the advance of pass 3: that pass's candidate ACBD is still kept, the
    // status says "Aborting..." until the next loop test, and the run ends as aborted.
    void stopDuringThirdPass()
    {
        RecordedRun run("ABCD");
        frmMain &w = run.window;
        QString statusAfterStop;
        std::uint64_t passAtStop = 0;
        // Passes 1 and 2 examine 3 and 9 settings; pass 3's advance makes calls 13 to 18.
        EventPump::instance().atCall(14, [&] {
            passAtStop = w.state.numdone;
            w.cmdAction_Click();
        });
        // One call after the Stop, the status already reads Aborting... while pass 3 is still
        // under way.
        EventPump::instance().atCall(15, [&] { statusAfterStop = w.lblStatus.caption(); });
        run.start();
        QCOMPARE(passAtStop, quint64(3));
        QCOMPARE(statusAfterStop, QStringLiteral("Aborting..."));
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Aborted! (3 of 24 combos found)"));
        QCOMPARE(w.form.caption(), w.lblStatus.caption());
        // Pass 3's candidate ACBD is kept even though Stop came during its advance.
        QCOMPARE(w.txtReturn.text().toString(), lines({"ABCD", "ABDC", "ACBD"}));
        // An aborted run leaves the form ButtonFace, not LightGreen.
        QCOMPARE(w.form.backColor(), Runtime::ButtonFace);
        QCOMPARE(w.cmdAction.caption(), QStringLiteral("&Start"));
        QVERIFY(w.txtWord.enabled());
        QVERIFY(w.cmdCopy.enabled());
    }

    // Stop during the advance of the last pass: the end test ends the run as done.
    void stopDuringLastPassEndsAsDone()
    {
        RecordedRun run("ABC");
        frmMain &w = run.window;
        std::uint64_t passAtStop = 0;
        QString statusAfterStop;
        // ABC makes 27 calls in all; call 20 falls in pass 6, the last.
        EventPump::instance().atCall(20, [&] {
            passAtStop = w.state.numdone;
            w.cmdAction_Click();
            statusAfterStop = w.lblStatus.caption();
        });
        run.start();
        QCOMPARE(passAtStop, quint64(6));
        QCOMPARE(statusAfterStop, QStringLiteral("Aborting..."));
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (6 combinations found)"));
        QCOMPARE(w.form.backColor(), Runtime::LightGreen);
    }

    // A start given while a stopped run has not yet reached its loop test is refused.
    void startWhileStoppingIsRefused()
    {
        RecordedRun run("ABCD");
        frmMain &w = run.window;
        bool refused = false;
        bool startOffered = false;
        QString captionAfterStop;
        // Stop at call 14 as in stopDuringThirdPass, then a second click within the same callback.
        EventPump::instance().atCall(14, [&] {
            w.cmdAction_Click(); // Stop
            startOffered = w.cmdAction.enabled();
            captionAfterStop = w.cmdAction.caption();
            const std::uint64_t callsBefore = EventPump::instance().calls();
            w.cmdAction_Click(); // Start again, too early
            // A refused start makes no pump call, leaves searching at 0 and keeps the Aborting...
            // status.
            refused = EventPump::instance().calls() == callsBefore && w.state.searching == 0
                      && w.lblStatus.caption() == QLatin1String("Aborting...");
        });
        run.start();
        QVERIFY(startOffered);
        QCOMPARE(captionAfterStop, QStringLiteral("&Start"));
        QVERIFY(refused);
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Aborted! (3 of 24 combos found)"));
        QVERIFY(!w.search().runInProgress());
        // Once the run has ended, Start works again.
        w.cmdAction_Click();
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (24 combinations found)"));
    }

    // The tooltip is not reset at the start: until a run keeps its first new arrangement
    // it shows the previous run's count.
    void tooltipCarriesOverBetweenRuns()
    {
        RecordedRun run("ABC");
        frmMain &w = run.window;
        run.start();
        QCOMPARE(w.txtReturn.toolTip(), QStringLiteral("6 combos found"));
        w.txtWord.setText("AB");
        QString tipDuringFirstPass;
        // The count is reset so that atCall(1) means the second run's first call.
        EventPump::instance().resetCalls();
        EventPump::instance().atCall(1, [&] { tipDuringFirstPass = w.txtReturn.toolTip(); });
        w.cmdAction_Click();
        QCOMPARE(tipDuringFirstPass, QStringLiteral("6 combos found"));
        QCOMPARE(w.txtReturn.toolTip(), QStringLiteral("2 combos found"));
        w.txtWord.setText("A");
        // A one-letter run keeps no second arrangement, and its tooltip still reads 2 combos
        // found.
        w.cmdAction_Click();
        QCOMPARE(w.txtReturn.toolTip(), QStringLiteral("2 combos found"));
    }

    // Live display switched on mid-run shows the whole list at the next kept
    // arrangement; switched off, the box is emptied until the ending fills it.
    void liveDisplaySwitchedDuringRun()
    {
        RecordedRun run("ABCD");
        frmMain &w = run.window;
        QString shownBeforeSwitchOn = QStringLiteral("not looked at");
        QString shownAfterSwitchOn;
        QString shownAfterSwitchOff;
        EventPump::instance().atCall(30, [&] {
            shownBeforeSwitchOn = w.txtReturn.text().toString();
            // The seams answer the Real-Time Confirm question; one question is recorded, and it is
            // checked below.
            w.chkRealTimeDisplay.setValue(1); // the question is answered Yes
        });
        EventPump::instance().atCall(60, [&] { shownAfterSwitchOn = w.txtReturn.text().toString(); });
        EventPump::instance().atCall(61, [&] { w.chkRealTimeDisplay.setValue(0); });
        EventPump::instance().atCall(62, [&] { shownAfterSwitchOff = w.txtReturn.text().toString(); });
        run.start();
        // Before live display is switched on, the box stays empty.
        QCOMPARE(shownBeforeSwitchOn, QString());
        QCOMPARE(run.seams.questions.size(), std::size_t(1));
        QCOMPARE(run.seams.questions.front().title, QStringLiteral("Real-Time Confirm"));
        const QString whole = w.txtReturn.text().toString();
        // 23 separators mean 24 lines, all of ABCD's arrangements.
        QCOMPARE(whole.count(QLatin1String("\r\n")), 23);
        // The list shown live at call 60 is a prefix of the final list.
        QVERIFY(whole.startsWith(shownAfterSwitchOn));
        // At call 60 the list shown holds every arrangement kept so far.
        const int keptSoFar = int(shownAfterSwitchOn.count(QLatin1String("\r\n"))) + 1;
        QVERIFY(keptSoFar > 3);
        QCOMPARE(shownAfterSwitchOff, QString());
    }

    // Words holding carriage returns or line feeds (possible from the command line) get
    // no false duplicates from matches across line breaks.
    void lineBreaksInTheWordAreCharacters()
    {
        // CR, LF and X are three distinct characters, so all six orders are kept.
        RecordedRun run(QStringLiteral("\r\nX"));
        frmMain &w = run.window;
        run.start();
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (6 combinations found)"));
        const QString cr = QStringLiteral("\r"), lf = QStringLiteral("\n"), x = QStringLiteral("X");
        QCOMPARE(w.txtReturn.text().toString(),
                 lines({cr + lf + x, cr + x + lf, lf + cr + x, lf + x + cr, x + cr + lf, x + lf + cr}));
    }

    // Random words against the step-by-step search: the same list, statuses and ending.
    void matchesLiteralSearchOnRandomWords()
    {
        // The seed is printed in each failure message so that a failing round can be rerun.
        const quint32 seed = testSeed();
        QRandomGenerator random(seed);
        // ß upper-cases to two letters, so a word's length is checked after upper-casing, and the
        // oracle walks the upper-cased word.
        const QString alphabet = QStringLiteral("aAbB c\u00DF\u00E9\u00C9zz");
        for (int round = 0; round < 60; ++round) {
            QString word;
            const int length = 1 + int(random.bounded(6));
            for (int i = 0; i < length; ++i)
                word += alphabet.at(int(random.bounded(alphabet.size())));
            if (word.toUpper().size() > 7)
                continue;
            const Oracle::Walk expected = Oracle::walk(word.toUpper().toStdU16String());
            QStringList statusLines;
            for (std::size_t numdone = 1; numdone <= expected.passes.size(); ++numdone)
                statusLines << QString::fromStdU16String(Oracle::statusLine(expected, numdone));
            // Never servicing, with a status recorded at each of the oracle's pump calls.
            RecordedRun run(word, EventPump::Servicing::Never);
            run.recordEveryPass(expected.pumpCalls);
            run.start();
            const QString context = QStringLiteral("LETTRUNE_SEED=%1, word '%2'").arg(seed).arg(word);
            frmMain &w = run.window;
            QVERIFY2(w.txtReturn.text().toString() == QString::fromStdU16String(Oracle::joined(expected.lines)),
                     qPrintable(context));
            QVERIFY2(run.statusByPass == statusLines, qPrintable(context));
            QVERIFY2(w.lblStatus.caption()
                         == QStringLiteral("Done! (%1 combinations found)").arg(expected.lines.size()),
                     qPrintable(context));
            QVERIFY2(EventPump::instance().calls() == expected.pumpCalls, qPrintable(context));
        }
    }

    // However long the word, counts never show "inf" or "nan".
    void longWordsShowFiniteCounts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("total");
        // The total is n factorial: 20! prints exactly, while larger totals print in exponent form
        // with 15 significant digits.
        QTest::addRow("twenty letters, exact") << 20 << "2432902008176640000";
        QTest::addRow("twenty-one letters") << 21 << "5.10909421717094E+19";
        QTest::addRow("two hundred letters") << 200 << "7.88657867364791E+374";
        QTest::addRow("a hundred thousand letters") << 100000 << "2.82422940796035E+456573";
    }
    void longWordsShowFiniteCounts()
    {
        QFETCH(int, length);
        QFETCH(QString, total);
        QString word;
        for (int i = 0; i < length; ++i)
            word += QChar(char16_t(0x4E00 + i % 20000)); // the last two differ, so pass 2 is new
        RecordedRun run(word, EventPump::Servicing::Never);
        frmMain &w = run.window;
        QString progress;
        // Pass 1's advance examines n - 1 settings; stop during pass 2, whose candidate
        // is new and still kept.
        EventPump::instance().atCall(std::uint64_t(length), [&] {
            progress = w.lblStatus.caption();
            w.cmdAction_Click();
        });
        run.start();
        // Even for a hundred thousand letters, the total prints as a finite number and the
        // percentage rounds to 0.
        QCOMPARE(progress, QStringLiteral("0% done (1 of %1)").arg(total));
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Aborted! (2 of %1 combos found)").arg(total));
    }
};

QTEST_MAIN(tst_SearchRun)
#include "tst_searchrun.moc"
