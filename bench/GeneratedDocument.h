#pragma once

// A stand-in for the shared corpus's big.rtf, for a checkout that has no corpus beside it: an RTF document of about
// the same size and mix, the same bytes every time.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <iterator>

namespace plotvane::bench {

// The size of the corpus's big.rtf in bytes.
constexpr qint64 bigRtfBytes = 10200673;

namespace detail {

// `text` as RTF text: ASCII as it is, other characters as \uN with a one-byte stand-in.
inline void appendRtfText(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)); // RTF numbers are signed 16-bit
            out += u <= 0xFF ? "\\'" + QByteArray::number(int(u), 16) : QByteArray("?");
        }
    }
}

class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}

    // A sentence-like text of `words` words, a few of them accented or Korean.
    QString words(int count) {
        static const char* const plain[] = {"evening", "model", "were", "when",  "chapter", "is",    "by",
                                            "the",     "of",    "and",  "to",    "garden",  "room",  "light",
                                            "river",   "quiet", "an",   "small", "window",  "story", "after"};
        static const QString others[] = {QStringLiteral("M\u00e4dchen"),      QStringLiteral("gar\u00e7on"),
                                         QStringLiteral("na\u00efve"),        QStringLiteral("Gr\u00f6\u00dfe"),
                                         QStringLiteral("th\u00e9"),          QStringLiteral("\u2014"),
                                         QStringLiteral("\ud55c\uad6d\uc5b4")};
        QString text;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += QLatin1Char(' ');
            if (random_.bounded(10) == 0)
                text += others[random_.bounded(int(std::size(others)))];
            else
                text += QLatin1String(plain[random_.bounded(int(std::size(plain)))]);
        }
        if (random_.bounded(6) == 0)
            text += QLatin1String(random_.bounded(2) ? ", " : "? ");
        return text;
    }

    // Runs of plain, bold, italic, underlined and coloured text, as a word processor writes them.
    void runs(int count) {
        static const char* const formats[] = {"",    "",    "",           "",       "\\b",   "\\i",
                                              "\\b", "\\i", "\\ul\\ulc0", "\\b\\i", "\\cf2", "\\i\\ul\\ulc0"};
        for (int i = 0; i < count; ++i) {
            out_ += "{\\loch";
            out_ += formats[random_.bounded(int(std::size(formats)))];
            out_ += "\\loch\n";
            appendRtfText(out_, words(1 + int(random_.bounded(8))) + QLatin1Char(' '));
            out_ += "}";
        }
    }

    void heading(int number) {
        out_ += "\\pard\\plain \\s1\\sb240\\sa120\\keepn\\f3\\fs48\\b\\ql{\\loch ";
        appendRtfText(out_, QStringLiteral("Chapter %1 \u2014 ").arg(number) + words(3));
        out_ += "}\n\\par ";
    }

    void paragraph() {
        static const char* const alignments[] = {"\\ql", "\\ql", "\\ql", "\\ql", "\\qj", "\\qj", "\\qc", "\\qr"};
        out_ += "\\pard\\plain \\s16\\sl276\\slmult1\\sb0\\sa140";
        out_ += alignments[random_.bounded(int(std::size(alignments)))];
        runs(12 + int(random_.bounded(9)));
        out_ += "\n\\par ";
    }

    // A numbered list with a second level, or a bulleted one.
    void list() {
        const bool numbered = random_.bounded(2) == 0;
        const int items = 3 + int(random_.bounded(6));
        int number = 0;
        int letter = 0;
        for (int i = 0; i < items; ++i) {
            const bool inner = numbered && i > 0 && random_.bounded(3) == 0;
            out_ += numbered ? "\\pard\\plain \\s17\\ls1" : "\\pard\\plain \\s17\\ls2";
            out_ += inner ? "\\ilvl1\\li1440\\fi-360" : "\\ilvl0\\li720\\fi-360";
            if (!numbered)
                out_ += "{\\listtext\\f1\\'b7\\tab}";
            else if (inner)
                out_ += "{\\listtext " + QByteArray(1, char('a' + letter++ % 26)) + ")\\tab}";
            else
                out_ += "{\\listtext " + QByteArray::number(++number) + ".\\tab}";
            if (!inner)
                letter = 0;
            runs(2 + int(random_.bounded(5)));
            out_ += "\n\\par ";
        }
    }

    // A table of three columns and a heading row.
    void table() {
        const int rows = 3 + int(random_.bounded(5));
        for (int row = 0; row < rows; ++row) {
            out_ += "\\trowd\\trgaph108\\cellx3200\\cellx6400\\cellx9600\\pard\\plain \\intbl";
            for (int cell = 0; cell < 3; ++cell) {
                out_ += row == 0 ? "{\\loch\\b " : "{\\loch ";
                appendRtfText(out_, words(1 + int(random_.bounded(4))));
                out_ += "}\\cell";
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard ";
    }

private:
    QByteArray& out_;
    QRandomGenerator random_{20240601};
};

} // namespace detail

// An RTF document of at least `bytes` bytes: chapter headings, then body paragraphs of about a dozen runs each, in
// bold, italic, underlined and coloured, with accented and Korean words written as \u escapes; a numbered or bulleted
// list every hundred paragraphs or so and a table of three columns every hundred and fifty. The same every time.
inline QByteArray generatedBigRtf(qint64 bytes = bigRtfBytes) {
    QByteArray out;
    out.reserve(bytes + 4096);
    out += "{\\rtf1\\ansi\\deff3\n"
           "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
           "{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 DejaVu Serif;}"
           "{\\f4\\fswiss\\fprq2\\fcharset0 DejaVu Sans;}}\n"
           "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green80\\blue160;}\n"
           "{\\stylesheet{\\s0\\snext0\\f3\\fs24 Normal;}{\\s1\\sbasedon0\\snext16\\sb240\\sa120\\keepn\\f3\\fs48\\b "
           "Heading 1;}{\\s16\\sbasedon0\\snext16\\sl276\\slmult1\\sb0\\sa140 Text Body;}"
           "{\\s17\\sbasedon16\\snext17\\sl276\\slmult1\\sb0\\sa140 List;}}\n"
           "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0"
           "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4\\levelstartat1\\levelfollow0"
           "{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}\\listid100}"
           "{\\list\\listtemplateid2{\\listlevel\\levelnfc23\\levelfollow0{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
           "\\f1}\\listid200}}\n"
           "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
           "{\\listoverride\\listid200\\listoverridecount0\\ls2}}\n"
           "{\\info{\\title Generated test document}}\\deftab709\n";
    detail::Writer writer(out);
    for (int n = 0; out.size() < bytes; ++n) {
        if (n % 40 == 0)
            writer.heading(n / 40 + 1);
        else if (n % 97 == 50)
            writer.list();
        else if (n % 151 == 75)
            writer.table();
        else
            writer.paragraph();
    }
    out += "\\pard\\plain \\s16\\ql\\par }\n";
    return out;
}

// An RTF document that is one paragraph of at least `bytes` bytes: lines of a few runs each, as in
// generatedBigRtf, joined by line breaks (\line). The same every time.
inline QByteArray generatedLongParagraphRtf(qint64 bytes) {
    QByteArray out;
    out.reserve(bytes + 4096);
    out += "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}}\n"
           "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\n\\pard\\plain\\f0\\fs24 ";
    detail::Writer writer(out);
    while (out.size() < bytes) {
        writer.runs(3);
        out += "\\line\n";
    }
    out += "\\par }\n";
    return out;
}

} // namespace plotvane::bench
