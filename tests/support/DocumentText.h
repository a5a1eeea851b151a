#pragma once

// Documents a test writes or looks into: a small RTF file of plain paragraphs, and the character format at a place.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace plotvane::test {

// An RTF document of `paragraphs` in one font, as a document file of the kind folders holds it. Each paragraph is
// Latin-1 text, taken as RTF: "a {\\b bold} word" has a bold word.
inline QByteArray rtfOf(const QStringList& paragraphs) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\n";
    for (const QString& paragraph : paragraphs)
        rtf += "\\pard " + paragraph.toLatin1() + "\\par\n";
    return rtf + "}";
}

// The same with the paragraphs of `text` split at its line feeds.
inline QByteArray rtfOfText(const QString& text) {
    return rtfOf(text.split(QLatin1Char('\n')));
}

// The format of the character at `position` of `document`.
inline QTextCharFormat formatAt(const QTextDocument* document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace plotvane::test
