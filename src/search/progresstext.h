#pragma once

#include "count.h"

#include <cstdint>
#include <string>

// The texts a search writes. They are formatted whenever the status line, the title or
// the tooltip is read, so each formats its digits itself into one buffer instead of
// concatenating temporaries.
namespace ProgressText {

// "17% done (1 of 6)"
std::u16string progressLine(std::int64_t percent, std::uint64_t found, const Count &total);
// "Done! (6 combinations found)"
std::u16string doneLine(const Count &total);
// "Aborted! (3 of 6 combos found)"
std::u16string abortedLine(std::uint64_t found, const Count &total);
// "2 combos found"
std::u16string combosFoundTip(std::uint64_t found);

} // namespace ProgressText
