/*
 * Concatenates rows in order, putting row.breaks CR LF pairs before each row's text, with none
 * after the last.
 */
#include "wizards/GeneratedText.h"

namespace plotvane {

QString joinRows(std::initializer_list<TextRow> rows) {
    const QString lineBreak = QStringLiteral("\r\n");
    QString text;
    for (const TextRow& row : rows)
        text += lineBreak.repeated(row.breaks) + row.text;
    return text;
}

} // namespace plotvane
