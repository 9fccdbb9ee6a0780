/*
 * Estimates how many more bytes the process may allocate on Linux. It reads MemAvailable from
 * /proc/meminfo, the RLIMIT_AS limit against the current address space, and a cgroup v2 memory.max
 * against memory.current. An unknown reading is -1. availableBytes takes the tightest known
 * headroom, marginBytes holds a reserve back, and mayAllocate compares a request with what
 * remains. setMemoryReadingsProbe can replace the system readings with a function's.
 */
#include "memory.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <sys/resource.h>
#include <unistd.h>

namespace ListView {

namespace {

// The smallest reserve kept back: 256 MiB.
constexpr std::int64_t smallestMargin = std::int64_t(256) << 20;

std::function<MemoryReadings()> &readingsProbe()
{
    // Empty until a probe is set; memoryReadings then uses the system readings.
    static std::function<MemoryReadings()> current;
    return current;
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A field of /proc/meminfo in bytes, or -1.
std::int64_t memInfoField(const QByteArray &memInfo, const char *name)
{
    const QByteArray wanted = QByteArray(name) + ':';
    for (const QByteArray &line : memInfo.split('\n')) {
        if (!line.startsWith(wanted))
            continue;
        bool ok = false;
        // A meminfo line reads like "MemAvailable:  123456 kB". The first word after the colon is
        // the count in kilobytes, multiplied by 1024 here.
        const std::int64_t kilobytes = line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

// A cgroup file holding one number ("max" and absence give -1).
std::int64_t cgroupNumber(const QByteArray &directory, const char *name)
{
    bool ok = false;
    const std::int64_t value =
        readSmallFile(QString::fromLocal8Bit("/sys/fs/cgroup" + directory + '/' + name)).trimmed().toLongLong(&ok);
    // "max" does not parse, and a missing file reads as empty, so both give -1.
    return ok ? value : -1;
}

// The process's current address space (VmSize), or -1.
std::int64_t addressSpaceInUseBytes()
{
    bool ok = false;
    // The first field of statm is the total program size in pages, multiplied by the page size.
    const std::int64_t pages = readSmallFile(QStringLiteral("/proc/self/statm")).split(' ').value(0).toLongLong(&ok);
    return ok ? pages * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace

MemoryReadings systemMemoryReadings()
{
    MemoryReadings readings;
    const QByteArray memInfo = readSmallFile(QStringLiteral("/proc/meminfo"));
    readings.memAvailable = memInfoField(memInfo, "MemAvailable");
    readings.memTotal = memInfoField(memInfo, "MemTotal");
    readings.addressSpaceLimit = addressSpaceLimitBytes();
    readings.addressSpaceInUse = addressSpaceInUseBytes();
    const QByteArray cgroup = cgroupV2Path(readSmallFile(QStringLiteral("/proc/self/cgroup")));
    if (!cgroup.isEmpty()) {
        readings.cgroupMax = cgroupNumber(cgroup, "memory.max");
        // memory.current is read only when a max is set, so an unlimited cgroup adds no bound.
        readings.cgroupCurrent = readings.cgroupMax >= 0 ? cgroupNumber(cgroup, "memory.current") : -1;
    }
    return readings;
}

namespace {

// The smaller of two figures where -1 means "no bound".
std::int64_t tighter(std::int64_t bound, std::int64_t other)
{
    if (other < 0)
        return bound;
    return bound < 0 ? other : std::min(bound, other);
}

} // namespace

QByteArray cgroupV2Path(const QByteArray &procSelfCgroup)
{
    // The cgroup v2 entry is the "0::" line; the path after it is returned. With no such line, no
    // cgroup files are read.
    for (const QByteArray &line : procSelfCgroup.split('\n'))
        if (line.startsWith("0::"))
            return line.mid(3).trimmed();
    return QByteArray();
}

MemoryReadings memoryReadings() { return readingsProbe() ? readingsProbe()() : systemMemoryReadings(); }

std::int64_t availableBytes(const MemoryReadings &readings)
{
    std::int64_t available = readings.memAvailable;
    // Headroom is clamped at 0, so a process already over a limit counts as having nothing left.
    if (readings.addressSpaceLimit >= 0 && readings.addressSpaceInUse >= 0)
        available =
            tighter(available, std::max<std::int64_t>(0, readings.addressSpaceLimit - readings.addressSpaceInUse));
    if (readings.cgroupMax >= 0 && readings.cgroupCurrent >= 0)
        available = tighter(available, std::max<std::int64_t>(0, readings.cgroupMax - readings.cgroupCurrent));
    return available;
}

std::int64_t marginBytes(const MemoryReadings &readings)
{
    // The reserve is 1/16 of the smallest known total, and at least 256 MiB. For example, 16 GiB
    // gives 1 GiB, while 2 GiB gives 128 MiB and so 256 MiB.
    const std::int64_t memory = tighter(tighter(readings.memTotal, readings.addressSpaceLimit), readings.cgroupMax);
    return std::max(smallestMargin, memory / 16);
}

std::int64_t allocatableBytes(const MemoryReadings &readings)
{
    const std::int64_t available = availableBytes(readings);
    // Unknown availability means no limit. When availability is below the margin the result is
    // negative, and mayAllocate then refuses every request, even 0 bytes.
    return available < 0 ? INT64_MAX : available - marginBytes(readings);
}

std::int64_t allocatableBytes() { return allocatableBytes(memoryReadings()); }

bool mayAllocate(std::int64_t bytes) { return bytes <= allocatableBytes(); }

std::int64_t addressSpaceLimitBytes()
{
    rlimit limit{};
    // A failing call and an unlimited limit both give -1, meaning no bound.
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return std::int64_t(limit.rlim_cur);
}

void setMemoryReadingsProbe(std::function<MemoryReadings()> probe) { readingsProbe() = std::move(probe); }

} // namespace ListView
