#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace plotvane {

// Every picture the program shows is painted here at run time; none is loaded from a file.

// The seventeen toolbar images, 16 x 16 pixels, by key: "New", "Open", "Save", "Print", "Cut", "Copy", "Paste",
// "Bold", "Italic", "Underline", "Align Left", "Center", "Align Right", "Double Underline", "Help", "Undo",
// "Word Underline". An unknown key gives a null pixmap.
QPixmap toolbarImage(const QString& key);
QStringList toolbarImageKeys(); // the seventeen keys in that order

// The program's logo picture, 112 x 27 pixels: the name "Plotvane" with a small weather-vane mark, green
// (RGB 0,255,0) on black, to sit on the black splash window and About box.
QPixmap logoPicture();

// The icon every window wears: the logo's vane on a black tile, in the sizes desktops ask for.
QIcon programIcon();

} // namespace plotvane
