#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace plotvane::test {

// The entry of the golden files in tests/data/snippetentry, in column order, as the database holds it; `registered`
// is its "registered" column, which each test gives as it needs it.
inline QVariantList goldenEntry(const QVariant& registered) {
    return {12,
            QStringLiteral("Jump on space"),
            QStringLiteral("if keyboard_check(vk_space)\r\n{\r\n    vspeed = -8;\r\n}"),
            QStringLiteral("Ann \"the coder\" O'Neil"),
            QStringLiteral("2004-03-01"),
            QStringLiteral("2004-04-02"),
            QStringLiteral("Step"),
            QStringLiteral("5.3"),
            QStringLiteral("yes"),
            QStringLiteral("none"),
            registered,
            QStringLiteral("free to use"),
            QStringLiteral("9")};
}

} // namespace plotvane::test
