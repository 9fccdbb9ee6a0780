#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// Colours are 32-bit values: 0x00BBGGRR for a fixed colour, or 0x80000000 plus the
// index of a system colour (0x8000000F is the system's button face).
//
// The window's fixed colours (light green, the pink bar) are light whatever the desktop's
// colour scheme; text drawn on them is kept legible by the contrast rule below.
namespace Runtime {

using OleColor = std::uint32_t;

inline constexpr OleColor ButtonFace = 0x8000000F;
inline constexpr OleColor LightGreen = 0x0080FF80;
inline constexpr OleColor LightPink = 0x00C0C0FF;

// The colour a value names on this desktop; system colours come from the application palette.
QColor toQColor(OleColor colour);

// Contrast between two colours as WCAG 2 measures it: (L1 + 0.05) / (L2 + 0.05) of
// their relative luminances, lighter over darker; 1 for equal luminance, 21 for black
// on white. Alpha is ignored.
double contrastRatio(const QColor &a, const QColor &b);

// The least contrast text must keep over its background.
inline constexpr double minimumTextContrast = 4.5;

// The colour to draw text in over `background`: `preferred` (the colour scheme's) while
// it keeps minimumTextContrast, otherwise black or white, whichever contrasts more.
QColor legibleTextColour(const QColor &background, const QColor &preferred);

// Sets the text colour `role` of `palette`, in the active and inactive groups, to the
// colour scheme's own (`scheme`) made legible over `background`. Disabled text keeps
// the colour it has: it is meant to read as faint. In a light scheme nothing changes.
void setLegibleText(QPalette &palette, QPalette::ColorRole role, const QColor &background, const QPalette &scheme);

} // namespace Runtime
