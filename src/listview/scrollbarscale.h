#pragma once

#include <QtGlobal>
#include <climits>

// How a view's first visible line, a qsizetype, is shown on a QScrollBar, which holds an
// int. `lastLine` is the greatest first line the view allows (0 or more). While it is at
// most `units` the bar counts lines one to one; beyond, the bar runs from 0 to `units`
// and line l stands at floor(l * units / lastLine). Pure and O(1); exact (products of up to 128 bits,
// productQuotient).
namespace ListView::ScrollBarScale {

// The bar's greatest range. Qt places the thumb by integer arithmetic, which puts it
// exactly at both ends of its track, only while the bar's range is at most INT_MAX / 4096;
// past that it divides in floating point and truncates, and the thumb of a bar at its
// maximum can stop a pixel short of the track's end. Within this range the thumb touches
// the end for every track shorter than 4096 pixels.
constexpr int units = INT_MAX / 4096;

// The bar's maximum: lastLine, or `units` when lastLine is more.
int maximum(qsizetype lastLine);
// The bar value that shows `line` (clamped to [0, lastLine]).
int valueOfLine(qsizetype line, qsizetype lastLine);
// The first line a bar value stands for (clamped to [0, maximum]): the least line that
// the bar shows at that value, so valueOfLine(lineOfValue(v)) == v for every v.
qsizetype lineOfValue(int value, qsizetype lastLine);
// The bar's page step for a page of `lines` lines: the lines, or their share of the
// scaled bar (at least 1).
int pageStep(int lines, qsizetype lastLine);

} // namespace ListView::ScrollBarScale
