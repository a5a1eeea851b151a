#include "core/Logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>

#include <array>

namespace plotvane {

namespace {

// The bars of the vane, each a rectangle of whole pixels: x, y, width, height.
constexpr std::array<std::array<int, 4>, 11> kBars{{
    {11, 6, 1, 20}, // the post
    {8, 26, 7, 1},  // its foot
    {9, 25, 5, 1},
    {4, 17, 15, 1}, // the compass arms
    {3, 16, 2, 3},  // and their knobs
    {18, 16, 2, 3},
    {4, 8, 15, 1}, // the pointer's shaft
    {6, 9, 12, 1},
    {10, 7, 3, 3}, // the swivel
    {10, 4, 3, 2}, // the ball on top of the post
    {11, 3, 1, 4},
}};

// The pointer's head and its feathered tail.
const std::array<QPolygon, 2>& shapes() {
    static const std::array<QPolygon, 2> polygons{
        QPolygon({QPoint(17, 3), QPoint(23, 8), QPoint(17, 13)}),
        QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(8, 8), QPoint(5, 13), QPoint(1, 13), QPoint(4, 8)}),
    };
    return polygons;
}

// The icon's tile is a 32-unit square; the vane sits in it with this offset, centred across and nearly so down.
constexpr int kTile = 32;
constexpr int kVaneLeft = 4;
constexpr int kVaneTop = 2;
constexpr int kCorner = 5;

const QColor kGreen(0, 255, 0);

} // namespace

void paintVane(QPainter& painter, const QColor& colour) {
    for (const auto& bar : kBars)
        painter.fillRect(bar[0], bar[1], bar[2], bar[3], colour);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const QPolygon& shape : shapes())
        painter.drawPolygon(shape);
    painter.restore();
}

QImage programIconImage(int size) {
    // Drawn at a whole multiple of the tile, where every bar falls on whole pixels, then scaled to the size asked.
    const int scale = std::max(1, (size + kTile - 1) / kTile);
    QImage image(kTile * scale, kTile * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, kTile, kTile), kCorner, kCorner);
    painter.fillPath(tile, Qt::black);
    painter.translate(kVaneLeft, kVaneTop);
    paintVane(painter, kGreen);
    painter.end();
    if (image.width() == size)
        return image;
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray programIconSvg() {
    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(kTile) + "\" height=\"" +
           QByteArray::number(kTile) + "\" viewBox=\"0 0 " + QByteArray::number(kTile) + ' ' +
           QByteArray::number(kTile) + "\">\n";
    svg += "  <rect width=\"" + QByteArray::number(kTile) + "\" height=\"" + QByteArray::number(kTile) + "\" rx=\"" +
           QByteArray::number(kCorner) + "\" fill=\"#000000\"/>\n";
    svg += "  <g fill=\"" + kGreen.name().toLatin1() + "\" transform=\"translate(" + QByteArray::number(kVaneLeft) +
           ' ' + QByteArray::number(kVaneTop) + ")\">\n";
    for (const auto& bar : kBars) {
        svg += "    <rect x=\"" + QByteArray::number(bar[0]) + "\" y=\"" + QByteArray::number(bar[1]) + "\" width=\"" +
               QByteArray::number(bar[2]) + "\" height=\"" + QByteArray::number(bar[3]) + "\"/>\n";
    }
    for (const QPolygon& shape : shapes()) {
        QByteArray points;
        for (const QPoint& point : shape)
            points +=
                (points.isEmpty() ? "" : " ") + QByteArray::number(point.x()) + ',' + QByteArray::number(point.y());
        svg += "    <polygon points=\"" + points + "\"/>\n";
    }
    svg += "  </g>\n</svg>\n";
    return svg;
}

} // namespace plotvane
