#include "export/OdtWriter.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <deque>
#include <memory>

namespace plotvane {

namespace {

const QString textNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString styleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString foNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

// A font family as the font-family attribute takes it: a name in quotes, since names hold spaces and commas.
QString quotedFamily(const QString& family) {
    const QChar quote = family.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
    QString name = family;
    name.remove(QLatin1Char('"'));
    return quote + name + quote;
}

// An attribute of a run's text properties.
struct Property {
    QString ns;
    QString name;
    QString value;
};

// The text properties of a run in each script: Western (fo:), Asian and complex (style:...-asian, -complex).
std::vector<Property> runProperties(const QTextCharFormat& format, const QFont& documentFont) {
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.value(0, documentFont.family());
    const double points =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : documentFont.pointSizeF();
    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : documentFont.weight();
    const bool italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : documentFont.italic();
    const QString weightName = weight == QFont::Bold     ? QStringLiteral("bold")
                               : weight == QFont::Normal ? QStringLiteral("normal")
                                                         : QString::number(std::clamp((weight + 50) / 100, 1, 9) * 100);
    const QString style = italic ? QStringLiteral("italic") : QStringLiteral("normal");
    std::vector<Property> properties;
    auto add = [&](const QString& name, const QString& value) {
        if (value.isEmpty())
            return;
        properties.push_back({foNs, QStringLiteral("font-") + name, value});
        properties.push_back({styleNs, QStringLiteral("font-") + name + QStringLiteral("-asian"), value});
        properties.push_back({styleNs, QStringLiteral("font-") + name + QStringLiteral("-complex"), value});
    };
    add(QStringLiteral("family"), family.isEmpty() ? QString() : quotedFamily(family));
    add(QStringLiteral("size"), points > 0 ? QString::number(points) + QStringLiteral("pt") : QString());
    add(QStringLiteral("weight"), weightName);
    add(QStringLiteral("style"), style);
    return properties;
}

bool isXmlCharacter(const QString& text, qsizetype at) {
    const char16_t u = text[at].unicode();
    if (u < 0x20)
        return u == '\t';
    if (u == 0xfffe || u == 0xffff)
        return false;
    if (QChar::isHighSurrogate(u))
        return at + 1 < text.size() && text[at + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(u))
        return at > 0 && text[at - 1].isHighSurrogate();
    return true;
}

// A run's text as OpenDocument keeps it: a space stands for itself only alone between two other characters (readers
// fold or drop every other), the rest are <text:s/>; tabs and line breaks are elements of their own.
void writeRunText(QXmlStreamWriter& out, const QString& text) {
    auto plain = [&](qsizetype at) {
        return at >= 0 && at < text.size() && text[at] != QLatin1Char(' ') && text[at] != QLatin1Char('\t') &&
               text[at] != QChar::LineSeparator;
    };
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            out.writeCharacters(pending);
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) {
            qsizetype end = i;
            while (end < text.size() && text[end] == QLatin1Char(' '))
                ++end;
            if (end - i == 1 && plain(i - 1) && plain(end)) {
                pending += c;
            } else {
                flush();
                out.writeEmptyElement(textNs, QStringLiteral("s"));
                if (end - i > 1)
                    out.writeAttribute(textNs, QStringLiteral("c"), QString::number(end - i));
            }
            i = end - 1;
        } else if (c == QLatin1Char('\t')) {
            flush();
            out.writeEmptyElement(textNs, QStringLiteral("tab"));
        } else if (c == QChar::LineSeparator) {
            flush();
            out.writeEmptyElement(textNs, QStringLiteral("line-break"));
        } else if (isXmlCharacter(text, i)) {
            pending += c;
        }
    }
    flush();
}

