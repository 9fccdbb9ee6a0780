#include "listgrowth.h"

#include "memory.h"

#include <algorithm>

namespace {
constexpr std::int64_t smallestMargin = std::int64_t(256) << 20;
constexpr std::int64_t bytesPerUnit = 2;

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

bool ListGrowth::makeRoom(QString &list, qsizetype units)
{
    const qsizetype needed = list.size() + units;
    if (needed <= list.capacity())
        return true;
    const std::int64_t allowedUnits = bytesAllowed() / bytesPerUnit;
    if (needed - list.capacity() > allowedUnits)
        return false;
    const qsizetype doubled = std::max<qsizetype>(needed, 2 * list.capacity());
    list.reserve(qsizetype(std::min<std::int64_t>(doubled, list.capacity() + allowedUnits)));
    return true;
}

void ListGrowth::reserveUpTo(QString &list, qsizetype units)
{
    // Only what leaves at least half of the allowance free: an estimate must not
    // crowd out the rest of the run.
    if (units > list.capacity() && (units - list.capacity()) * bytesPerUnit <= bytesAllowed() / 2)
        list.reserve(units);
}
