#pragma once

#include <QtGlobal>

// How a view's first visible line, a qsizetype, is shown on a QScrollBar, which holds an
// int. `lastLine` is the greatest first line the view allows (0 or more). While it fits
// in an int the bar counts lines one to one; beyond, the bar runs from 0 to INT_MAX and
// line l stands at floor(l * INT_MAX / lastLine). Pure and O(1); exact (128-bit products).
namespace ListView::ScrollBarScale {

// The bar's maximum: lastLine, or INT_MAX when lastLine does not fit.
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
