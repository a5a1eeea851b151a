#pragma once

#include <QFile>
#include <QString>

namespace plotvane::test {

// The expected text in tests/data/<path>. The file holds LF line breaks; every line break of a generated document is
// CR LF, so each LF is read as CR LF.
inline QString golden(const QString& path) {
    QFile file(QStringLiteral(PLOTVANE_TEST_DATA "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll()).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace plotvane::test
