#include "rtf/FontName.h"
#include "rtf/Rtf.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The writer walks the document's blocks and fragments once (or a copy of them, made on the document's thread). Each
// distinct character format is turned into its RTF words once and remembered by its index in the document's format
// collection; text is escaped straight into one growing buffer. Fonts and colours get table numbers in the order they
// are first met, so the same document always gives the same bytes.

namespace rtf {

namespace {

constexpr int kMaxHalfPoints = 3276;

// An append-only byte buffer that grows by doubling and lets the escaping loop write through a raw pointer.
class Sink {
public:
    char* reserve(qsizetype count) {
        if (m_size + count > m_buffer.size())
            m_buffer.resize(std::max(m_buffer.size() * 2, m_size + count + 4096));
        return m_buffer.data() + m_size;
    }
    void commit(const char* end) { m_size = end - m_buffer.constData(); }
    qsizetype size() const { return m_size; }
    void truncate(qsizetype size) { m_size = std::min(m_size, size); }
    void append(const char* text, qsizetype length) {
        char* p = reserve(length);
        std::copy_n(text, length, p);
        m_size += length;
    }
    void append(std::string_view text) { append(text.data(), qsizetype(text.size())); }
    void appendBytes(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    void append(char c) {
        *reserve(1) = c;
        ++m_size;
    }
    QByteArray take() {
        m_buffer.resize(m_size);
        return std::move(m_buffer);
    }

private:
    QByteArray m_buffer;
    qsizetype m_size = 0;
};

char* writeNumber(char* p, int value) {
    char digits[12];
    int n = 0;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *p++ = '-';
    while (n)
        *p++ = digits[--n];
    return p;
}

void appendNumber(QByteArray& out, int value) {
    char buffer[12];
    out.append(buffer, writeNumber(buffer, value) - buffer);
}

// Writes text as RTF: printable ASCII as it is with the three specials escaped, tabs and line breaks as control
// words, everything else as \uN followed by the one fallback character (\uc1) for readers that cannot take Unicode.
// Control characters typed as text (form feed, escape, NUL, ...) are text too and go the \uN way.
char* escapeText(char* p, QStringView text) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* const end = in + text.size();
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i del = _mm_set1_epi16(0x7F);
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i braceOpen = _mm_set1_epi16('{');
    const __m128i braceClose = _mm_set1_epi16('}');
#endif
    while (in < end) {
#if defined(__SSE2__)
        // Eight characters at a time while they are plain printable ASCII, which most text is.
        while (end - in >= 8) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            // Signed: code units from 0x8000 up are negative, and so below the space.
            const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(chars, space), _mm_cmpgt_epi16(chars, del));
            const __m128i special =
                _mm_or_si128(_mm_cmpeq_epi16(chars, backslash),
                             _mm_or_si128(_mm_cmpeq_epi16(chars, braceOpen), _mm_cmpeq_epi16(chars, braceClose)));
            if (_mm_movemask_epi8(_mm_or_si128(outside, special)) != 0)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(chars, chars));
            p += 8;
            in += 8;
        }
        if (in == end)
            break;
#endif
        const char16_t c = *in++;
        if (c < 0x80) {
            if (c >= 0x20) {
                if (c == '\\' || c == '{' || c == '}')
                    *p++ = '\\';
                *p++ = char(c);
                continue;
            }
            if (c == '\t') {
                p = std::copy_n("\\tab ", 5, p);
                continue;
            }
            if (c == '\n' || c == '\r') // paragraph ends, never text of a paragraph
                continue;
        }
        switch (c) {
        case 0x2028: // a line break inside a paragraph
            p = std::copy_n("\\line ", 6, p);
            continue;
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1: // structure markers of the document: not text
            continue;
        default:
            break;
        }
        *p++ = '\\';
        *p++ = 'u';
        p = writeNumber(p, int(int16_t(c)));
        if (c >= 0xA0 && c <= 0xFF) {
            // Latin-1 letters get their code page 1252 byte as the fallback, so that readers without Unicode show
            // them right too.
            static constexpr char hex[] = "0123456789abcdef";
            *p++ = '\\';
            *p++ = '\'';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 15];
        } else {
            *p++ = '?';
        }
    }
    return p;
}
constexpr qsizetype kMaxEscapedCharSize = 9; // "\u-32768?" or "\u233\'e9"

// A font name inside the font table: ASCII as it is, everything else as \uN.
QByteArray fontNameBytes(const QString& name) {
    QByteArray out;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else {
            out.append("\\u");
            appendNumber(out, int(int16_t(c)));
            out.append('?');
        }
    }
    return out;
}

// What the writer needs of one run of text: the index of its format and the text.
struct RunView {
    int format;
    QStringView text;
};

