#pragma once

#include <QString>

namespace plotvane {

// The family of the program's own text: the windows, and the text the PDFs draw of their own (page numbers, the game
// book's cover, contents and headings). Liberation Sans is installed with the program (fonts-liberation2), so the
// fixed layouts and the PDFs look the same whatever else a machine has.
inline QString programFontFamily() {
    return QStringLiteral("Liberation Sans");
}

} // namespace plotvane
