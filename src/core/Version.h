#pragma once

#include <QString>

namespace plotvane {

// The program's version, shown as "Version: 1.0.0" on the splash window and "Version 1.0.0" in the About box.
inline QString versionNumbers() {
    return QStringLiteral("%1.%2.%3")
        .arg(PLOTVANE_VERSION_MAJOR)
        .arg(PLOTVANE_VERSION_MINOR)
        .arg(PLOTVANE_VERSION_PATCH);
}

} // namespace plotvane