class Writer {
public:
    Writer(const QFont& defaultFont, const QList<QTextFormat>& formats)
        : m_defaultFont(defaultFont), m_formats(formats) {
        m_defaultFamily = detail::fontTableName(defaultFont.families().value(0, defaultFont.family()));
        fontNumber(m_defaultFamily); // the default font is \f0
    }

    QByteArray write(const QTextDocument& document);
    QByteArray write(const std::vector<Paragraph>& paragraphs);

private:
    int fontNumber(const QString& family);
    int colorNumber(const QColor& color);
    const QByteArray& runStart(int formatIndex);
    QByteArray makeRunStart(const QTextCharFormat& format);
    void paragraph(Qt::Alignment alignment, int markFormat, const std::vector<RunView>& runs);
    QByteArray document(const QByteArray& body);

    QFont m_defaultFont;
    QList<QTextFormat> m_formats; // the document's format collection
    QString m_defaultFamily;
    QHash<QString, int> m_fontNumbers;
    QStringList m_fonts;
    QHash<QRgb, int> m_colorNumbers;
    std::vector<QRgb> m_colors;
    std::vector<QByteArray> m_runStarts; // by format index, made on first use
    std::vector<RunView> m_runs;         // the runs of the paragraph being written
    Sink m_body;
};

int Writer::fontNumber(const QString& family) {
    auto it = m_fontNumbers.constFind(family);
    if (it != m_fontNumbers.constEnd())
        return *it;
    const int number = int(m_fonts.size());
    m_fonts.append(family);
    m_fontNumbers.insert(family, number);
    return number;
}

int Writer::colorNumber(const QColor& color) {
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    auto it = m_colorNumbers.constFind(rgb);
    if (it != m_colorNumbers.constEnd())
        return *it;
    m_colors.push_back(rgb);
    const int number = int(m_colors.size()); // entry 0 is the automatic colour
    m_colorNumbers.insert(rgb, number);
    return number;
}

// The group opening and the words of the character format with this index in the document's collection.
const QByteArray& Writer::runStart(int formatIndex) {
    if (formatIndex < 0)
        formatIndex = 0;
    if (size_t(formatIndex) >= m_runStarts.size())
        m_runStarts.resize(size_t(formatIndex) + 1);
    QByteArray& words = m_runStarts[size_t(formatIndex)];
    if (words.isEmpty())
        words = makeRunStart(m_formats.value(formatIndex).toCharFormat());
    return words;
}

// The group opening and the words of one character format: "{\f1\fs24\b ".
QByteArray Writer::makeRunStart(const QTextCharFormat& format) {
    QString family;
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        family = families.first();
    family = detail::fontTableName(family);
    if (family.isEmpty())
        family = m_defaultFamily;

    qreal points = m_defaultFont.pointSizeF();
    if (points <= 0 && m_defaultFont.pixelSize() > 0)
        points = m_defaultFont.pixelSize() * 0.75;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        points = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points <= 0)
        points = 12;
    const int halfPoints = std::clamp(int(std::lround(points * 2)), 1, kMaxHalfPoints);

    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : m_defaultFont.weight();
    const bool italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : m_defaultFont.italic();
    bool underline = m_defaultFont.underline();
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
    else if (format.hasProperty(QTextFormat::FontUnderline))
        underline = format.boolProperty(QTextFormat::FontUnderline);
    const bool strike =
        format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : m_defaultFont.strikeOut();

    QByteArray words = "{\\f";
    appendNumber(words, fontNumber(family));
    words.append("\\fs");
    appendNumber(words, halfPoints);
    if (weight >= QFont::DemiBold)
        words.append("\\b");
    if (italic)
        words.append("\\i");
    if (underline)
        words.append("\\ul");
    if (strike)
        words.append("\\strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words.append("\\super");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words.append("\\sub");
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        words.append("\\cf");
        appendNumber(words, colorNumber(format.foreground().color()));
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
        words.append("\\highlight");
        appendNumber(words, colorNumber(format.background().color()));
    }
    words.append(' ');
    return words;
}

// An embedded object (an image) is one character that stands for it, not text: it has no run. The same character
// typed as text is text.
bool standsForObject(const QTextFragment& fragment, QStringView text) {
    return text.contains(QChar::ObjectReplacementCharacter) &&
           fragment.charFormat().objectType() != QTextFormat::NoObject;
}

// The runs of a block, their text taken from `text`, the document's whole text.
void blockRuns(const QTextBlock& block, QStringView text, std::vector<RunView>& runs) {
    runs.clear();
    qsizetype position = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int length = fragment.length();
        if (!fragment.isValid() || length <= 0)
            continue;
        const QStringView part = text.mid(position, length);
        position += length;
        if (!standsForObject(fragment, part))
            runs.push_back({fragment.charFormatIndex(), part});
    }
}

