#include "colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace Runtime {

namespace {
constexpr OleColor systemColourBit = 0x80000000;
constexpr OleColor buttonFaceIndex = 15;

QPalette::ColorRole roleForSystemColour(OleColor index)
{
    switch (index) {
    case buttonFaceIndex: return QPalette::Button;
    case 5: return QPalette::Base;          // window background
    case 8: return QPalette::Text;          // window text
    case 18: return QPalette::ButtonText;
    default: return QPalette::Window;
    }
}
} // namespace

QColor toQColor(OleColor colour)
{
    if (colour & systemColourBit)
        return QGuiApplication::palette().color(roleForSystemColour(colour & 0xFF));
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

} // namespace Runtime
