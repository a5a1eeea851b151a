#pragma once

// Helpers shared by the RTF tests: a readable description of what a document looks like (text, paragraph alignment
// and the effective character attributes of every stretch of text), so that two documents can be compared with one
// QCOMPARE that shows where they differ.

#include "Files.h"

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace rtftest {

inline QString dataPath(const QString& relative) {
    return QStringLiteral(PLOTVANE_TEST_DATA "/") + relative;
}

using plotvane::test::fileNamesIn;
using plotvane::test::readFile;

inline QString alignmentName(Qt::Alignment alignment) {
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// The attributes a reader sees, resolved against the document's default font as Qt draws them.
inline QString attributes(const QTextCharFormat& format, const QFont& defaultFont) {
    const QFont font = format.font().resolve(defaultFont);
    QStringList parts;
    parts << font.families().value(0, font.family());
    parts << QString::number(font.pointSizeF());
    if (font.weight() >= QFont::DemiBold)
        parts << QStringLiteral("b");
    if (font.italic())
        parts << QStringLiteral("i");
    if (format.fontUnderline() || font.underline())
        parts << QStringLiteral("u");
    if (font.strikeOut())
        parts << QStringLiteral("s");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("sup");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        parts << QStringLiteral("fg") + format.foreground().color().name();
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        parts << QStringLiteral("bg") + format.background().color().name();
    return parts.join(QLatin1Char(' '));
}

// One line per block: "[alignment] {attributes}text{attributes}text", stretches with equal attributes merged.
inline QString describe(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = QLatin1Char('[') + alignmentName(block.blockFormat().alignment()) + QLatin1Char(']');
        QString previous;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString attrs = attributes(fragment.charFormat(), document.defaultFont());
            if (attrs != previous)
                line += QLatin1Char('{') + attrs + QLatin1Char('}');
            previous = attrs;
            line += fragment.text();
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The text only, blocks joined by '\n', line breaks inside a block kept as U+2028.
inline QString blockText(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks.join(QLatin1Char('\n'));
}

// Runs of white space folded to one space, and none at either end.
inline QString foldWhiteSpace(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        if (c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += QLatin1Char(' ');
        space = false;
        out += c;
    }
    return out;
}

} // namespace rtftest
