#include "eventpump.h"
#include "odometer.h"
#include "oracle.h"

#include <QtTest>

using Runtime::EventPump;

// The fast odometer against the literal one: the same permutations in the same order,
// and the same number of examined settings (pump calls) for every advance.
class tst_Odometer : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EventPump::instance().setServicing(EventPump::Servicing::Never);
        EventPump::instance().clearHooks();
        EventPump::instance().resetCalls();
    }
    void cleanup()
    {
        EventPump::instance().clearHooks();
        EventPump::instance().setServicing(EventPump::Servicing::TimeSlice);
    }

    void matchesLiteralWalk_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= 7; ++n)
            QTest::addRow("%d wheels", n) << n;
    }

    // Every advance of a complete walk, from the identity round to the identity again,
    // starts from a different permutation: this compares the two from all n! settings.
    void matchesLiteralWalk()
    {
        QFETCH(int, n);
        EventPump &pump = EventPump::instance();
        PositionOdometer fast(n);
        Oracle::LiteralOdometer literal(n);
        std::uint64_t literalCalls = 0;
        std::int64_t advances = 1;
        for (int i = 2; i <= n; ++i)
            advances *= i;
        for (std::int64_t advance = 1; advance <= advances; ++advance) {
            const std::uint64_t before = pump.calls();
            const std::uint64_t literalBefore = literalCalls;
            fast.advance(pump);
            literal.advance([&] { ++literalCalls; });
            if (fast.positions() != literal.positions || pump.calls() - before != literalCalls - literalBefore) {
                QFAIL(qPrintable(QStringLiteral("advance %1 of %2 wheels differs: %3 calls against %4")
                                     .arg(advance)
                                     .arg(n)
                                     .arg(pump.calls() - before)
                                     .arg(literalCalls - literalBefore)));
            }
        }
        std::uint64_t power = 1;
        for (int i = 0; i < n; ++i)
            power *= std::uint64_t(n);
        QCOMPARE(pump.calls(), power);
        QCOMPARE(fast[0], 1);   // the walk wrapped once
        for (int i = 1; i <= n; ++i)
            QCOMPARE(fast[i], i);
    }

    void workedExampleForThreeWheels()
    {
        EventPump &pump = EventPump::instance();
        PositionOdometer odometer(3);
        const std::vector<std::vector<int>> settings = {{1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}, {1, 2, 3}};
        const std::vector<std::uint64_t> calls = {2, 4, 4, 4, 2, 11};
        for (std::size_t step = 0; step < settings.size(); ++step) {
            const std::uint64_t before = pump.calls();
            odometer.advance(pump);
            QCOMPARE(std::vector<int>(odometer.positions().begin() + 1, odometer.positions().end()), settings[step]);
            QCOMPARE(pump.calls() - before, calls[step]);
        }
    }

    void firstAdvanceSwapsTheLastTwoWheels()
    {
        for (int n = 2; n <= 12; ++n) {
            PositionOdometer odometer(n);
            odometer.advance(EventPump::instance());
            for (int i = 1; i <= n - 2; ++i)
                QCOMPARE(odometer[i], i);
            QCOMPARE(odometer[n - 1], n);
            QCOMPARE(odometer[n], n - 1);
        }
    }

    // Long words cannot count their settings in 64 bits; their advances must still move
    // to the right permutation and never account fewer than one call.
    void longWordStillAdvancesInOrder()
    {
        EventPump &pump = EventPump::instance();
        const int n = 40;
        PositionOdometer odometer(n);
        std::vector<std::int32_t> expected(odometer.positions());
        for (int step = 0; step < 5000; ++step) {
            const std::uint64_t before = pump.calls();
            odometer.advance(pump);
            std::next_permutation(expected.begin() + 1, expected.end());
            QVERIFY(odometer.positions() == expected);
            QVERIFY(pump.calls() > before);
        }
    }

    // A hook registered for call 37 runs when exactly 37 calls have been made, although
    // the odometer hands the pump whole blocks of calls.
    void hookRunsAtItsExactCall_data()
    {
        QTest::addColumn<int>("servicing");
        QTest::addRow("servicing on every call") << int(EventPump::Servicing::EveryCall);
        QTest::addRow("servicing never") << int(EventPump::Servicing::Never);
        QTest::addRow("servicing on a time slice") << int(EventPump::Servicing::TimeSlice);
    }
    void hookRunsAtItsExactCall()
    {
        QFETCH(int, servicing);
        EventPump &pump = EventPump::instance();
        pump.setServicing(EventPump::Servicing(servicing));
        std::vector<std::uint64_t> seenAt;
        for (std::uint64_t call : {1u, 37u, 38u, 255u, 256u})
            pump.atCall(call, [&] { seenAt.push_back(pump.calls()); });
        PositionOdometer odometer(4);
        for (int advance = 0; advance < 24; ++advance)
            odometer.advance(pump);
        QCOMPARE(pump.calls(), std::uint64_t(256));
        QCOMPARE(seenAt, (std::vector<std::uint64_t>{1, 37, 38, 255, 256}));
    }

    // Servicing on every call means one servicing per call, even in blocks.
    void everyCallServicesEachCall()
    {
        EventPump &pump = EventPump::instance();
        pump.setServicing(EventPump::Servicing::EveryCall);
        int delivered = 0;
        QObject receiver;
        // A posted call is delivered by the first servicing after it was posted.
        std::function<void()> repost = [&] {
            ++delivered;
            QMetaObject::invokeMethod(&receiver, repost, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&receiver, repost, Qt::QueuedConnection);
        pump.pump(10);
        QCOMPARE(delivered, 10);
    }
};

QTEST_GUILESS_MAIN(tst_Odometer)
#include "tst_odometer.moc"