// Qt's content.xml written again: the text properties of each run's style ("c" and the index of its format) from the
// format, and the text of each run's span from the document. Spans come in the order of the runs, one for each run of
// a paragraph that is not empty; a span that does not match its run is left as Qt wrote it.
QByteArray rewriteContent(const QByteArray& content, const QTextDocument& document) {
    const QList<QTextFormat> formats = document.allFormats();
    std::deque<QTextFragment> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.length() <= 1)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back(it.fragment());
    }
    QXmlStreamReader in(content);
    QByteArray rewritten;
    QXmlStreamWriter out(&rewritten);
    int styleFormat = -1; // the format of the style being copied, or -1
    int copiedSpans = 0;  // depth of spans copied as they are
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::Characters && in.isWhitespace() && copiedSpans == 0)
            continue; // Qt's indentation, which readers would take for spaces inside a paragraph
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = in.attributes();
            if (in.namespaceUri() == styleNs && in.name() == QLatin1String("style")) {
                const QStringView name = attributes.value(styleNs, QStringLiteral("name"));
                bool ok = false;
                const int index = name.startsWith(QLatin1Char('c')) ? name.mid(1).toInt(&ok) : -1;
                styleFormat = ok && index >= 0 && index < formats.size() && formats[index].isCharFormat() ? index : -1;
            } else if (styleFormat >= 0 && in.namespaceUri() == styleNs &&
                       in.name() == QLatin1String("text-properties")) {
                const std::vector<Property> properties =
                    runProperties(formats[styleFormat].toCharFormat(), document.defaultFont());
                out.writeStartElement(styleNs, QStringLiteral("text-properties"));
                for (const QXmlStreamAttribute& a : attributes) {
                    bool replaced = false;
                    for (const Property& p : properties)
                        replaced = replaced || (a.namespaceUri() == p.ns && a.name() == p.name);
                    if (!replaced)
                        out.writeAttribute(a);
                }
                for (const Property& p : properties)
                    out.writeAttribute(p.ns, p.name, p.value);
                continue;
            } else if (in.namespaceUri() == textNs && in.name() == QLatin1String("span") && copiedSpans == 0 &&
                       !runs.empty()) {
                const QTextFragment run = runs.front();
                runs.pop_front();
                const QStringView style = attributes.value(textNs, QStringLiteral("style-name"));
                if (style == QStringLiteral("c%1").arg(run.charFormatIndex())) {
                    out.writeStartElement(textNs, QStringLiteral("span"));
                    out.writeAttributes(attributes);
                    writeRunText(out, run.text());
                    out.writeEndElement();
                    in.skipCurrentElement();
                    continue;
                }
                ++copiedSpans;
            } else if (copiedSpans > 0 && in.namespaceUri() == textNs && in.name() == QLatin1String("span")) {
                ++copiedSpans;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (in.namespaceUri() == styleNs && in.name() == QLatin1String("style"))
                styleFormat = -1;
            else if (copiedSpans > 0 && in.namespaceUri() == textNs && in.name() == QLatin1String("span"))
                --copiedSpans;
        }
        if (token == QXmlStreamReader::StartElement) {
            // The prefixes declared before the element, so that it takes its own.
            for (const QXmlStreamNamespaceDeclaration& declaration : in.namespaceDeclarations())
                out.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
            out.writeStartElement(in.namespaceUri().toString(), in.name().toString());
            out.writeAttributes(in.attributes());
            continue;
        }
        out.writeCurrentToken(in);
    }
    if (in.hasError())
        return {};
    return rewritten;
}

struct ZipDeleter {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The package `odt` with its content.xml put through `rewrite`; empty when the package could not be read or written.
template <typename Rewrite> QByteArray replaceContent(const QByteArray& odt, Rewrite rewrite) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, ZipDeleter> source(zip_source_buffer_create(odt.constData(), odt.size(), 0, &error));
    zip_error_fini(&error);
    if (!source)
        return {};
    zip_source_keep(source.get()); // the archive below gives it back when it is closed
    zip_t* archive = zip_open_from_source(source.get(), 0, nullptr);
    if (!archive)
        return {};
    QByteArray content;
    zip_stat_t stat;
    const zip_int64_t index = zip_name_locate(archive, "content.xml", 0);
    zip_file_t* file = index < 0 || zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0
                           ? nullptr
                           : zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (file) {
        content.resize(qsizetype(stat.size));
        if (zip_fread(file, content.data(), stat.size) != zip_int64_t(stat.size))
            content.clear();
        zip_fclose(file);
    }
    const QByteArray rewritten = content.isEmpty() ? QByteArray() : rewrite(content);
    zip_source_t* replacement =
        rewritten.isEmpty() ? nullptr : zip_source_buffer(archive, rewritten.constData(), rewritten.size(), 0);
    if (!replacement || zip_file_replace(archive, zip_uint64_t(index), replacement, 0) != 0) {
        if (replacement)
            zip_source_free(replacement);
        zip_discard(archive);
        return {};
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    // The archive was written back into the source.
    QByteArray bytes;
    if (zip_source_open(source.get()) != 0)
        return {};
    char chunk[65536];
    zip_int64_t got;
    while ((got = zip_source_read(source.get(), chunk, sizeof chunk)) > 0)
        bytes.append(chunk, qsizetype(got));
    zip_source_close(source.get());
    return got < 0 ? QByteArray() : bytes;
}

} // namespace

QByteArray odtOf(const QTextDocument& document, QString& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document)) {
        error = QStringLiteral("the OpenDocument file could not be made");
        return {};
    }
    buffer.close();
    QByteArray odt =
        replaceContent(bytes, [&](const QByteArray& content) { return rewriteContent(content, document); });
    if (odt.isEmpty())
        error = QStringLiteral("the OpenDocument file could not be made");
    return odt;
}

} // namespace plotvane
