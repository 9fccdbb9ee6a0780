/*
 * Estimates how much more memory the process can take by reading Linux's /proc files and the
 * address-space rlimit. A test can replace the estimate with a probe held in a function-local
 * static. availableMemoryBytes() starts from MemAvailable and lowers it to whatever the
 * address-space limit leaves beyond the current VmSize; each call rereads the files.
 */
#include "memory.h"

#include <QFile>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace Runtime {

namespace {

std::function<std::int64_t()> &probe()
{
    static std::function<std::int64_t()> current;
    return current;
}

// A field of /proc/meminfo in bytes, or -1.
std::int64_t memInfoField(const char *name)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(name) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.startsWith(wanted))
            continue;
        bool ok = false;
        // A matching line looks like "MemAvailable:   1234 kB". The first word after the colon is
        // the value in kilobytes, so 1234 gives 1263616 bytes.
        const std::int64_t kilobytes = line.mid(wanted.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

} // namespace

void setAvailableMemoryProbe(std::function<std::int64_t()> newProbe) { probe() = std::move(newProbe); }

std::int64_t totalMemoryBytes() { return memInfoField("MemTotal"); }

std::int64_t addressSpaceLimitBytes()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return std::int64_t(limit.rlim_cur);
}

namespace {
// The process's current address space (VmSize), or -1.
std::int64_t addressSpaceInUseBytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    // The first field of statm is the total program size in pages; multiplied by the page size it
    // gives bytes.
    const std::int64_t pages = file.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? pages * sysconf(_SC_PAGESIZE) : -1;
}
} // namespace

std::int64_t availableMemoryBytes()
{
    if (probe())
        return probe()();
    std::int64_t available = memInfoField("MemAvailable");
    const std::int64_t limit = addressSpaceLimitBytes();
    const std::int64_t inUse = addressSpaceInUseBytes();
    if (limit >= 0 && inUse >= 0) {
        // This is clamped at zero when the process already uses more than its limit.
        const std::int64_t left = std::max<std::int64_t>(0, limit - inUse);
        if (available < 0 || left < available)
            available = left;
    }
    return available;
}

} // namespace Runtime
