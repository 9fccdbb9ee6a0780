/*
 * Picks list capacities within Runtime's allocation limits: grownCapacity doubles toward `needed`,
 * cut to the units allowed; mayReserve bounds an up-front reservation by half of the allocatable
 * bytes.
 */
#include "listgrowth.h"

#include "memory.h"

#include <algorithm>

namespace ListGrowth {

qsizetype grownCapacity(qsizetype capacity, qsizetype needed, int unitBytes)
{
    if (needed <= capacity)
        return capacity;
    const std::int64_t allowedUnits = Runtime::listUnitsAllocatable(capacity, unitBytes);
    if (needed - capacity > allowedUnits)
        return -1;
    const qsizetype doubled = std::max<qsizetype>(needed, 2 * capacity);
    // Capacity 100, needed 150, 80 allowed: the doubled 200 is cut to 180.
    return qsizetype(std::min<std::int64_t>(doubled, capacity + allowedUnits));
}

bool mayReserve(qsizetype capacity, qsizetype units, int unitBytes)
{
    return units > capacity && (units - capacity) * unitBytes <= Runtime::allocatableBytes() / 2;
}

} // namespace ListGrowth
