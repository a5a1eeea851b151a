#include "export/PdfText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>

#include <algorithm>

namespace plotvane {

namespace {

// Big-endian numbers, as font files hold them.
struct FontBytes {
    QByteArray bytes;
    void u16(int v) {
        char b[2];
        qToBigEndian(quint16(v), b);
        bytes.append(b, 2);
    }
    void u32(quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        bytes.append(b, 4);
    }
    void zeros(int n) { bytes.append(n, '\0'); }
};

quint32 tableChecksum(QByteArray table) {
    table.append((4 - table.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4)
        sum += qFromBigEndian<quint32>(table.constData() + i);
    return sum;
}

// A TrueType font named `family` that draws each of `characters` (sorted, each once) as a hollow box the height of
// a capital, with a glyph of its own, so that the glyph maps back to its character.
QByteArray boxFont(const QString& family, const QList<char32_t>& characters) {
    const int glyphs = int(characters.size()) + 1; // and the missing glyph
    constexpr int unitsPerEm = 1000, advance = 600, ascent = 905, descent = 212;
    constexpr int left = 50, right = 550, bottom = 0, top = 700, stroke = 50;

    // The box: an outer contour clockwise, an inner one counter-clockwise, points on the curve as 16-bit steps.
    FontBytes box;
    for (int v : {2, left, bottom, right, top, 3, 7, 0})
        box.u16(v);
    box.bytes.append(8, '\x01');
    const int xs[] = {left, left, right, right, left + stroke, right - stroke, right - stroke, left + stroke};
    const int ys[] = {bottom, top, top, bottom, bottom + stroke, bottom + stroke, top - stroke, top - stroke};
    for (const int* coordinates : {xs, ys})
        for (int i = 0, last = 0; i < 8; last = coordinates[i++])
            box.u16(coordinates[i] - last);

    QList<std::pair<QByteArray, QByteArray>> tables; // by tag, in the order of the tags' bytes

    FontBytes os2; // version 4: metrics, a regular weight, embedding allowed
    for (int v : {4, advance, 400, 5, 0})
        os2.u16(v);
    os2.zeros(22 + 10 + 16); // sub- and superscripts, strikeout, class; classification; Unicode ranges
    os2.bytes.append("PLTV", 4);
    os2.u16(0x40);
    os2.u16(int(std::min<char32_t>(characters.constFirst(), 0xFFFF)));
    os2.u16(int(std::min<char32_t>(characters.constLast(), 0xFFFF)));
    for (int v : {ascent, -descent, 0, ascent, descent})
        os2.u16(v);
    os2.zeros(8); // code pages
    for (int v : {500, top, 0, 0x20, 1})
        os2.u16(v);
    tables.append({"OS/2", os2.bytes});

    FontBytes cmap; // one Unicode map (format 12, the whole code space): each character to its glyph
    for (int v : {0, 1, 3, 10})
        cmap.u16(v);
    cmap.u32(12);
    cmap.u16(12);
    cmap.u16(0);
    cmap.u32(16 + 12 * quint32(characters.size()));
    cmap.u32(0);
    cmap.u32(quint32(characters.size()));
    for (qsizetype i = 0; i < characters.size(); ++i) {
        cmap.u32(characters[i]);
        cmap.u32(characters[i]);
        cmap.u32(quint32(i + 1));
    }
    tables.append({"cmap", cmap.bytes});

    QByteArray glyf;
    FontBytes loca;
    for (int i = 0; i < glyphs; ++i) {
        loca.u32(quint32(glyf.size()));
        glyf += box.bytes;
    }
    loca.u32(quint32(glyf.size()));
    tables.append({"glyf", glyf});

    FontBytes head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);
    head.u32(0x5F0F3CF5);
    head.u16(3);
    head.u16(unitsPerEm);
    head.zeros(16);                                         // made and changed
    for (int v : {left, bottom, right, top, 0, 8, 2, 1, 0}) // bounds, style, smallest size, direction, long offsets
        head.u16(v);
    tables.append({"head", head.bytes});

    FontBytes hhea;
    hhea.u32(0x00010000);
    for (int v : {ascent, -descent, 0, advance, left, advance - right, right, 1, 0, 0, 0, 0, 0, 0, 0, 1})
        hhea.u16(v);
    tables.append({"hhea", hhea.bytes});

    FontBytes hmtx; // one advance for all glyphs, then the left side of each further one
    hmtx.u16(advance);
    for (int i = 0; i < glyphs; ++i)
        hmtx.u16(left);
    tables.append({"hmtx", hmtx.bytes});
    tables.append({"loca", loca.bytes});

    FontBytes maxp;
    maxp.u32(0x00010000);
    for (int v : {glyphs, 8, 2, 0, 0, 2})
        maxp.u16(v);
    maxp.zeros(16);
    tables.append({"maxp", maxp.bytes});

    FontBytes name; // family, style, full and PostScript names, for Windows in UTF-16
    const QList<std::pair<int, QString>> names{
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, QString(family).remove(QLatin1Char(' '))}};
    name.u16(0);
    name.u16(int(names.size()));
    name.u16(6 + 12 * int(names.size()));
    FontBytes strings;
    for (const auto& [id, text] : names) {
        for (int v : {3, 1, 0x409, id, int(text.size()) * 2, int(strings.bytes.size())})
            name.u16(v);
        for (QChar c : text)
            strings.u16(c.unicode());
    }
    name.bytes += strings.bytes;
    tables.append({"name", name.bytes});

    FontBytes post; // version 3: no glyph names
    post.u32(0x00030000);
    post.zeros(28);
    tables.append({"post", post.bytes});

