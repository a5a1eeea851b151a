#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace plotvane {

// The document as an OpenDocument text file: Qt's writer, with each run's text properties and text put right in the
// package's content.xml, since that writer leaves them wrong. Every run names its font (the document's own where the
// run has none), size, weight and slant for Western, Asian and complex (right-to-left, Indic) script alike; its text
// keeps every space, and a line break within a paragraph is a line break alone. Empty, with `error` saying why, when
// the file could not be made.
QByteArray odtOf(const QTextDocument& document, QString& error);

} // namespace plotvane
