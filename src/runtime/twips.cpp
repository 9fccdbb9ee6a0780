#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Runtime {

namespace {
constexpr double twipsPerInch = 1440.0;
constexpr double fallbackDpi = 96.0;

double logicalDpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fallbackDpi;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : fallbackDpi;
}
} // namespace

double twipsPerPixelX() { return twipsPerInch / logicalDpi(true); }
double twipsPerPixelY() { return twipsPerInch / logicalDpi(false); }

int pixelsFromTwipsX(double twips) { return static_cast<int>(std::nearbyint(twips / twipsPerPixelX())); }
int pixelsFromTwipsY(double twips) { return static_cast<int>(std::nearbyint(twips / twipsPerPixelY())); }

double twipsFromPixelsX(int pixels) { return pixels * twipsPerPixelX(); }
double twipsFromPixelsY(int pixels) { return pixels * twipsPerPixelY(); }

} // namespace Runtime
