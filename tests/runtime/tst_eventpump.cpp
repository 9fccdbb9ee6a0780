#include "eventpump.h"
#include "odometer.h"

#include <QtTest>

using Runtime::EventPump;

// The event pump as the search's pacer: hooks at exact calls whatever blocks the calls
// come in, and servicing on every call when a test asks for it.
class tst_EventPump : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EventPump::instance().clearHooks();
        EventPump::instance().resetCalls();
    }
    void cleanup()
    {
        EventPump::instance().clearHooks();
        EventPump::instance().setServicing(EventPump::Servicing::TimeSlice);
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

QTEST_GUILESS_MAIN(tst_EventPump)
#include "tst_eventpump.moc"
