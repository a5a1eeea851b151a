#pragma once

#include "core/ProgramFont.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

class QTextDocument;

namespace plotvane {

// Text drawn into the PDFs the program writes (File > Export as PDF, File > Print, the game book), made ready so
// that it copies and searches as the text it was drawn from.
//
// Qt's PDF engine tells a reader which characters a drawn glyph stands for by looking the glyph up in its font's
// character map, one character a glyph. A ligature, one glyph for "fi" or "ffi", stands for the single ligature
// character the map gives it (U+FB01) or for nothing; a character that no installed font has is drawn with a font's
// empty "missing" glyph, which stands for nothing. So the PDFs draw no ligatures where the script does not need them
// (Latin, Greek, Cyrillic, CJK; Arabic and the Indic scripts keep all their shaping but the optional ligatures), and
// each character without a font is drawn as a box from a font made for these characters, with a glyph of its own,
// which the engine maps back to the character. (The engine maps only the Basic Multilingual Plane: a character
// beyond it is drawn, as a box when it has no font, but not kept in the text.)
class PdfText {
public:
    // `base` as the PDFs draw with it: no optional ligatures, and the boxes for characters without a font behind
    // its own families.
    static QFont font(const QFont& base);

    // Makes `document`, about to be laid out for a PDF, ready for it.
    void prepare(QTextDocument& document);
    // Makes `text`, about to be drawn with a font() of its own, ready for it.
    void prepare(const QString& text);

    // The characters without a font met so far, each once, in the order met.
    const QList<char32_t>& unfound() const { return unfound_; }

    // What the user is told of the characters without a font, after the PDF is written: each named.
    static QString message(const QList<char32_t>& unfound);

private:
    // Whether any installed font draws `c`; notes it when none does.
    bool drawable(char32_t c);

    QList<char32_t> unfound_;
    QSet<char32_t> met_;
    // Of each character asked about: 1 when a font draws it, 2 when none does.
    std::vector<quint8> known_; // the Basic Multilingual Plane
    QHash<char32_t, quint8> knownBeyond_;
    QFont anyFont_{programFontFamily()};
};

} // namespace plotvane
