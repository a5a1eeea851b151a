#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cmath>

namespace plotvane::test {

// Relative luminance and contrast ratio as the accessibility guidelines define them: 1 (no contrast) to 21
// (black on white); body text wants at least 4.5.
inline double luminance(const QColor& colour) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours the user sees where `widget` lies in its window, taken from a screenshot of the window: the colour
// that covers most of the widget's area (its background) and the colour that stands out most from it (its text).
struct SeenColours {
    QColor background;
    QColor text;
};

inline SeenColours seenColours(const QWidget* widget) {
    QWidget* window = widget->window();
    const QImage shot = window->grab().toImage();
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersected(shot.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    }
    SeenColours seen;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            seen.background = QColor::fromRgb(it.key());
        }
    }
    seen.text = seen.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor colour = QColor::fromRgb(it.key());
        if (contrast(colour, seen.background) > contrast(seen.text, seen.background))
            seen.text = colour;
    }
    return seen;
}

} // namespace plotvane::test
