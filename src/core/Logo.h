#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

class QPainter;

namespace plotvane {

// The program's mark: a weather vane, drawn from whole-pixel bars and two filled shapes on a grid 24 pixels wide
// and 27 high. The splash window's logo, the windows' icon and the icon installed for the desktop all come from it.

// Paints the vane in `colour` with its grid's top left corner at the painter's origin.
void paintVane(QPainter& painter, const QColor& colour);

// The program's icon, `size` pixels square: the green vane on a black tile with rounded corners.
QImage programIconImage(int size);

// The same icon as scalable vector text (SVG), drawn from the same bars and shapes.
QByteArray programIconSvg();

} // namespace plotvane
