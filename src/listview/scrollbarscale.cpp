#include "scrollbarscale.h"

#include <algorithm>

namespace ListView::ScrollBarScale {

int maximum(qsizetype lastLine) { return int(std::clamp<qsizetype>(lastLine, 0, units)); }

int valueOfLine(qsizetype line, qsizetype lastLine)
{
    line = std::clamp<qsizetype>(line, 0, std::max<qsizetype>(lastLine, 0));
    if (lastLine <= units)
        return int(line);
    return int(__int128(line) * units / lastLine);
}

qsizetype lineOfValue(int value, qsizetype lastLine)
{
    value = std::clamp(value, 0, maximum(lastLine));
    if (lastLine <= units)
        return value;
    // The least line l with l * units >= value * lastLine: a ceiling division.
    return qsizetype((__int128(value) * lastLine + units - 1) / units);
}

int pageStep(int lines, qsizetype lastLine)
{
    if (lastLine <= units)
        return lines;
    return std::max(1, int(__int128(lines) * units / lastLine));
}

} // namespace ListView::ScrollBarScale
