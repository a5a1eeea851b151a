#pragma once

// What outside readers make of an exported document, beside what the document holds: its text character by
// character, each with the font, size, weight and slant it is shown in. Markdown is read by pandoc (as GitHub's or
// plain CommonMark), OpenDocument by LibreOffice, which writes what it opened as a flat OpenDocument file (.fodt)
// whose styles are followed here as LibreOffice applies them, for each character's script.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace plotvane::test {

struct ShownCharacter {
    QChar c;
    QString family; // empty where the reader is not asked (Markdown has no fonts)
    double points = 0;
    bool bold = false;
    bool italic = false;
};
using ShownText = std::vector<ShownCharacter>;

// A character whose formatting is not compared: a paragraph's end, a space.
inline ShownCharacter unformatted(QChar c) {
    ShownCharacter s;
    s.c = c;
    return s;
}

inline bool isBoldWeight(int weight) {
    return weight >= QFont::DemiBold;
}

// The document's own text and formatting; paragraphs end in '\n', pictures are left out.
inline ShownText documentText(const QTextDocument& document) {
    ShownText text;
    const QFont font = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text.push_back(unformatted(QLatin1Char('\n')));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString family = f.fontFamilies().toStringList().value(0, font.family());
            const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : font.pointSizeF();
            for (const QChar c : it.fragment().text())
                if (c != QChar::ObjectReplacementCharacter)
                    text.push_back({c, family, points, isBoldWeight(f.fontWeight()), f.fontItalic()});
        }
    }
    return text;
}

// `text` with each run of white space one space and none at either end: what Markdown keeps of white space.
inline ShownText foldedSpaces(const ShownText& text) {
    ShownText folded;
    for (const ShownCharacter& s : text) {
        if (s.c.isSpace()) {
            if (!folded.empty() && !folded.back().c.isSpace())
                folded.push_back(unformatted(QLatin1Char(' ')));
        } else {
            folded.push_back({s.c, {}, 0, s.bold, s.italic});
        }
    }
    if (!folded.empty() && folded.back().c.isSpace())
        folded.pop_back();
    return folded;
}

inline QString plain(const ShownText& text, size_t from = 0, size_t count = size_t(-1)) {
    QString out;
    for (size_t i = from; i < text.size() && i - from < count; ++i)
        out += text[i].c;
    return out;
}

inline QString describe(const ShownCharacter& s) {
    return QStringLiteral("'%1' %2 %3pt%4%5")
        .arg(s.c, s.family)
        .arg(s.points)
        .arg(s.bold ? QStringLiteral(" bold") : QString(), s.italic ? QStringLiteral(" italic") : QString());
}

// Where the reader's text differs from the document's, said for a person; empty when they agree in text, bold and
// slant, and also in font and size when `fonts`. White space is compared as it is in both.
inline QString firstDifference(const ShownText& expected, const ShownText& actual, bool fonts) {
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const ShownCharacter& e = expected[i];
        const ShownCharacter& a = actual[i];
        const QString context = QStringLiteral(" at %1 in \"%2\"").arg(i).arg(plain(expected, i > 30 ? i - 30 : 0, 60));
        if (e.c != a.c)
            return QStringLiteral("text: \"%1\" read as \"%2\"%3")
                .arg(plain(expected, i, 40), plain(actual, i, 40), context);
        if (e.c.isSpace())
            continue;
        if (e.bold != a.bold || e.italic != a.italic ||
            (fonts && (e.family != a.family || std::abs(e.points - a.points) > 0.01)))
            return QStringLiteral("%1 read as %2%3").arg(describe(e), describe(a), context);
    }
    if (expected.size() != actual.size())
        return QStringLiteral("text: %1 characters read as %2; the rest: \"%3\" / \"%4\"")
            .arg(expected.size())
            .arg(actual.size())
            .arg(plain(expected, n, 60), plain(actual, n, 60));
    return {};
}

