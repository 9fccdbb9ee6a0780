#pragma once

#include <cstdint>
#include <functional>

// How much more memory the program can take before the machine runs short.
namespace Runtime {

// Bytes the program may still allocate: the system's available memory (MemAvailable,
// which counts reclaimable caches), or less when an address-space limit leaves less.
// Reading it costs a small file read; callers ask when about to grow, not per item.
std::int64_t availableMemoryBytes();
// The machine's total memory in bytes.
std::int64_t totalMemoryBytes();
// The process's address-space limit (ulimit -v) in bytes, or -1 when there is none.
std::int64_t addressSpaceLimitBytes();

// Test seam: while set, availableMemoryBytes() returns what the probe says.
void setAvailableMemoryProbe(std::function<std::int64_t()> probe);

} // namespace Runtime
