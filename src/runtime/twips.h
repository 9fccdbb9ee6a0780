#pragma once

// Places and sizes in this program are given in twips (1/1440 inch), the unit the
// window layout is written in. These convert between twips and the screen's pixels.
//
// The desktop's font size counts as part of the resolution, as a "large fonts" setting
// once did: an application font larger than the default 9 points raises the logical
// resolution in the same proportion as its text grows, so a twip covers more pixels and
// the whole window grows with its text while every place and size stays the same in
// twips. A smaller font leaves the screen's own resolution. The font is read at each
// conversion (its growth is measured once per font), so a window is laid out for the
// font it is created with.
namespace Runtime {

// The point size of text at the screen's own resolution.
inline constexpr double defaultFontPoints = 9.0;

// How much the application font's text outgrows the same font at defaultFontPoints:
// the larger of the point sizes' ratio and the measured growth of a sample line's width
// and of the line height; at least 1.
double fontScale();

// 1440 divided by the primary screen's logical DPI and by fontScale(): 15 at 96 DPI
// and 9 points, about 12 at 96 DPI and 11 points.
double twipsPerPixelX();
double twipsPerPixelY();

// Nearest whole pixel for a length in twips (ties to even, as every rounding here).
int pixelsFromTwipsX(double twips);
int pixelsFromTwipsY(double twips);

double twipsFromPixelsX(int pixels);
double twipsFromPixelsY(int pixels);

} // namespace Runtime