// An outside program's output, or nothing (with a warning) when it fails.
inline std::optional<QByteArray> output(const QString& program, const QStringList& arguments, int seconds = 120) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Why the readers cannot be used here, or empty.
inline QString missingReaders() {
    QStringList missing;
    for (const char* program : {"pandoc", "soffice"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing << QString::fromLatin1(program);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("%1 not installed: scripts/test installs them (Debian's pandoc and "
                          "libreoffice-writer-nogui)")
        .arg(missing.join(QStringLiteral(" and ")));
}

// The Markdown file as pandoc reads it in `format` ("gfm", "commonmark"), through the HTML it makes; a table's
// header cells count as ordinary cells (a pipe table always has a header row).
inline std::optional<ShownText> pandocText(const QString& path, const QString& format) {
    const std::optional<QByteArray> html = output(
        QStringLiteral("pandoc"), {QStringLiteral("-f"), format, QStringLiteral("-t"), QStringLiteral("html"), path});
    if (!html)
        return std::nullopt;
    QString page = QString::fromUtf8(*html);
    page.replace(QStringLiteral("<th"), QStringLiteral("<td"))
        .replace(QStringLiteral("</th>"), QStringLiteral("</td>"));
    QTextDocument read;
    read.setHtml(page);
    return foldedSpaces(documentText(read));
}

// Converts the ODT files into flat ODT files in `folder` with one LibreOffice run, with a profile of its own.
inline bool convertWithLibreOffice(const QStringList& files, const QString& folder) {
    QTemporaryDir profile;
    QStringList arguments = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                             QStringLiteral("--headless"),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("fodt"),
                             QStringLiteral("--outdir"),
                             folder};
    arguments += files;
    return output(QStringLiteral("soffice"), arguments, 600).has_value();
}

// The script LibreOffice takes a character for: Western, Asian or complex; -1 for characters of no script of their
// own (spaces, digits, punctuation), which take that of the text around them.
inline int scriptKind(QChar c) {
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
        return 1;
    case QChar::Script_Arabic:
    case QChar::Script_Hebrew:
    case QChar::Script_Syriac:
    case QChar::Script_Thaana:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Tamil:
    case QChar::Script_Khmer:
        return 2;
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return -1;
    default:
        return 0;
    }
}