void Writer::paragraph(Qt::Alignment alignment, int markFormat, const std::vector<RunView>& runs) {
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        m_body.append("\\pard\\qc");
    else if (alignment & Qt::AlignJustify)
        m_body.append("\\pard\\qj");
    else if (alignment & Qt::AlignRight)
        m_body.append("\\pard\\qr");
    else
        m_body.append("\\pard\\ql");

    // Runs whose formats differ but write the same words share one group, and one that writes no text writes
    // nothing, so that what is read back from the file is written the same again.
    int openFormat = -1; // the format index whose group is open
    for (const RunView& run : runs) {
        const int format = run.format;
        const QByteArray& words = runStart(format);
        const bool sameGroup = openFormat >= 0 && (openFormat == format || m_runStarts[size_t(openFormat)] == words);
        const qsizetype mark = m_body.size();
        if (!sameGroup) {
            if (openFormat >= 0)
                m_body.append('}');
            m_body.appendBytes(words);
        }
        const qsizetype textStart = m_body.size();
        m_body.commit(escapeText(m_body.reserve(run.text.size() * kMaxEscapedCharSize), run.text));
        if (m_body.size() == textStart) {
            m_body.truncate(mark);
            continue;
        }
        if (!sameGroup)
            openFormat = format;
    }
    if (openFormat >= 0) {
        m_body.append("}\\par\n");
    } else {
        // An empty paragraph keeps the size and attributes of its paragraph mark.
        m_body.appendBytes(runStart(markFormat));
        m_body.append("\\par}\n");
    }
}

QByteArray Writer::write(const QTextDocument& document) {
    const QString text = document.toRawText();
    m_body.reserve(text.size() + text.size() / 4 + 4096);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        blockRuns(block, text, m_runs);
        paragraph(block.blockFormat().alignment(), block.charFormatIndex(), m_runs);
    }
    return this->document(m_body.take());
}

QByteArray Writer::write(const std::vector<Paragraph>& paragraphs) {
    for (const Paragraph& copy : paragraphs) {
        m_runs.clear();
        for (const Run& run : copy.runs)
            m_runs.push_back({run.format, run.text});
        paragraph(copy.alignment, copy.markFormat, m_runs);
    }
    return document(m_body.take());
}

// The whole file around the paragraphs written: header, font and colour tables.
QByteArray Writer::document(const QByteArray& body) {
    Sink out;
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        QByteArray entry = "{\\f";
        appendNumber(entry, i);
        entry.append("\\fnil\\fcharset0 ");
        entry.append(fontNameBytes(m_fonts[i]));
        entry.append(";}");
        out.appendBytes(entry);
    }
    out.append("}\n{\\colortbl;");
    for (const QRgb rgb : m_colors) {
        QByteArray entry = "\\red";
        appendNumber(entry, qRed(rgb));
        entry.append("\\green");
        appendNumber(entry, qGreen(rgb));
        entry.append("\\blue");
        appendNumber(entry, qBlue(rgb));
        entry.append(';');
        out.appendBytes(entry);
    }
    out.append("}\n{\\*\\generator Plotvane");
#ifdef PLOTVANE_VERSION_MAJOR
    QByteArray version = " ";
    appendNumber(version, PLOTVANE_VERSION_MAJOR);
    version.append('.');
    appendNumber(version, PLOTVANE_VERSION_MINOR);
    version.append('.');
    appendNumber(version, PLOTVANE_VERSION_PATCH);
    out.appendBytes(version);
#endif
    out.append(";}\\uc1\n");
    out.appendBytes(body);
    out.append("}\n");
    return out.take();
}

} // namespace

QByteArray write(const QTextDocument& document) {
    return Writer(document.defaultFont(), document.allFormats()).write(document);
}

Paragraph copyParagraph(const QTextBlock& block) {
    Paragraph copy{block.blockFormat().alignment(), block.charFormatIndex(), block.length(), {}};
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.length() <= 0)
            continue;
        const QString text = fragment.text();
        if (!standsForObject(fragment, text))
            copy.runs.append({fragment.charFormatIndex(), text});
    }
    return copy;
}

QByteArray write(const std::vector<Paragraph>& paragraphs, const QList<QTextFormat>& formats,
                 const QFont& defaultFont) {
    return Writer(defaultFont, formats).write(paragraphs);
}

QByteArray write(const QTextDocumentFragment& fragment) {
    return write(fragment, QTextDocument().defaultFont());
}

QByteArray write(const QTextDocumentFragment& fragment, const QFont& defaultFont) {
    QTextDocument document;
    document.setDefaultFont(defaultFont);
    document.setUndoRedoEnabled(false);
    QTextCursor(&document).insertFragment(fragment);
    return Writer(defaultFont, document.allFormats()).write(document);
}

} // namespace rtf
