#pragma once

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <vector>

class QFont;
class QTextBlock;
class QTextDocument;
class QTextDocumentFragment;
class QTextFormat;

// The program's RTF codec: RTF bytes to a QTextDocument and back. It knows nothing of windows.
namespace rtf {

// What a file held that the reader leaves out because the document cannot show it. Writing the document back
// loses it.
enum class Skipped : unsigned {
    Footnotes = 1,
    HeadersAndFooters = 2,
    Pictures = 4,
    Objects = 8,
    LinkTargets = 16,
};
Q_DECLARE_FLAGS(SkippedContent, Skipped)

// The kinds of content in `skipped` as a user reads them ("footnotes", "pictures", ...), in the order above.
QStringList skippedContentNames(SkippedContent skipped);

// The outcome of reading. On failure `error` says in plain words what is wrong and the target is untouched.
struct ReadResult {
    bool ok = false;
    QString error;
    SkippedContent skipped; // what the file held beyond what was read
    explicit operator bool() const { return ok; }
};

// Replaces the whole content of `document` with the RTF in `data`.
ReadResult read(const QByteArray& data, QTextDocument& document);

// Reads only the text of the RTF in `data`, with no formatting and no document: the same text as reading it into a
// document and taking its plain text (paragraphs joined by LF), in a fraction of the time. Safe on any thread.
ReadResult readText(const QByteArray& data, QString& text);

// A document's characters (as the reader makes them, or a cursor's selection gives them) as the document's plain
// text has them: paragraph and line breaks and a frame's start and end marks as LF, no-break spaces as spaces.
QString asPlainText(QString characters);

// Whether `data` starts as an RTF document does: `{\rtf`, after an optional byte-order mark and white space. The first
// few kilobytes of a file are enough to tell.
bool startsAsRtf(const QByteArray& data);

// Reads RTF into a fragment, for pasting into a document at the cursor.
ReadResult read(const QByteArray& data, QTextDocumentFragment& fragment);

// The whole document, or a fragment (a selection), as RTF. The same content always gives the same bytes.
QByteArray write(const QTextDocument& document);
QByteArray write(const QTextDocumentFragment& fragment);

// A selection as RTF, with text that has no font of its own written in `defaultFont` (the font of the document the
// selection came from; the overload above takes the application's).
QByteArray write(const QTextDocumentFragment& fragment, const QFont& defaultFont);

// A copy of one paragraph of a document, as much of it as the writer writes, made on the document's thread so that
// it can be written out on any other. Formats are indexes into the document's format collection (allFormats()),
// which only ever grows while the document lives.
struct Run {
    int format;
    QString text;
};
struct Paragraph {
    Qt::Alignment alignment;
    int markFormat; // the format of the paragraph mark, which an empty paragraph keeps
    int length;     // the block's length in the document, its separator included
    QList<Run> runs;
};
Paragraph copyParagraph(const QTextBlock& block);

// Copied paragraphs as RTF: the same bytes that writing the document they came from gives.
QByteArray write(const std::vector<Paragraph>& paragraphs, const QList<QTextFormat>& formats, const QFont& defaultFont);

} // namespace rtf

Q_DECLARE_OPERATORS_FOR_FLAGS(rtf::SkippedContent)
