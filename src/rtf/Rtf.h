#pragma once

#include <QByteArray>
#include <QString>

class QFont;
class QTextDocument;
class QTextDocumentFragment;

// The program's RTF codec: RTF bytes to a QTextDocument and back. It knows nothing of windows.
namespace rtf {

// The outcome of reading. On failure `error` says in plain words what is wrong and the target is untouched.
struct ReadResult {
    bool ok = false;
    QString error;
    explicit operator bool() const { return ok; }
};

// Replaces the whole content of `document` with the RTF in `data`.
ReadResult read(const QByteArray& data, QTextDocument& document);

// Reads RTF into a fragment, for pasting into a document at the cursor.
ReadResult read(const QByteArray& data, QTextDocumentFragment& fragment);

// The whole document, or a fragment (a selection), as RTF. The same content always gives the same bytes.
QByteArray write(const QTextDocument& document);
QByteArray write(const QTextDocumentFragment& fragment);

// A selection as RTF, with text that has no font of its own written in `defaultFont` (the font of the document the
// selection came from; the overload above takes the application's).
QByteArray write(const QTextDocumentFragment& fragment, const QFont& defaultFont);

} // namespace rtf
