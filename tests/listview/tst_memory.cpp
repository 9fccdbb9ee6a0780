/*
 * Checks the ListView memory rule against fixed readings, with no dependence on the machine
 * running the test. rule_data pairs each set of six readings with the available bytes and margin
 * it should give. rule() checks availableBytes, marginBytes and allocatableBytes on the figures
 * directly. It then installs them through ReadingsProbe, so memoryReadings() and mayAllocate see
 * the same figures. A second table checks how cgroupV2Path reads /proc/self/cgroup text.
 */
#include "memory.h"

#include <QtTest>

using ListView::MemoryReadings;

namespace {
// Both sizes are 64-bit, so products such as 24 * GiB, which pass the 32-bit range, stay exact.
constexpr std::int64_t MiB = std::int64_t(1) << 20;
constexpr std::int64_t GiB = std::int64_t(1) << 30;

// Arguments follow the order of MemoryReadings' members; the rows use -1 for a figure that is not
// known.
MemoryReadings readings(std::int64_t memAvailable, std::int64_t memTotal, std::int64_t asLimit, std::int64_t asInUse,
                        std::int64_t cgroupMax, std::int64_t cgroupCurrent)
{
    return {memAvailable, memTotal, asLimit, asInUse, cgroupMax, cgroupCurrent};
}

// Installs a probe that returns the given readings on every call, and clears it with an empty
// function on destruction, so a row's figures reach memoryReadings() only while the probe lives.
struct ReadingsProbe {
    explicit ReadingsProbe(const MemoryReadings &fixed)
    {
        ListView::setMemoryReadingsProbe([fixed] { return fixed; });
    }
    ~ReadingsProbe() { ListView::setMemoryReadingsProbe({}); }
};
} // namespace

// Lets MemoryReadings be a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(MemoryReadings)

// The memory rule's one rule: what is available, the margin kept free, and whether an
// allocation may be made, over the three bounds (MemAvailable, the address-space limit,
// the cgroup v2 limit).
class tst_Memory : public QObject {
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<MemoryReadings>("figures");
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("margin");
        // The rows expect a margin of a sixteenth of the binding bound's total, but at least 256
        // MiB; here 4 GiB / 16 is exactly 256 MiB.
        QTest::addRow("only MemAvailable, small machine")
            << readings(3 * GiB, 4 * GiB, -1, -1, -1, -1) << qint64(3 * GiB) << qint64(256 * MiB);
        QTest::addRow("only MemAvailable, large machine")
            << readings(20 * GiB, 24 * GiB, -1, -1, -1, -1) << qint64(20 * GiB) << qint64(24 * GiB / 16);
        // A 2 GiB limit less 1.5 GiB in use leaves 512 MiB, below MemAvailable; 2 GiB / 16 is 128
        // MiB, so the margin stays at 256 MiB.
        QTest::addRow("address-space limit left less")
            << readings(20 * GiB, 24 * GiB, 2 * GiB, 1536 * MiB, -1, -1) << qint64(512 * MiB) << qint64(256 * MiB);
        // Use past the limit gives 0, never a negative figure.
        QTest::addRow("address space used beyond the limit")
            << readings(20 * GiB, 24 * GiB, 2 * GiB, 3 * GiB, -1, -1) << qint64(0) << qint64(256 * MiB);
        QTest::addRow("cgroup limit left less")
            << readings(20 * GiB, 24 * GiB, -1, 100 * MiB, 8 * GiB, 7 * GiB) << qint64(1 * GiB) << qint64(8 * GiB / 16);
        // The address space leaves 14 GiB and the cgroup leaves 1 GiB, so the cgroup binds and the
        // margin is 6 GiB / 16 = 384 MiB.
        QTest::addRow("cgroup and address-space limits, the cgroup tighter")
            << readings(20 * GiB, 24 * GiB, 16 * GiB, 2 * GiB, 6 * GiB, 5 * GiB) << qint64(1 * GiB)
            << qint64(6 * GiB / 16);
        QTest::addRow("cgroup without a limit is no bound")
            << readings(20 * GiB, 24 * GiB, -1, -1, -1, 5 * GiB) << qint64(20 * GiB) << qint64(24 * GiB / 16);
        // With nothing known, the available figure stays -1 and the margin falls back to 256 MiB.
        QTest::addRow("nothing known") << readings(-1, -1, -1, -1, -1, -1) << qint64(-1) << qint64(256 * MiB);
        QTest::addRow("no meminfo, cgroup known")
            << readings(-1, -1, -1, -1, 1 * GiB, 512 * MiB) << qint64(512 * MiB) << qint64(256 * MiB);
    }

    void rule()
    {
        QFETCH(MemoryReadings, figures);
        QFETCH(qint64, available);
        QFETCH(qint64, margin);
        QCOMPARE(ListView::availableBytes(figures), available);
        QCOMPARE(ListView::marginBytes(figures), margin);
        // Unknown availability allows any size; otherwise the result can go below zero, as 0 - 256
        // MiB in the row past the limit.
        QCOMPARE(ListView::allocatableBytes(figures), available < 0 ? INT64_MAX : available - margin);

        // From here, memoryReadings() returns figures until probe is destroyed when the function
        // ends.
        ReadingsProbe probe(figures);
        QCOMPARE(ListView::availableBytes(ListView::memoryReadings()), available);
        // mayAllocate must accept exactly available - margin bytes and refuse one byte more; with
        // nothing known, even 2^50 bytes passes.
        if (available >= 0) {
            QVERIFY(ListView::mayAllocate(available - margin));
            QVERIFY(!ListView::mayAllocate(available - margin + 1));
        } else {
            QVERIFY(ListView::mayAllocate(std::int64_t(1) << 50));
        }
    }

    void cgroupPath_data()
    {
        QTest::addColumn<QByteArray>("procSelfCgroup");
        QTest::addColumn<QByteArray>("path");
        // Only the line starting with 0:: counts, and its path comes back without the newline;
        // v1-only or empty input gives an empty array.
        QTest::addRow("unified hierarchy") << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n")
                                           << QByteArray("/user.slice/user-1000.slice/session-2.scope");
        QTest::addRow("root cgroup") << QByteArray("0::/\n") << QByteArray("/");
        QTest::addRow("hybrid, v2 line last")
            << QByteArray("12:memory:/x\n1:name=systemd:/y\n0::/system.slice/a.service\n")
            << QByteArray("/system.slice/a.service");
        QTest::addRow("v1 only") << QByteArray("4:memory:/x\n1:name=systemd:/y\n") << QByteArray();
        QTest::addRow("nothing") << QByteArray() << QByteArray();
    }

    void cgroupPath()
    {
        QFETCH(QByteArray, procSelfCgroup);
        QFETCH(QByteArray, path);
        QCOMPARE(ListView::cgroupV2Path(procSelfCgroup), path);
    }
};

// These checks need no GUI application object.
QTEST_GUILESS_MAIN(tst_Memory)
#include "tst_memory.moc"
