#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <span>

class QTextDocument;

namespace plotvane {

// The formats a document can be exported to.
enum class ExportFormat { Pdf, Odt, Html, Markdown, Text };

struct ExportFormatInfo {
    ExportFormat format;
    QString description; // as the save dialog's filter shows it
    QString pattern;     // the patterns the filter applies
    QString suffix;      // given to a name typed without a known one
};

// In the order the save dialog offers them.
std::span<const ExportFormatInfo> exportFormats();
const ExportFormatInfo& exportFormatInfo(ExportFormat format);

// The format a file name's extension stands for ("notes.MD" is Markdown), if any.
std::optional<ExportFormat> formatOfName(const QString& path);

// The document's content in `format`: bold, italic, underline, alignment, lists and tables kept as far as the
// format holds them. Empty, with `error` saying why, when it could not be made. The document is not changed. A PDF
// draws each character no font has as a box; those characters go into `unfound`, when given.
QByteArray exportDocument(const QTextDocument& document, ExportFormat format, QString& error,
                          QList<char32_t>* unfound = nullptr);

} // namespace plotvane
