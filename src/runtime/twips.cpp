#include "twips.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace Runtime {

namespace {
constexpr double twipsPerInch = 1440.0;
constexpr double pointsPerInch = 72.0;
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

double fontScale()
{
    // Without a GUI application there is no desktop font.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0;
    // The last font measured, by what decides its size (a QFont kept past the
    // application's end would release its font engines after Qt's font database has
    // gone). Read on every conversion, so it must stay cheap: no QFont::key(), which
    // formats the whole description.
    struct FontSize {
        QString family;
        double points;
        int pixels;
        int weight;
        int stretch;
        bool operator==(const FontSize &) const = default;
    };
    static FontSize measuredFont;
    static double measuredScale = 0;
    const QFont font = QGuiApplication::font();
    const FontSize size{font.family(), font.pointSizeF(), font.pixelSize(), int(font.weight()), font.stretch()};
    if (measuredScale > 0 && size == measuredFont)
        return measuredScale;
    double points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * pointsPerInch / logicalDpi(false);
    // Fonts are drawn at whole pixel sizes, so text can grow a little faster than its
    // point size (11 points: 15 pixels where 9 points are 12); the measured growth of a
    // sample line counts as well, so that no text outgrows its control.
    QFont reference = font;
    reference.setPointSizeF(defaultFontPoints);
    const QFontMetricsF grown(font);
    const QFontMetricsF base(reference);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");
    measuredScale = std::max({1.0, points / defaultFontPoints, grown.height() / base.height(),
                              grown.horizontalAdvance(sample) / base.horizontalAdvance(sample)});
    measuredFont = size;
    return measuredScale;
}

double twipsPerPixelX() { return twipsPerInch / (logicalDpi(true) * fontScale()); }
double twipsPerPixelY() { return twipsPerInch / (logicalDpi(false) * fontScale()); }

int pixelsFromTwipsX(double twips) { return static_cast<int>(std::nearbyint(twips / twipsPerPixelX())); }
int pixelsFromTwipsY(double twips) { return static_cast<int>(std::nearbyint(twips / twipsPerPixelY())); }

double twipsFromPixelsX(int pixels) { return pixels * twipsPerPixelX(); }
double twipsFromPixelsY(int pixels) { return pixels * twipsPerPixelY(); }

} // namespace Runtime
