#include "scrollbarscale.h"

#include <algorithm>
#include <climits>

namespace ListView::ScrollBarScale {

int maximum(qsizetype lastLine) { return int(std::clamp<qsizetype>(lastLine, 0, INT_MAX)); }

int valueOfLine(qsizetype line, qsizetype lastLine)
{
    line = std::clamp<qsizetype>(line, 0, std::max<qsizetype>(lastLine, 0));
    if (lastLine <= INT_MAX)
        return int(line);
    return int(__int128(line) * INT_MAX / lastLine);
}

qsizetype lineOfValue(int value, qsizetype lastLine)
{
    value = std::clamp(value, 0, maximum(lastLine));
    if (lastLine <= INT_MAX)
        return value;
    // The least line l with l * INT_MAX >= value * lastLine: a ceiling division.
    return qsizetype((__int128(value) * lastLine + INT_MAX - 1) / INT_MAX);
}

int pageStep(int lines, qsizetype lastLine)
{
    if (lastLine <= INT_MAX)
        return lines;
    return std::max(1, int(__int128(lines) * INT_MAX / lastLine));
}

} // namespace ListView::ScrollBarScale
