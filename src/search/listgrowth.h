#pragma once

#include <QtGlobal>
#include <cstdint>

// Decides how far a search's list may grow, so that it never takes the memory the rest
// of the machine needs.
//
// Growth happens in steps that at least double the capacity, so the availability check
// runs O(log size) times per run. A step that would leave less than the margin available
// is cut down to what fits; when not even the next line fits, the list may not grow and
// the search stops with the list it has.
//
// The margin is the larger of 256 MiB and 1/16 of the machine's memory (or of the
// process's address-space limit, when smaller): room for the window, the clipboard's
// copy of a finished list, and the rest of the desktop. Sizes count units of
// `unitBytes` bytes: 1 for a Latin-1 list, 2 for UTF-16.
class ListGrowth {
public:
    ListGrowth();

    // The capacity to grow to from `capacity` so that `needed` units fit, or -1 when the
    // margin does not allow even `needed`.
    qsizetype grownCapacity(qsizetype capacity, qsizetype needed, int unitBytes) const;

    // Whether reserving `units` up front leaves at least half of the allowance free: an
    // estimate must not crowd out the rest of the run.
    bool mayReserve(qsizetype capacity, qsizetype units, int unitBytes) const;

private:
    std::int64_t bytesAllowed() const;
    std::int64_t m_margin;
};
