/*
 * Converts the main window's rectangle between pixels and the twips kept in the "Settings"
 * section, at a fixed 15 twips per pixel. read and write are inverses only up to rounding: read
 * rounds to the nearest pixel, while write multiplies exactly. fitInto does not use the store.
 */
#include "platform/Placement.h"

#include "platform/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace plotvane::placement {

namespace {

const QString section = QStringLiteral("Settings");

double readNumber(const SettingsStore& settings, const QString& key, int fallback) {
    bool ok = false;
    // The fallback goes in as text, so a missing key parses to its default like any stored number.
    const double value = settings.value(section, key, QString::number(fallback)).trimmed().toDouble(&ok);
    // Anything beyond what a window coordinate can be is as unusable as text that is no number.
    return ok && std::isfinite(value) && std::abs(value) < 1e9 ? value : fallback;
}

} // namespace

int twipsToPixels(double twips) {
    // lround rounds halves away from zero: 1000 twips is 66.67 and gives 67 pixels; 6500 is 433.33
    // and gives 433.
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

int pixelsToTwips(int pixels) {
    // Exact, so the defaults read as 67 pixels are written back as 1005 twips, not 1000.
    return pixels * twipsPerPixel;
}

QRect read(const SettingsStore& settings) {
    const double left = readNumber(settings, QStringLiteral("MainLeft"), defaultLeft);
    const double top = readNumber(settings, QStringLiteral("MainTop"), defaultTop);
    const double width = readNumber(settings, QStringLiteral("MainWidth"), defaultWidth);
    const double height = readNumber(settings, QStringLiteral("MainHeight"), defaultHeight);
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QRect fitInto(const QRect& wanted, const QRect& area) {
    // Bounding the size first keeps each clamp's upper limit at or above its lower one, as
    // std::clamp requires. With area (0,0,1920,1080) and wanted (1800,50,400,300), x becomes 1520.
    const QSize size = wanted.size().boundedTo(area.size());
    return QRect(std::clamp(wanted.x(), area.left(), area.right() + 1 - size.width()),
                 std::clamp(wanted.y(), area.top(), area.bottom() + 1 - size.height()), size.width(), size.height());
}

void write(SettingsStore& settings, const QRect& pixels) {
    settings.setValue(section, QStringLiteral("MainLeft"), QString::number(pixelsToTwips(pixels.left())));
    settings.setValue(section, QStringLiteral("MainTop"), QString::number(pixelsToTwips(pixels.top())));
    settings.setValue(section, QStringLiteral("MainWidth"), QString::number(pixelsToTwips(pixels.width())));
    settings.setValue(section, QStringLiteral("MainHeight"), QString::number(pixelsToTwips(pixels.height())));
}

} // namespace plotvane::placement
