#include "core/WholeFile.h"

#include <QSaveFile>

namespace plotvane {

QString writeWholeFile(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file at once and its failure shows here: a failure met while a
    // buffer is flushed at commit() would go unnoticed, and the cut-off file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // A write may take only part of the data (a full disk, a size limit); the rest is offered again, so that a
    // second refusal says why.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 step = file.write(data.constData() + written, data.size() - written);
        if (step <= 0) {
            const QString reason = step < 0 ? file.errorString() : QStringLiteral("the disk took no more data");
            file.cancelWriting();
            return reason;
        }
        written += step;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace plotvane