    FontBytes font;
    const int count = int(tables.size());
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    font.u32(0x00010000);
    for (int v : {count, power * 16, log, count * 16 - power * 16})
        font.u16(v);
    QByteArray data;
    for (const auto& [tag, table] : tables) {
        font.bytes += tag;
        font.u32(tableChecksum(table));
        font.u32(quint32(12 + 16 * count + data.size()));
        font.u32(quint32(table.size()));
        data += table;
        data.append((4 - data.size() % 4) % 4, '\0');
    }
    return font.bytes + data;
}

// The box fonts made so far, for the whole program: a character once boxed is drawn from the same font by every
// later PDF. Used from any thread.
struct Boxes {
    QMutex mutex;
    QHash<char32_t, QString> familyOf;
    QStringList families;

    bool has(char32_t c) {
        const QMutexLocker lock(&mutex);
        return familyOf.contains(c);
    }
    QString familyFor(char32_t c) {
        const QMutexLocker lock(&mutex);
        return familyOf.value(c);
    }
    QStringList allFamilies() {
        const QMutexLocker lock(&mutex);
        return families;
    }
    // Makes a font for those of `characters` that have none yet.
    void add(QList<char32_t> characters) {
        const QMutexLocker lock(&mutex);
        characters.removeIf([this](char32_t c) { return familyOf.contains(c); });
        if (characters.isEmpty())
            return;
        std::sort(characters.begin(), characters.end());
        characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
        const QString family = QStringLiteral("Plotvane Boxes %1").arg(families.size() + 1);
        if (QFontDatabase::addApplicationFontFromData(boxFont(family, characters)) < 0)
            return;
        families.append(family);
        for (char32_t c : characters)
            familyOf.insert(c, family);
    }
};

Boxes& boxes() {
    static Boxes instance;
    return instance;
}

// Characters drawn as nothing, or as white space, whatever the font: controls, formatting characters, separators.
bool invisible(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == QChar::ObjectReplacementCharacter || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    }
}

// The places in `text` of characters without a font, as (start, length) in UTF-16 units.
template <typename Drawable> QList<std::pair<int, int>> unfoundRuns(const QString& text, Drawable&& drawable) {
    QList<std::pair<int, int>> runs;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        int length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        if (!drawable(c)) {
            if (!runs.isEmpty() && runs.last().first + runs.last().second == i)
                runs.last().second += length;
            else
                runs.append({int(i), length});
        }
        i += length;
    }
    return runs;
}

} // namespace

QFont PdfText::font(const QFont& base) {
    QFont font = base;
    // Any letter spacing set turns the optional ligatures off, in the scripts that do not need them; 100 % spacing
    // moves nothing.
    if (font.letterSpacing() == 0)
        font.setLetterSpacing(QFont::PercentageSpacing, 100);
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    families += boxes().allFamilies();
    font.setFamilies(families);
    return font;
}

bool PdfText::drawable(char32_t c) {
    if (c < 0x80 || invisible(c))
        return true;
    quint8* known = nullptr;
    if (c < 0x10000) {
        if (known_.empty())
            known_.resize(0x10000);
        known = &known_[c];
    } else {
        known = &knownBeyond_[c];
    }
    if (*known)
        return *known == 1;
    // A character boxed before is one no font has; the box fonts are left out of the question.
    const bool found = !boxes().has(c) && QFontMetricsF(anyFont_).inFontUcs4(c);
    *known = found ? 1 : 2;
    if (!found && !met_.contains(c)) {
        met_.insert(c);
        unfound_.append(c);
    }
    return found;
}

void PdfText::prepare(QTextDocument& document) {
    document.setDefaultFont(font(document.defaultFont()));
    struct Run {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Run> runs;
    QList<char32_t> missing;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            const auto found = unfoundRuns(text, [&](char32_t c) {
                const bool drawn = drawable(c);
                if (!drawn)
                    missing.append(c);
                return drawn;
            });
            for (const auto& [start, length] : found)
                runs.append({fragment.position() + start, length, fragment.charFormat()});
        }
    }
    if (runs.isEmpty())
        return;
    boxes().add(missing);
    // Each run of characters without a font gets the boxes' fonts behind its own.
    QTextCursor cursor(&document);
    for (const Run& run : std::as_const(runs)) {
        QStringList families = run.format.fontFamilies().toStringList();
        if (families.isEmpty())
            families = document.defaultFont().families();
        QTextCharFormat boxed;
        boxed.setFontFamilies(font(QFont(families)).families());
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(boxed);
    }
}

void PdfText::prepare(const QString& text) {
    QList<char32_t> missing;
    unfoundRuns(text, [&](char32_t c) {
        const bool drawn = drawable(c);
        if (!drawn)
            missing.append(c);
        return drawn;
    });
    boxes().add(missing);
}

QString PdfText::message(const QList<char32_t>& unfound) {
    constexpr int named = 12;
    QStringList names;
    for (char32_t c : unfound.mid(0, named))
        names << QStringLiteral("%1 (U+%2)")
                     .arg(QString::fromUcs4(&c, 1),
                          QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    QString list = names.join(QStringLiteral(", "));
    if (unfound.size() > named)
        list += QStringLiteral(" and %1 more").arg(unfound.size() - named);
    return (unfound.size() == 1
                ? QStringLiteral("No font on this computer has this character, so the PDF shows it as a box: %1.")
                : QStringLiteral("No font on this computer has these characters, so the PDF shows each as a box: %1."))
        .arg(list);
}

} // namespace plotvane
