/*
 * Maps first visible lines to int scroll-bar values and back: one to one up to `units`,
 * proportionally beyond, with productQuotient keeping the products exact.
 */
#include "scrollbarscale.h"

#include "exactcount.h"

#include <algorithm>

namespace ListView::ScrollBarScale {

int maximum(qsizetype lastLine) { return int(std::clamp<qsizetype>(lastLine, 0, units)); }

int valueOfLine(qsizetype line, qsizetype lastLine)
{
    line = std::clamp<qsizetype>(line, 0, std::max<qsizetype>(lastLine, 0));
    if (lastLine <= units)
        return int(line);
    return int(productQuotient(std::uint64_t(line), units, std::uint64_t(lastLine)));
}

qsizetype lineOfValue(int value, qsizetype lastLine)
{
    value = std::clamp(value, 0, maximum(lastLine));
    if (lastLine <= units)
        return value;
    // The least line l with l * units >= value * lastLine: a ceiling division.
    return qsizetype(productQuotient(std::uint64_t(value), std::uint64_t(lastLine), units, Rounding::Up));
}

int pageStep(int lines, qsizetype lastLine)
{
    if (lastLine <= units)
        return lines;
    // On a long list a page of few lines still steps the bar by at least 1.
    return std::max(1, int(productQuotient(std::uint64_t(lines), units, std::uint64_t(lastLine))));
}

} // namespace ListView::ScrollBarScale
