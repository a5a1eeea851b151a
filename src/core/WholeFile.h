#pragma once

#include <QByteArray>
#include <QString>

namespace plotvane {

// Writes `data` to a temporary file that replaces the file at `path` only when every byte of it is on disk, so a
// failed write leaves the old file as it was. Returns why it failed, or empty.
QString writeWholeFile(const QString& path, const QByteArray& data);

} // namespace plotvane
