#include "backgroundjob.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace ListView;

namespace {

// Work that runs until it is cancelled, then answers with `answer`.
BackgroundJob::Work untilCancelled(BackgroundJob::Answer answer)
{
    return [answer](const std::atomic<bool> &cancel) {
        while (!cancel)
            QThread::msleep(1);
        return answer;
    };
}

} // namespace

// The one background job of the Words panel and its Phrases page: answers on the owner's
// thread, only the latest job's, and progress only after a moment.
class TestBackgroundJob : public QObject {
    Q_OBJECT

private slots:
    // The answer comes on the owner's thread once the work's thread has ended, and sees
    // what the work left.
    void answersOnTheOwnersThread()
    {
        BackgroundJob job;
        QThread *worker = nullptr;
        QThread *answered = nullptr;
        bool running = true;
        job.start([&](const std::atomic<bool> &) -> BackgroundJob::Answer {
            worker = QThread::currentThread();
            return [&] {
                answered = QThread::currentThread();
                running = job.isRunning();
            };
        });
        QTRY_VERIFY(answered);
        QCOMPARE(answered, QThread::currentThread());
        QVERIFY(worker != QThread::currentThread());
        QVERIFY(!running);
    }

    // A job replaced by another, or stopped, never answers, however its work ends; the
    // last one started does.
    void onlyTheLatestJobAnswers_data()
    {
        QTest::addColumn<bool>("replaced"); // else stopped
        QTest::addRow("replaced") << true;
        QTest::addRow("stopped") << false;
    }

    void onlyTheLatestJobAnswers()
    {
        QFETCH(bool, replaced);
        BackgroundJob job;
        QStringList answers;
        job.start(untilCancelled([&] { answers << QStringLiteral("first"); }));
        QVERIFY(job.isRunning());
        if (replaced)
            job.start([&](const std::atomic<bool> &) -> BackgroundJob::Answer {
                return [&] { answers << QStringLiteral("second"); };
            });
        else
            job.stop();
        QTRY_VERIFY(!job.isRunning());
        QTest::qWait(50); // whatever was on its way has come
        QCOMPARE(answers, replaced ? QStringList{QStringLiteral("second")} : QStringList());
    }

    // Cancel ends the work, whose answer still comes.
    void cancelledWorkStillAnswers()
    {
        BackgroundJob job;
        bool answered = false;
        job.start(untilCancelled([&] { answered = true; }));
        job.cancel();
        QTRY_VERIFY(answered);
        QVERIFY(!job.isRunning());
    }

    // A job that ends at once shows no progress; one that runs on shows it from a moment
    // after its start, and no more once it has answered.
    void progressAfterAMoment()
    {
        BackgroundJob job;
        int ticks = 0;
        job.Progress = [&] { ++ticks; };
        bool answered = false;
        job.start([&](const std::atomic<bool> &) -> BackgroundJob::Answer { return [&] { answered = true; }; });
        QTRY_VERIFY(answered);
        QTest::qWait(2 * BackgroundJob::momentMs);
        QCOMPARE(ticks, 0);

        QElapsedTimer clock;
        qint64 firstTick = -1;
        job.Progress = [&] {
            if (firstTick < 0)
                firstTick = clock.elapsed();
            ++ticks;
        };
        clock.start();
        job.start(untilCancelled({}));
        QTRY_VERIFY(ticks >= 2);
        QVERIFY2(firstTick >= BackgroundJob::momentMs, qPrintable(QString::number(firstTick)));
        job.cancel();
        QTRY_VERIFY(!job.isRunning());
        const int seen = ticks;
        QTest::qWait(3 * BackgroundJob::tickMs);
        QCOMPARE(ticks, seen);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"
