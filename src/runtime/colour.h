#pragma once

#include <QColor>
#include <cstdint>

// Colours are 32-bit values: 0x00BBGGRR for a fixed colour, or 0x80000000 plus the
// index of a system colour (0x8000000F is the system's button face).
namespace Runtime {

using OleColor = std::uint32_t;

inline constexpr OleColor ButtonFace = 0x8000000F;
inline constexpr OleColor LightGreen = 0x0080FF80;
inline constexpr OleColor LightPink = 0x00C0C0FF;

// The colour a value names on this desktop; system colours come from the application palette.
QColor toQColor(OleColor colour);

} // namespace Runtime
