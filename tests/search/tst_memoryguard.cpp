#include "frmmain.h"
#include "memory.h"
#include "seams.h"

#include <QtTest>

using Runtime::EventPump;

// A list that would outgrow the memory the process may use ends the run as aborted,
// with the arrangements found so far, instead of killing the program. ctest runs this
// under an address-space limit (ulimit -v) far below what twelve letters need (13 GB).
class tst_MemoryGuard : public QObject {
    Q_OBJECT

private slots:
    void runsUnderAnAddressSpaceLimit() { QVERIFY2(Runtime::addressSpaceLimitBytes() > 0, "run me through ctest"); }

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
        const Runtime::SharedText list = w.txtReturn.text();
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
};

QTEST_MAIN(tst_MemoryGuard)
#include "tst_memoryguard.moc"
