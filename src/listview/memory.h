#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

// How much more memory the program may take, and the one rule that every allocation
// growing with a search's list (the result box's line index, the clipboard's data) asks
// before it is made.
//
// The rule: the program keeps a margin free, the larger of 256 MiB and 1/16 of the memory
// it may use (the machine's, or less under an address-space or cgroup limit). What is
// available is the smallest of the system's MemAvailable, the address-space limit less the
// address space in use (VmSize), and the cgroup v2 limit of the process's own cgroup
// (memory.max less memory.current), each where present. An allocation may be made when it
// leaves the margin free. Reading the figures costs a few small file reads; callers ask
// when about to grow, not per item.
namespace ListView {

// The figures the rule reads; -1 for each one that is absent (no limit, no cgroup v2).
struct MemoryReadings {
    std::int64_t memAvailable = -1;
    std::int64_t memTotal = -1;
    std::int64_t addressSpaceLimit = -1;
    std::int64_t addressSpaceInUse = -1;
    std::int64_t cgroupMax = -1;
    std::int64_t cgroupCurrent = -1;
};

// The system's figures now, or the test probe's while one is set.
MemoryReadings memoryReadings();
// The system's figures now, whatever the probe.
MemoryReadings systemMemoryReadings();

// The rule over given figures: bytes available (-1 when nothing is known), the margin,
// and what may still be allocated (available less the margin; INT64_MAX when unknown).
std::int64_t availableBytes(const MemoryReadings &readings);
std::int64_t marginBytes(const MemoryReadings &readings);
std::int64_t allocatableBytes(const MemoryReadings &readings);

// The rule over the current figures.
std::int64_t allocatableBytes();
// Whether `bytes` more can be allocated and still leave the margin free.
bool mayAllocate(std::int64_t bytes);

// The process's address-space limit (ulimit -v) in bytes, or -1 when there is none.
std::int64_t addressSpaceLimitBytes();

// The process's cgroup v2 directory (relative to the cgroup mount) named by the text of
// /proc/self/cgroup: the path of its "0::" line, or empty when it has none.
QByteArray cgroupV2Path(const QByteArray &procSelfCgroup);

// Test seam: while a readings probe is set, the rule reads its figures instead of the
// system's.
void setMemoryReadingsProbe(std::function<MemoryReadings()> probe);

} // namespace ListView
