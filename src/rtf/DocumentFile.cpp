#include "rtf/DocumentFile.h"

#include "rtf/RtfScanner.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace rtf {

namespace {

// Enough of a file's start to tell whether it is RTF.
constexpr qint64 startBytes = 4096;

FileResult failed(FileFailure failure, const QString& error) {
    return {failure, error, {}};
}

// The bytes of the file at `path` into `data`, or why they cannot be had.
FileResult readBytes(const QString& path, FileOptions options, QByteArray& data) {
    // Only a regular file is read: opening a named pipe would wait for a writer, and a device such as /dev/zero never
    // ends. A missing file is left to opening it, which says why.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failed(FileFailure::NotAFile, QStringLiteral("it is not a regular file"));
    if (info.size() > maxFileBytes)
        return failed(FileFailure::TooLarge,
                      QStringLiteral("it is larger than %1 MB").arg(maxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(info.exists() ? FileFailure::NotOpened : FileFailure::Missing, file.errorString());
    if (options.judgeByStart) {
        data = file.read(startBytes);
        if (file.error() != QFileDevice::NoError)
            return failed(FileFailure::NotRead, file.errorString());
        if (!startsAsRtf(data))
            return failed(FileFailure::NotRtf,
                          detail::errorMessage(data.isEmpty() ? detail::ScanError::Empty : detail::ScanError::NotRtf));
    }
    data += file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(FileFailure::NotRead, file.errorString());
    return {};
}

// What the RTF reader made of the bytes.
FileResult outcome(const QByteArray& data, const ReadResult& read) {
    if (!read)
        return failed(startsAsRtf(data) ? FileFailure::Damaged : FileFailure::NotRtf, read.error);
    return {FileFailure::None, {}, read.skipped};
}

} // namespace

FileResult readFile(const QString& path, QTextDocument& document, FileOptions options) {
    QByteArray data;
    if (FileResult bytes = readBytes(path, options, data); !bytes)
        return bytes;
    return outcome(data, read(data, document));
}

FileResult readFileText(const QString& path, QString& text, FileOptions options) {
    QByteArray data;
    if (FileResult bytes = readBytes(path, options, data); !bytes)
        return bytes;
    return outcome(data, readText(data, text));
}

} // namespace rtf
