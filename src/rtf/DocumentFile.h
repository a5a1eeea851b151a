#pragma once

#include "rtf/Rtf.h"

#include <QString>

class QTextDocument;

// The one door through which the program reads a document file: the checks made before anything is read, the size
// limit, the bytes read, the "not RTF" rule and the RTF reader, with why a file could not be read as a value. Safe
// on any thread.
namespace rtf {

// Far larger than any document a person writes, and small enough to read into memory at once.
inline constexpr qint64 maxFileBytes = qint64(256) * 1024 * 1024;

// Where reading a file stopped.
enum class FileFailure {
    None,
    Missing,   // there is no such file; `error` says so as opening it did
    NotAFile,  // a folder, a named pipe or a device: refused before anything is read from it
    TooLarge,  // larger than maxFileBytes: refused before anything is read from it
    NotOpened, // the file could not be opened (no permission, ...)
    NotRead,   // the file was opened but reading it failed
    NotRtf,    // empty, or not an RTF document
    Damaged,   // RTF that the reader cannot read
};

// The outcome of reading a file. On failure the target is untouched.
struct FileResult {
    FileFailure failure = FileFailure::None;
    // Why, in plain words: before the file is opened a phrase ("it is not a regular file", "it is larger than 256
    // MB"); for opening and reading, the system's words; for the content, the RTF reader's sentence ("The file is
    // not an RTF document.").
    QString error;
    SkippedContent skipped; // what the file held beyond what was read
    explicit operator bool() const { return failure == FileFailure::None; }
};

struct FileOptions {
    // Tell a file that is not RTF from its first few kilobytes, without reading the rest: for reading many files of
    // which some may be large and not documents at all. A file whose RTF starts only after that much white space is
    // then refused as not RTF.
    bool judgeByStart = false;
};

// Replaces the whole content of `document` with the RTF document in the file at `path`.
FileResult readFile(const QString& path, QTextDocument& document, FileOptions options = {});

// Reads only the text of the RTF document in the file at `path`, as rtf::readText does.
FileResult readFileText(const QString& path, QString& text, FileOptions options = {});

} // namespace rtf
