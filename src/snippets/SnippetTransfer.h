#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace plotvane::snippets {

enum class ExportFormat { Json, Markdown };

// The entries of the snippet table, in the order of their row numbers: all of them, or those of `only` (row numbers,
// ascending). JSON: an array of objects keyed by the thirteen column names, in UTF-8, each value as stored: text as a
// string, a number, or null; what a JSON value cannot carry as it is, as an object that says what it is:
// {"base64": "…"} binary data (a BLOB another program wrote), {"base64": "…", "type": "text"} text whose bytes are
// not UTF-8, {"real": "…"} a real number that reads as a whole one ("3", "-0") or is infinite ("inf", "-inf").
// importEntries reads every one of them back to the same bytes. Markdown: a section per entry, its name as a heading,
// the other columns as a list and the code in a fenced block; binary data is said to be such and given in base64.
// Empty with `error` set when the entries could not be read.
QByteArray exportEntries(const QSqlDatabase& database, const std::optional<std::vector<qint64>>& only,
                         ExportFormat format, QString* error);

struct ImportResult {
    std::vector<qint64> added; // the row numbers of the entries written, in order
    int renumbered = 0;        // entries whose ID was taken, given a new one
    QString error;             // why nothing was written, naming the file; empty when it all went in
    bool cancelled = false;    // the user stopped it: nothing was written
};

// How far an import has come: `done` of `total` entries written, (0, total) before the first and every so many
// after. False stops the import, and nothing of it is written.
using ImportProgress = std::function<bool(int done, int total)>;

// Writes the entries of `files` into the snippet table in one transaction: JSON as exportEntries writes it (an entry
// whose ID is taken gets a new one), and .gml or .txt files, one entry each, named after the file, its content the
// code, added today. A file that cannot be read or is not what it should be (broken JSON, an unknown column, a file
// that is not text) writes nothing of the whole import. A JSON export's entries are read one at a time as they are
// written, so that `progress` is told in time however large the file.
ImportResult importEntries(const QSqlDatabase& database, const QStringList& files, const ImportProgress& progress = {});

} // namespace plotvane::snippets
