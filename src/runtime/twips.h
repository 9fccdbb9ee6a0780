#pragma once

// Places and sizes in this program are given in twips (1/1440 inch), the unit the
// window layout is written in. These convert between twips and the screen's pixels.
namespace Runtime {

// 1440 divided by the primary screen's logical DPI: 15 at 96 DPI.
double twipsPerPixelX();
double twipsPerPixelY();

// Nearest whole pixel for a length in twips (ties to even, as every rounding here).
int pixelsFromTwipsX(double twips);
int pixelsFromTwipsY(double twips);

double twipsFromPixelsX(int pixels);
double twipsFromPixelsY(int pixels);

} // namespace Runtime
