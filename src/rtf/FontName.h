#pragma once

#include <QString>

namespace rtf::detail {

// A font name as the font table can hold it: no control characters, none of the table's own syntax (`;` ends an
// entry, `\ { }` are RTF's), no white space at either end. Reader and writer both keep names in this form, so a
// name read from a file is written back the same, and a name written is read back the same.
inline QString fontTableName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != ';' && u != '\\' && u != '{' && u != '}' && u != 0x7F)
            out += c;
    }
    return out.trimmed();
}

} // namespace rtf::detail
