/*
 * Turns 32-bit colour values into Qt colours and picks text colours by luminance contrast.
 * toQColor decodes either a palette role or packed bytes. relativeLuminance linearises each sRGB
 * channel. legibleTextColour falls back to black or white when the scheme's colour contrasts too
 * little with the background.
 */
#include "colour.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace Runtime {

namespace {
constexpr OleColor systemColourBit = 0x80000000;
constexpr OleColor buttonFaceIndex = 15;

QPalette::ColorRole roleForSystemColour(OleColor index)
{
    // Only four system indices are mapped. Every other index, including an unknown one, reads the
    // palette's window colour.
    switch (index) {
    case buttonFaceIndex:
        return QPalette::Button;
    case 5:
        return QPalette::Base; // window background
    case 8:
        return QPalette::Text; // window text
    case 18:
        return QPalette::ButtonText;
    default:
        return QPalette::Window;
    }
}

// sRGB channel (0..1) to linear light.
double linear(double channel)
{
    // Linearises one sRGB channel: values at or below 0.04045 are scaled linearly, and larger ones
    // follow the 2.4 power curve.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}
} // namespace

QColor toQColor(OleColor colour)
{
    if (colour & systemColourBit)
        return QGuiApplication::palette().color(roleForSystemColour(colour & 0xFF));
    // The low byte is red. For example, LightGreen 0x0080FF80 gives red 0x80, green 0xFF and blue
    // 0x80.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the max and min makes the ratio symmetric, so the order of the arguments does not
    // matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleTextColour(const QColor &background, const QColor &preferred)
{
    if (contrastRatio(preferred, background) >= minimumTextContrast)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

void setLegibleText(QPalette &palette, QPalette::ColorRole role, const QColor &background, const QPalette &scheme)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, legibleTextColour(background, scheme.color(group, role)));
}

} // namespace Runtime
