#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plotvane::snippets {

enum class ExportFormat { Json, Markdown };

// The entries of the snippet table, in the order of their row numbers: all of them, or those of `only` (row numbers,
// ascending). JSON: an array of objects keyed by the thirteen column names, each value as stored (text, number or
// null), in UTF-8. Markdown: a section per entry, its name as a heading, the other columns as a list and the code in
// a fenced block. Empty with `error` set when the entries could not be read.
QByteArray exportEntries(const QSqlDatabase& database, const std::optional<std::vector<qint64>>& only,
                         ExportFormat format, QString* error);

struct ImportResult {
    std::vector<qint64> added; // the row numbers of the entries written, in order
    int renumbered = 0;        // entries whose ID was taken, given a new one
    QString error;             // why nothing was written, naming the file; empty when it all went in
};

// Writes the entries of `files` into the snippet table in one transaction: JSON as exportEntries writes it (an entry
// whose ID is taken gets a new one), and .gml or .txt files, one entry each, named after the file, its content the
// code, added today. A file that cannot be read or is not what it should be (broken JSON, an unknown column, a file
// that is not text) writes nothing of the whole import.
ImportResult importEntries(const QSqlDatabase& database, const QStringList& files);

} // namespace plotvane::snippets
