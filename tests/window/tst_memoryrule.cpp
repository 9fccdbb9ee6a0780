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

// The list costs no memory as it grows, so long runs finish under an address-space limit
// (ulimit -v, as ctest runs this) far below the size of their text, while anything that
// would copy the text asks the memory rule first and is refused when it would not fit.
class tst_MemoryRule : public QObject {
    Q_OBJECT

private slots:
    void runsUnderAnAddressSpaceLimit() { QVERIFY2(ListView::addressSpaceLimitBytes() > 0, "run me through ctest"); }

    // Twelve letters (479,001,600 lines, 6.7 GB as text) finish under a limit far below
    // the text's size: nothing grows with the list. The box holds every line the status
    // line counts, the last one included.
    void twelveLettersFinishUnderTheLimit()
    {
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJKL"));
        w.cmdAction_Click();
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (479001600 combinations found)"));
        const ListView::SharedText list = w.txtReturn.text();
        QCOMPARE(list.size(), qsizetype(479001600) * 14 - 2);
        const QString head = QStringLiteral("ABCDEFGHIJKL\r\nABCDEFGHIJLK\r\nABCDEFGHIKJL\r\n");
        QCOMPARE(list.mid(0, head.size()), head);
        QCOMPARE(list.mid(list.size() - 26, 26), QStringLiteral("LKJIHGFEDCAB\r\nLKJIHGFEDCBA"));
        w.txtReturn.sync();
        auto *view = qobject_cast<ListView::ResultView *>(w.txtReturn.widget());
        QVERIFY(view);
        QCOMPARE(view->lineCount(), qsizetype(479001600));
        QCOMPARE(w.form.backColor(), Runtime::LightGreen);
    }

    // The list of twelve letters cannot be copied here: Send to Clipboard, its menu item
    // and Ctrl+C in the result box are refused before anything is allocated. The program
    // lives, the list and the outcome stay, the clipboard keeps what it had, and the
    // status line and the title say what happened.
    void copyTooLargeIsRefused()
    {
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJKL"));
        w.cmdAction_Click();
        const QString outcome = w.lblStatus.caption();
        QCOMPARE(outcome, QStringLiteral("Done! (479001600 combinations found)"));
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
            QVERIFY(w.txtReturn.text().sharesSourceWith(list));
            QCOMPARE(w.txtReturn.text().size(), list.size());
            QCOMPARE(w.txtReturn.text().mid(0, 14), QStringLiteral("ABCDEFGHIJKL\r\n"));
        }
        QVERIFY(w.cmdCopy.enabled());
        QVERIFY(w.txtWord.enabled());
    }

    // A word holding a line break makes two shown lines of every arrangement, its letters
    // either side of the break; the box finds them by arithmetic and reading the one
    // line, with no table of starts, however long the list.
    void wordWithALineBreakShowsEveryLine()
    {
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJK\n"));
        w.cmdAction_Click();
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (479001600 combinations found)"));
        const qint64 found = 479001600;
        const ListView::SharedText list = w.txtReturn.text();
        QCOMPARE(list.size(), found * 14 - 2);
        QCOMPARE(list.mid(0, 28), QStringLiteral("ABCDEFGHIJK\n\r\nABCDEFGHIJ\nK\r\n"));
        w.txtReturn.sync();
        auto *view = qobject_cast<ListView::ResultView *>(w.txtReturn.widget());
        QVERIFY(view);
        const ListView::LineIndex &index = view->lineIndex();
        QCOMPARE(index.indexedLength(), list.size());
        QCOMPARE(index.lineCount(), 2 * found);
        QCOMPARE(index.storedStarts(), qsizetype(0));
        QCOMPARE(view->line(0), QStringLiteral("ABCDEFGHIJK"));
        QCOMPARE(view->line(1), QString());
        QCOMPARE(view->line(2), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(view->line(3), QStringLiteral("K"));
        // The last arrangement: the break first, then the letters backwards.
        QCOMPARE(view->line(2 * found - 2), QString());
        QCOMPARE(view->line(2 * found - 1), QStringLiteral("KJIHGFEDCBA"));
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
        EventPump::instance().atCall(300, [&] {
            if (w.state.searching)
                w.cmdAction_Click();
        });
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
        answers("click in the result box", [&] {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, lineHeight / 2));
        });
        QVERIFY(view->cursorPosition() > 0);
        QVERIFY(view->cursorPosition() < 100);
        answers("Page Down in the result box", [&] { QTest::keyClick(view, Qt::Key_PageDown); });
        answers("End in the word box", [&] { QTest::keyClick(edit, Qt::Key_End); });
        QCOMPARE(edit->wordCursor(), word.size());
    }

    // Under a cgroup v2 limit far below the address-space limit (seen here through the
    // readings probe, with the cgroup's usage taken as the process's address space), a
    // copy of ten letters' list (43.5 MB as text) that the margin would not leave room
    // for is refused; without that limit the same copy is made and reads back whole.
    void cgroupLimitRefusesACopy()
    {
        constexpr std::int64_t MiB = std::int64_t(1) << 20;
        TestSeams seams(EventPump::Servicing::TimeSlice);
        frmMain w;
        w.chkShowStats.setValue(0);
        w.txtWord.setText(QStringLiteral("ABCDEFGHIJ"));
        w.cmdAction_Click();
        const QString outcome = QStringLiteral("Done! (3628800 combinations found)");
        QCOMPARE(w.lblStatus.caption(), outcome);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        const std::int64_t cgroupMax = ListView::systemMemoryReadings().addressSpaceInUse + 300 * MiB;
        ListView::setMemoryReadingsProbe([cgroupMax] {
            ListView::MemoryReadings readings = ListView::systemMemoryReadings();
            readings.cgroupMax = cgroupMax;
            readings.cgroupCurrent = readings.addressSpaceInUse;
            return readings;
        });
        w.cmdCopy_Click();
        ListView::setMemoryReadingsProbe({});
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Too large to copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        w.lblStatus.setCaption(outcome);
        w.cmdCopy_Click();
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Sent to clipboard"));
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.size(), qsizetype(3628800) * 12 - 2);
        QCOMPARE(copied.first(24), QStringLiteral("ABCDEFGHIJ\r\nABCDEFGHJI\r\n"));
        QCOMPARE(copied.last(10), QStringLiteral("JIHGFEDCBA"));
    }
};

QTEST_MAIN(tst_MemoryRule)
#include "tst_memoryrule.moc"