// The text of a flat ODT file written by LibreOffice, each character with the properties its styles give it.
inline std::optional<ShownText> libreOfficeText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    struct Style {
        QString parent;
        QHash<QString, QString> properties; // by local name: font-size, font-size-asian, font-name, ...
    };
    QHash<QString, Style> styles;  // by family and name
    QHash<QString, QString> fonts; // font-face name to family
    Style defaults;
    QXmlStreamReader xml(&file);
    QString current;
    bool inDefault = false;
    struct Run {
        QChar c;
        QString paragraph;
        QStringList spans;
    };
    std::vector<Run> runs;
    QString paragraph;
    QStringList spans;
    int paragraphDepth = 0;
    int skipDepth = 0;
    bool firstParagraph = true;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (skipDepth > 0) {
                ++skipDepth;
                continue;
            }
            if (name == QLatin1String("font-face")) {
                QString family = a.value(QStringLiteral("svg:font-family")).toString();
                if (family.size() >= 2 && (family.front() == QLatin1Char('\'') || family.front() == QLatin1Char('"')))
                    family = family.mid(1, family.size() - 2);
                fonts.insert(a.value(QStringLiteral("style:name")).toString(), family);
            } else if (name == QLatin1String("default-style") &&
                       a.value(QStringLiteral("style:family")) == QLatin1String("paragraph")) {
                inDefault = true;
            } else if (name == QLatin1String("style") && paragraphDepth == 0) {
                current = a.value(QStringLiteral("style:family")).toString() + QLatin1Char('/') +
                          a.value(QStringLiteral("style:name")).toString();
                styles[current].parent = a.value(QStringLiteral("style:family")).toString() + QLatin1Char('/') +
                                         a.value(QStringLiteral("style:parent-style-name")).toString();
            } else if (name == QLatin1String("text-properties")) {
                Style& style = inDefault ? defaults : styles[current];
                for (const QXmlStreamAttribute& attribute : a)
                    style.properties.insert(attribute.name().toString(), attribute.value().toString());
            } else if (name == QLatin1String("p") || name == QLatin1String("h")) {
                if (paragraphDepth == 0) {
                    if (!firstParagraph)
                        runs.push_back({QLatin1Char('\n'), {}, {}});
                    firstParagraph = false;
                    paragraph = QStringLiteral("paragraph/") + a.value(QStringLiteral("text:style-name")).toString();
                    spans.clear();
                }
                ++paragraphDepth;
            } else if (paragraphDepth > 0) {
                if (name == QLatin1String("span")) {
                    spans << QStringLiteral("text/") + a.value(QStringLiteral("text:style-name")).toString();
                } else if (name == QLatin1String("s")) {
                    const int count = std::max(1, a.value(QStringLiteral("text:c")).toInt());
                    for (int i = 0; i < count; ++i)
                        runs.push_back({QLatin1Char(' '), paragraph, spans});
                } else if (name == QLatin1String("tab")) {
                    runs.push_back({QLatin1Char('\t'), paragraph, spans});
                } else if (name == QLatin1String("line-break")) {
                    runs.push_back({QChar::LineSeparator, paragraph, spans});
                } else if (name == QLatin1String("frame") || name == QLatin1String("annotation") ||
                           name == QLatin1String("note")) {
                    skipDepth = 1;
                }
            }
        } else if (xml.isEndElement()) {
            if (skipDepth > 0) {
                --skipDepth;
                continue;
            }
            if (name == QLatin1String("default-style"))
                inDefault = false;
            else if ((name == QLatin1String("p") || name == QLatin1String("h")) && paragraphDepth > 0)
                --paragraphDepth;
            else if (name == QLatin1String("span") && paragraphDepth > 0 && !spans.isEmpty())
                spans.removeLast();
        } else if (xml.isCharacters() && paragraphDepth > 0 && skipDepth == 0) {
            for (const QChar c : xml.text())
                runs.push_back({c, paragraph, spans});
        }
    }
    if (xml.hasError()) {
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
        return std::nullopt;
    }
    auto lookup = [&](const Run& run, const QString& key) -> QString {
        QStringList chain = run.spans;
        std::reverse(chain.begin(), chain.end());
        chain << run.paragraph;
        for (const QString& start : chain) {
            QString name = start;
            for (int guard = 0; guard < 32 && styles.contains(name); ++guard) {
                const Style& style = styles[name];
                if (style.properties.contains(key))
                    return style.properties.value(key);
                name = style.parent;
            }
        }
        return defaults.properties.value(key);
    };
    ShownText text;
    int kind = -1;
    // Characters of no script before the first that has one take its script.
    for (const Run& run : runs) {
        if (scriptKind(run.c) >= 0) {
            kind = scriptKind(run.c);
            break;
        }
    }
    for (const Run& run : runs) {
        if (run.c == QLatin1Char('\n')) {
            text.push_back(unformatted(run.c));
            continue;
        }
        if (scriptKind(run.c) >= 0)
            kind = scriptKind(run.c);
        const QString suffix = kind == 1   ? QStringLiteral("-asian")
                               : kind == 2 ? QStringLiteral("-complex")
                                           : QString();
        QString family = fonts.value(lookup(run, QStringLiteral("font-name") + suffix));
        if (family.isEmpty()) {
            family = lookup(run, QStringLiteral("font-family") + suffix);
            if (family.size() >= 2 && (family.front() == QLatin1Char('\'') || family.front() == QLatin1Char('"')))
                family = family.mid(1, family.size() - 2);
        }
        QString size = lookup(run, QStringLiteral("font-size") + suffix);
        const double points = size.endsWith(QStringLiteral("pt")) ? size.chopped(2).toDouble() : 0;
        const QString weight = lookup(run, QStringLiteral("font-weight") + suffix);
        const bool bold = weight == QLatin1String("bold") || weight.toInt() >= 600;
        const QString style = lookup(run, QStringLiteral("font-style") + suffix);
        text.push_back(
            {run.c, family, points, bold, style == QLatin1String("italic") || style == QLatin1String("oblique")});
    }
    return text;
}

} // namespace plotvane::test
