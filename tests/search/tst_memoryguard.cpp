#include "frmmain.h"
#include "memory.h"
#include "resultview.h"
#include "seams.h"
#include "windowedlineedit.h"

#include <QClipboard>
#include <QScrollBar>
#include <QtTest>
#include <functional>

using Runtime::EventPump;

// A list that would outgrow the memory the process may use ends the run as aborted,
// with the arrangements found so far, instead of killing the program. ctest runs this
// under an address-space limit (ulimit -v) far below what twelve letters need (13 GB).
class tst_MemoryGuard : public QObject {
    Q_OBJECT

private slots:
    void runsUnderAnAddressSpaceLimit() { QVERIFY2(ListView::addressSpaceLimitBytes() > 0, "run me through ctest"); }

    void longListStopsBeforeMemoryRunsOut()
    {
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJKL"));
        w.cmdAction_Click();
        const QString status = w.lblStatus.caption();
        QVERIFY2(status.startsWith(QLatin1String("Aborted! (")) && status.endsWith(QLatin1String(" of 479001600 combos found)")),
                 qPrintable(status));
        const qint64 found = status.mid(10, status.indexOf(QLatin1Char(' '), 10) - 10).toLongLong();
        QVERIFY(found > 100000);
        const ListView::SharedText list = w.txtReturn.text();
        QCOMPARE(list.size(), found * 14 - 2);
        // The list is the start of the full list, in order: it begins with the word and its
        // first permutations, and every line holds the twelve letters.
        const QString head = QStringLiteral("ABCDEFGHIJKL\r\nABCDEFGHIJLK\r\nABCDEFGHIKJL\r\n");
        QCOMPARE(list.mid(0, head.size()), head);
        QString sorted = list.mid(list.size() - 12, 12);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, QStringLiteral("ABCDEFGHIJKL"));
        QCOMPARE(w.form.backColor(), Runtime::ButtonFace);
        QCOMPARE(w.cmdAction.caption(), QStringLiteral("&Start"));
        QVERIFY(w.txtWord.enabled());
    }

    // After the guard has ended a run, the list fills nearly all the room there is: a copy
    // of it cannot be made, so Send to Clipboard, its menu item and Ctrl+C in the result
    // box are refused before anything is allocated. The program lives, the list and the
    // outcome's counts stay, the clipboard keeps what it had, and the status line and the
    // title say what happened.
    void copyAfterGuardedAbortIsRefused()
    {
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJKL"));
        w.cmdAction_Click();
        const QString outcome = w.lblStatus.caption();
        QVERIFY2(outcome.startsWith(QLatin1String("Aborted! (")), qPrintable(outcome));
        const ListView::SharedText list = w.txtReturn.text();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w.txtReturn.sync();
        auto *view = qobject_cast<ListView::ResultView *>(w.txtReturn.widget());
        QVERIFY(view);

        const std::function<void()> copies[] = {
            [&] { w.cmdCopy_Click(); },
            [&] { w.mnuContextCopy_Click(); },
            [&] {
                view->selectAll();
                QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
            },
        };
        for (const auto &copy : copies) {
            w.lblStatus.setCaption(outcome);
            copy();
            QCOMPARE(w.lblStatus.caption(), QStringLiteral("Too large to copy"));
            QCOMPARE(w.form.caption(), QStringLiteral("Too large to copy"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QVERIFY(w.txtReturn.text().sharesBufferWith(list));
            QCOMPARE(w.txtReturn.text().size(), list.size());
            QCOMPARE(w.txtReturn.text().mid(0, 14), QStringLiteral("ABCDEFGHIJKL\r\n"));
        }
        QVERIFY(w.cmdCopy.enabled());
        QVERIFY(w.txtWord.enabled());
    }

    // A word holding a line break makes lines of uneven length, which the result box
    // indexes with a sparse table of starts. When the guard has ended the run, the list
    // holds nearly all the room there is; that table asks the guard too, and is small
    // enough to fit beside the list: the box shows the whole list, two lines for each
    // arrangement (its letters either side of the break), and the program lives.
    void wordWithALineBreakUnderTheGuard()
    {
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJK\n"));
        w.cmdAction_Click();
        const QString status = w.lblStatus.caption();
        QVERIFY2(status.startsWith(QLatin1String("Aborted! (")), qPrintable(status));
        const qint64 found = status.mid(10, status.indexOf(QLatin1Char(' '), 10) - 10).toLongLong();
        const ListView::SharedText list = w.txtReturn.text();
        QCOMPARE(list.size(), found * 14 - 2);
        QCOMPARE(list.uniformLineLength(), qsizetype(-1));
        QCOMPARE(list.mid(0, 28), QStringLiteral("ABCDEFGHIJK\n\r\nABCDEFGHIJ\nK\r\n"));
        w.txtReturn.sync();
        auto *view = qobject_cast<ListView::ResultView *>(w.txtReturn.widget());
        QVERIFY(view);
        const ListView::LineIndex &index = view->lineIndex();
        QCOMPARE(index.indexedLength(), list.size());
        QCOMPARE(index.lineCount(), 2 * found);
        QVERIFY(index.storedStarts() <= 2 * found / ListView::LineIndex::markLines + 1);
        QCOMPARE(view->line(0), QStringLiteral("ABCDEFGHIJK"));
        QCOMPARE(view->line(1), QString());
        QCOMPARE(view->line(2), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(view->line(3), QStringLiteral("K"));
        // The last arrangement's two lines hold its eleven letters.
        QCOMPARE(view->line(2 * found - 2).size() + view->line(2 * found - 1).size(), 11);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QVERIFY(!view->viewport()->grab().isNull());
    }

    // A word of a megabyte (as sixteen 64 KB words on the command line or a paste make):
    // whatever its run did, stopped by Stop or by the guard, the window answers at once
    // afterwards: a click and a Page Down in the result box and End in the word box
    // (loosely: within a second each; bench_resultview measures them).
    void megabyteWordLeavesTheWindowAnswering()
    {
        TestSeams seams(EventPump::Servicing::Never);
        frmMain w;
        w.Form_Load();
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        w.chkShowStats.setValue(0);
        w.chkConfirmLong.setValue(0);
        QString word(1'000'000, Qt::Uninitialized);
        for (qsizetype at = 0; at < word.size(); ++at)
            word[at] = QChar(char16_t(u'A' + at % 26));
        w.txtWord.setText(word);
        EventPump::instance().atCall(300, [&] { if (w.state.searching) w.cmdAction_Click(); });
        w.cmdAction_Click();
        QCOMPARE(w.state.searching, 0);
        const QString status = w.lblStatus.caption();
        QVERIFY2(status.startsWith(QLatin1String("Done! (")) || status.startsWith(QLatin1String("Aborted! (")),
                 qPrintable(status));
        w.txtReturn.sync();
        w.txtWord.sync();
        auto *view = qobject_cast<ListView::ResultView *>(w.txtReturn.widget());
        auto *edit = qobject_cast<ListView::WindowedLineEdit *>(w.txtWord.widget());
        QVERIFY(view && edit);
        QCOMPARE(edit->word(), word);
        QVERIFY(view->lineLength(0) >= word.size());
        QElapsedTimer clock;
        const auto answers = [&](const char *what, const std::function<void()> &action) {
            clock.start();
            action();
            QVERIFY(!w.form.widget()->grab().isNull());
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1: %2 ms").arg(what).arg(clock.elapsed())));
        };
        const int lineHeight = view->fontMetrics().lineSpacing();
        answers("click in the result box",
                [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, lineHeight / 2)); });
        QVERIFY(view->cursorPosition() > 0);
        QVERIFY(view->cursorPosition() < 100);
        answers("Page Down in the result box", [&] { QTest::keyClick(view, Qt::Key_PageDown); });
        answers("End in the word box", [&] { QTest::keyClick(edit, Qt::Key_End); });
        QCOMPARE(edit->wordCursor(), word.size());
    }

    // Under a cgroup v2 limit far below the address-space limit, the list stops at the
    // cgroup's bound (seen here through the readings probe, with the cgroup's usage taken
    // as the process's address space).
    void cgroupLimitStopsTheList()
    {
        constexpr std::int64_t MiB = std::int64_t(1) << 20;
        const std::int64_t cgroupMax = ListView::systemMemoryReadings().addressSpaceInUse + 512 * MiB;
        ListView::setMemoryReadingsProbe([cgroupMax] {
            ListView::MemoryReadings readings = ListView::systemMemoryReadings();
            readings.cgroupMax = cgroupMax;
            readings.cgroupCurrent = readings.addressSpaceInUse;
            return readings;
        });
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJKL"));
        w.cmdAction_Click();
        ListView::setMemoryReadingsProbe({});
        const QString status = w.lblStatus.caption();
        QVERIFY2(status.startsWith(QLatin1String("Aborted! (")), qPrintable(status));
        const std::int64_t listBytes = w.txtReturn.text().size() * (w.txtReturn.text().isLatin1() ? 1 : 2);
        QVERIFY2(listBytes < 512 * MiB, qPrintable(QString::number(listBytes)));
        QVERIFY(listBytes > 16 * MiB);
    }
};

QTEST_MAIN(tst_MemoryGuard)
#include "tst_memoryguard.moc"
