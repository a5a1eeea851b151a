#pragma once

#include <QString>

#include <initializer_list>

namespace plotvane {

// One piece of a generated document: the number of line breaks (CR LF) in front of it, then its text, which may hold
// line breaks of its own.
struct TextRow {
    int breaks;
    QString text;
};

// The rows in order, each preceded by its line breaks. The text ends with the last row's text.
QString joinRows(std::initializer_list<TextRow> rows);

} // namespace plotvane
