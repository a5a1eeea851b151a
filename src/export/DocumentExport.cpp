/*
 * Keeps one fixed table of the export formats, each with its dialog filter, file patterns and
 * default suffix, and answers lookups in it by format or by a file name's extension.
 * exportDocument turns a document into the bytes of the chosen format: PDF comes from PdfPages
 * drawing a clone, ODT and Markdown from their writers, HTML and plain text from the document
 * itself as UTF-8. The caller's document is never laid out or changed.
 */
#include "export/DocumentExport.h"

#include "export/MarkdownWriter.h"
#include "export/OdtWriter.h"
#include "export/PdfPages.h"

#include <QFileInfo>
#include <QTextDocument>

#include <array>
#include <memory>

namespace plotvane {

namespace {

const std::array<ExportFormatInfo, 5>& table() {
    static const std::array<ExportFormatInfo, 5> formats{{
        {ExportFormat::Pdf, QStringLiteral("PDF Documents (*.pdf)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")},
        {ExportFormat::Odt, QStringLiteral("OpenDocument Text (*.odt)"), QStringLiteral("*.odt"),
         QStringLiteral("odt")},
        {ExportFormat::Html, QStringLiteral("Web Pages (*.html *.htm)"), QStringLiteral("*.html *.htm"),
         QStringLiteral("html")},
        {ExportFormat::Markdown, QStringLiteral("Markdown (*.md)"), QStringLiteral("*.md *.markdown"),
         QStringLiteral("md")},
        {ExportFormat::Text, QStringLiteral("Plain Text (*.txt)"), QStringLiteral("*.txt"), QStringLiteral("txt")},
    }};
    return formats;
}

QByteArray pdf(const QTextDocument& document, QString& error, QList<char32_t>* unfound) {
    PdfPages pages(document.metaInformation(QTextDocument::DocumentTitle));
    // Laid out on a copy: the window's own document stays laid out for the screen.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    pages.drawDocument(*copy, 1);
    QByteArray bytes = pages.finish();
    error = pages.error();
    if (unfound)
        *unfound = pages.unfound();
    return bytes;
}

} // namespace

std::span<const ExportFormatInfo> exportFormats() {
    return table();
}

const ExportFormatInfo& exportFormatInfo(ExportFormat format) {
    for (const ExportFormatInfo& info : table())
        if (info.format == format)
            return info;
    // A value missing from the table answers with the first entry, PDF.
    return table().front();
}

std::optional<ExportFormat> formatOfName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // A name without an extension, or one ending in a dot, names no format.
    if (suffix.isEmpty())
        return std::nullopt;
    for (const ExportFormatInfo& info : table()) {
        // Each pattern is "*." and an extension, so mid(2) leaves the extension: "notes.MD" gives
        // "MD", which equals "md" of "*.md" when case is ignored.
        for (const QString& pattern : info.pattern.split(QLatin1Char(' ')))
            if (pattern.mid(2).compare(suffix, Qt::CaseInsensitive) == 0)
                return info.format;
    }
    return std::nullopt;
}

QByteArray exportDocument(const QTextDocument& document, ExportFormat format, QString& error,
                          QList<char32_t>* unfound) {
    // Cleared first, so a message left from an earlier call is not taken as this export's failure.
    error.clear();
    switch (format) {
    case ExportFormat::Pdf:
        return pdf(document, error, unfound);
    case ExportFormat::Odt:
        return odtOf(document, error);
    case ExportFormat::Html:
        return document.toHtml().toUtf8();
    case ExportFormat::Markdown:
        return markdownOf(document).toUtf8();
    case ExportFormat::Text:
        return document.toPlainText().toUtf8();
    }
    return {};
}

} // namespace plotvane
