#pragma once

#include "count.h"

#include <cstdint>
#include <string>

// The texts a search writes. They are formatted whenever the status line, the title or
// the tooltip is read, so each formats its digits itself into one buffer instead of
// concatenating temporaries.
namespace ProgressText {

// The whole percent the progress line shows for a share done (0 to 100): the nearest
// whole number, a half to the even one (12.5 -> 12, 13.5 -> 14). O(1).
std::int64_t wholePercent(double percentage);
// "17% done (1 of 6)"
std::u16string progressLine(std::int64_t percent, std::uint64_t found, const Count &total);
// "Done! (6 combinations found)"
std::u16string doneLine(const Count &total);
// "Aborted! (3 of 6 combos found)"
std::u16string abortedLine(std::uint64_t found, const Count &total);
// "2 combos found"
std::u16string combosFoundTip(std::uint64_t found);

} // namespace ProgressText
