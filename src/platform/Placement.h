#pragma once

#include <QRect>
#include <QString>

namespace plotvane {

class SettingsStore;

// The main window's restored position and size, kept in the settings store in units of 1/1440 inch.
namespace placement {

inline constexpr int twipsPerPixel = 15;
inline constexpr int defaultLeft = 1000;
inline constexpr int defaultTop = 1000;
inline constexpr int defaultWidth = 6500;
inline constexpr int defaultHeight = 6500;

int twipsToPixels(double twips);
int pixelsToTwips(int pixels);

// Reads "MainLeft", "MainTop", "MainWidth" and "MainHeight" (in that order); a missing key, or a value that is
// not a number, gives that key's default. The result is in pixels.
QRect read(const SettingsStore& settings);

// `wanted` moved, and where it is larger shrunk, so that it lies within `area`.
QRect fitInto(const QRect& wanted, const QRect& area);

// Writes the four keys, in the same order, as the decimal text of the pixel rectangle in 1/1440 inch.
void write(SettingsStore& settings, const QRect& pixels);

} // namespace placement
} // namespace plotvane
