#pragma once

#include <QtGlobal>
#include <cstdint>

// Decides how far a search's list may grow, so that it never takes the memory the rest
// of the machine needs: every step asks the program's memory rule
// (Runtime::listUnitsAllocatable, which keeps a margin free and a share for the result
// box's line index).
//
// Growth happens in steps that at least double the capacity, so the rule is asked
// O(log size) times per run. A step that the rule does not allow whole is cut down to
// what it allows; when not even the next line fits, the list may not grow and the search
// stops with the list it has. Sizes count units of `unitBytes` bytes: 1 for a Latin-1
// list, 2 for UTF-16.
namespace ListGrowth {

// The capacity to grow to from `capacity` so that `needed` units fit, or -1 when the
// rule does not allow even `needed`.
qsizetype grownCapacity(qsizetype capacity, qsizetype needed, int unitBytes);

// Whether reserving `units` up front leaves at least half of what may be allocated free:
// an estimate must not crowd out the rest of the run.
bool mayReserve(qsizetype capacity, qsizetype units, int unitBytes);

} // namespace ListGrowth
