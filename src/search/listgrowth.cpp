#include "listgrowth.h"

#include "memory.h"

#include <algorithm>

namespace {
constexpr std::int64_t smallestMargin = std::int64_t(256) << 20;

std::int64_t memoryToShare()
{
    const std::int64_t total = Runtime::totalMemoryBytes();
    const std::int64_t limit = Runtime::addressSpaceLimitBytes();
    return limit >= 0 && (total < 0 || limit < total) ? limit : total;
}
} // namespace

ListGrowth::ListGrowth() : m_margin(std::max(smallestMargin, memoryToShare() / 16)) {}

std::int64_t ListGrowth::bytesAllowed() const
{
    const std::int64_t available = Runtime::availableMemoryBytes();
    return available < 0 ? INT64_MAX : available - m_margin;
}

qsizetype ListGrowth::grownCapacity(qsizetype capacity, qsizetype needed, int unitBytes) const
{
    if (needed <= capacity)
        return capacity;
    const std::int64_t allowedUnits = bytesAllowed() / unitBytes;
    if (needed - capacity > allowedUnits)
        return -1;
    const qsizetype doubled = std::max<qsizetype>(needed, 2 * capacity);
    return qsizetype(std::min<std::int64_t>(doubled, capacity + allowedUnits));
}

bool ListGrowth::mayReserve(qsizetype capacity, qsizetype units, int unitBytes) const
{
    return units > capacity && (units - capacity) * unitBytes <= bytesAllowed() / 2;
}
