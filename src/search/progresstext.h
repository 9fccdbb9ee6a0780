#pragma once

#include "count.h"

#include <QString>
#include <cstdint>

// The texts a search writes. They are formatted whenever the status line, the title or
// the tooltip is read, so each formats its digits itself into one allocation (about
// 40 ns) instead of concatenating temporaries.
namespace ProgressText {

// "17% done (1 of 6)"
QString progressLine(std::int64_t percent, std::uint64_t found, const Count &total);
// "Done! (6 combinations found)"
QString doneLine(const Count &total);
// "Aborted! (3 of 6 combos found)"
QString abortedLine(std::uint64_t found, const Count &total);
// "2 combos found"
QString combosFoundTip(std::uint64_t found);

} // namespace ProgressText
