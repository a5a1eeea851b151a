#pragma once

#include "Files.h"

#include <QFileInfo>
#include <QString>

namespace plotvane::test {

// The expected text in tests/data/<path>. The file holds LF line breaks; every line break of a generated document is
// CR LF, so each LF is read as CR LF.
inline QString golden(const QString& path) {
    const QString file = QStringLiteral(PLOTVANE_TEST_DATA "/") + path;
    if (!QFileInfo(file).isReadable())
        qFatal("cannot read %s", qPrintable(file));
    return QString::fromUtf8(readFile(file)).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace plotvane::test
