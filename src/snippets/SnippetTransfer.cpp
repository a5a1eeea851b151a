#include "snippets/SnippetTransfer.h"

#include "core/MarkdownText.h"
#include "snippets/SnippetDatabase.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotvane::snippets {

namespace {

// Far more than any snippet collection, and small enough to read into memory at once.
constexpr qint64 maxImportBytes = qint64(256) * 1024 * 1024;

QString column(int index) {
    return QString::fromUtf8(columnNames[index]);
}

QString table() {
    return quoteIdentifier(QString::fromLatin1(tableName));
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// `text` as a JSON string: in quotes, with quotes, backslashes and control characters escaped.
void appendJsonString(QByteArray& out, const QByteArray& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// A value as the file holds it, read with its kind (SQLite's storage class); text as its bytes, so that text that is
// not UTF-8 comes out as it is stored.
struct Stored {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    QVariant value; // qint64, double, or the bytes of the text or binary data
};

// The columns of the entries' query for `storedValue`: each column's kind and its value.
QString storedColumns() {
    QStringList columns;
    for (int i = 0; i < columnCount; ++i) {
        const QString name = quoteIdentifier(QString::fromUtf8(columnNames[i]));
        columns
            << QStringLiteral("typeof(%1), CASE WHEN typeof(%1) = 'text' THEN CAST(%1 AS BLOB) ELSE %1 END").arg(name);
    }
    return columns.join(QLatin1Char(','));
}

// Column `index` of the row `query` is on, whose columns from `first` on are those of storedColumns().
Stored storedValue(const QSqlQuery& query, int first, int index) {
    const QString type = query.value(first + 2 * index).toString();
    const QVariant value = query.value(first + 2 * index + 1);
    if (type == QLatin1String("integer"))
        return {Stored::Integer, value.toLongLong()};
    if (type == QLatin1String("real"))
        return {Stored::Real, value.toDouble()};
    if (type == QLatin1String("text"))
        return {Stored::Text, value.toByteArray()};
    if (type == QLatin1String("blob"))
        return {Stored::Blob, value.toByteArray()};
    return {};
}

// A real number as text that reads back to the same number: "inf" and "-inf" for the infinite ones.
QByteArray realText(double number) {
    if (std::isinf(number))
        return number < 0 ? "-inf" : "inf";
    return QByteArray::number(number, 'g', 17);
}

void appendJsonValue(QByteArray& out, const Stored& stored) {
    switch (stored.kind) {
    case Stored::Null:
        out += "null";
        return;
    case Stored::Integer:
        out += QByteArray::number(stored.value.toLongLong());
        return;
    case Stored::Real: {
        // A JSON reader takes a whole number for an integer, and has no infinite ones.
        const double number = stored.value.toDouble();
        if (std::isfinite(number) && number != std::floor(number)) {
            out += QByteArray::number(number, 'g', 17);
        } else {
            out += "{\"real\":";
            appendJsonString(out, realText(number));
            out += '}';
        }
        return;
    }
    case Stored::Text:
    case Stored::Blob: {
        const QByteArray bytes = stored.value.toByteArray();
        if (stored.kind == Stored::Text && bytes.isValidUtf8()) {
            appendJsonString(out, bytes);
            return;
        }
        out += "{\"base64\":\"" + bytes.toBase64() + '"';
        if (stored.kind == Stored::Text)
            out += ",\"type\":\"text\"";
        out += '}';
        return;
    }
    }
}

// Binary data where Markdown shows text: said to be such, its bytes in base64 (`inline`) or left for a block below.
QString binaryNote(const QByteArray& bytes, bool inline_) {
    QString note =
        QStringLiteral("(binary data, not text: %1 %2").arg(bytes.size()).arg(bytes.size() == 1 ? "byte" : "bytes");
    if (bytes.isEmpty())
        return note + QLatin1Char(')');
    if (inline_)
        return note + QStringLiteral(", in base64: ") + QString::fromLatin1(bytes.toBase64()) + QLatin1Char(')');
    return note + QStringLiteral(", in base64 below)");
}

// A value as the Markdown export shows it: the text, the number, nothing for an empty column; binary data as it is
// (the code) or said to be such.
QVariant shownValue(const Stored& stored, bool code) {
    switch (stored.kind) {
    case Stored::Null:
        return QString();
    case Stored::Integer:
    case Stored::Real:
        return stored.value.toString();
    case Stored::Text:
        return QString::fromUtf8(stored.value.toByteArray());
    case Stored::Blob:
        return code ? stored.value : QVariant(binaryNote(stored.value.toByteArray(), true));
    }
    return {};
}

QString lines(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified;
}

void appendMarkdown(QByteArray& out, const QVariantList& values) {
    QString section;
    const QString name = values[1].toString().simplified();
    section += QStringLiteral("## ") + (name.isEmpty() ? QStringLiteral("(no name)") : markdown::escapedHeading(name)) +
               QStringLiteral("\n\n");
    for (int i = 0; i < columnCount; ++i) {
        if (i == 1 || i == 2)
            continue;
        // Lines after the first stay within the item.
        const QString value =
            markdown::escaped(lines(values[i].toString()), false).replace(QLatin1Char('\n'), QStringLiteral("\n  "));
        section += QStringLiteral("- ") + column(i) + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    if (values[2].typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = values[2].toByteArray();
        section += QLatin1Char('\n') + column(2) + QStringLiteral(": ") + binaryNote(bytes, false) + QLatin1Char('\n');
        if (!bytes.isEmpty()) {
            QString base64 = QString::fromLatin1(bytes.toBase64());
            for (qsizetype at = 76; at < base64.size(); at += 77)
                base64.insert(at, QLatin1Char('\n'));
            section += QStringLiteral("\n```\n") + base64 + QStringLiteral("\n```\n");
        }
        out += (section + QLatin1Char('\n')).toUtf8();
        return;
    }
    // A fence longer than any run of backticks in the code.
    const QString code = lines(values[2].toString());
    const QString fence = markdown::backtickFence(code, 3);
    section += QLatin1Char('\n') + fence + QStringLiteral("gml\n") + code;
    if (!code.isEmpty() && !code.endsWith(QLatin1Char('\n')))
        section += QLatin1Char('\n');
    section += fence + QStringLiteral("\n\n");
    out += section.toUtf8();
}

// Why `path` cannot be read as an import, decided before it is read, or empty.
QString unreadable(const QFileInfo& file) {
    if (!file.exists())
        return QStringLiteral("it does not exist");
    if (!file.isFile())
        return QStringLiteral("it is not a regular file");
    if (file.size() > maxImportBytes)
        return QStringLiteral("it is larger than %1 MB").arg(maxImportBytes / (1024 * 1024));
    return {};
}

// Where the values of a JSON array begin and end, found without reading them (Qt reads each when it is written, so that
// a large file is read a piece at a time): false when `data` is not an array of values, as far as can be seen, and
// then Qt reads the whole file to say why.
bool splitArray(const QByteArray& data, std::vector<std::pair<qsizetype, qsizetype>>& values) {
    const qsizetype size = data.size();
    const auto space = [&](qsizetype at) {
        while (at < size && (data[at] == ' ' || data[at] == '\n' || data[at] == '\r' || data[at] == '\t'))
            ++at;
        return at;
    };
    qsizetype at = space(0);
    if (at >= size || data[at] != '[')
        return false;
    at = space(at + 1);
    if (at < size && data[at] == ']')
        return space(at + 1) == size;
    while (at < size) {
        const qsizetype start = at;
        int depth = 0;
        bool inString = false;
        for (; at < size; ++at) {
            const char c = data[at];
            if (inString) {
                if (c == '\\')
                    ++at;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
                break;
            }
        }
        if (at >= size || at == start)
            return false;
        values.emplace_back(start, at);
        at = space(at);
        if (at < size && data[at] == ']')
            return space(at + 1) == size;
        if (at >= size || data[at] != ',')
            return false;
        at = space(at + 1);
    }
    return false;
}

// One entry to write: its values by column index; those of `asText` are bytes written as text.
struct Entry {
    QHash<int, QVariant> values;
    QSet<int> asText;
};

// A file of an import, read: a JSON export as its entries, not yet read themselves, or a code file as its entry.
struct ReadFile {
    QString path;
    QByteArray data;
    std::vector<std::pair<qsizetype, qsizetype>> entries; // the JSON array's values in `data`
    QJsonArray whole;                                     // or the array as Qt read it
    std::optional<Entry> code;

    qsizetype count() const { return code ? 1 : qsizetype(entries.size()) + whole.size(); }
};

struct Import {
    const QSqlDatabase& database;
    ImportResult result;
    QHash<QString, QSqlQuery> inserts; // by the columns they write
    std::optional<QSqlQuery> taken;

    bool fail(const QString& file, const QString& reason) {
        result.error = QStringLiteral("Nothing was imported: \"%1\" %2.").arg(shown(file), reason);
        return false;
    }

    // Writes one entry; a taken ID is left for the engine to give.
    bool write(Entry entry, const QString& file) {
        QHash<int, QVariant>& values = entry.values;
        if (values.contains(0) && !values.value(0).isNull()) {
            if (!taken) {
                taken.emplace(database);
                taken->prepare(
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table(), quoteIdentifier(column(0))));
            }
            taken->addBindValue(values.value(0));
            if (!taken->exec())
                return fail(file, taken->lastError().databaseText());
            const bool isTaken = taken->next();
            taken->finish();
            if (isTaken) {
                values.remove(0);
                ++result.renumbered;
            }
        }
        QList<int> indexes = values.keys();
        std::sort(indexes.begin(), indexes.end());
        QStringList names;
        QStringList marks;
        for (int index : indexes) {
            names << quoteIdentifier(column(index));
            marks << (entry.asText.contains(index) ? QStringLiteral("CAST(? AS TEXT)") : QStringLiteral("?"));
        }
        const QString statement = names.isEmpty()
                                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table())
                                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        auto insert = inserts.find(statement);
        if (insert == inserts.end()) {
            insert = inserts.insert(statement, QSqlQuery(database));
            insert->prepare(statement);
        }
        for (int index : indexes)
            insert->addBindValue(values.value(index));
        if (!insert->exec())
            return fail(file, insert->lastError().databaseText());
        result.added.push_back(insert->lastInsertId().toLongLong());
        return true;
    }

    static int columnIndex(const QString& name) {
        for (int i = 0; i < columnCount; ++i) {
            if (name == column(i))
                return i;
        }
        return -1;
    }

    // A value that JSON holds as an object, as exportEntries writes it: binary data, text that is not UTF-8, or a
    // real number JSON cannot carry; false when it is none of them.
    static bool objectValue(const QJsonObject& object, QVariant& value, bool& asText) {
        const QStringList keys = object.keys();
        if (keys == QStringList{QStringLiteral("real")} && object.value(keys[0]).isString()) {
            const QString text = object.value(keys[0]).toString();
            bool ok = true;
            const double number = text == QLatin1String("inf")    ? std::numeric_limits<double>::infinity()
                                  : text == QLatin1String("-inf") ? -std::numeric_limits<double>::infinity()
                                                                  : text.toDouble(&ok);
            value = number;
            return ok;
        }
        const QJsonValue base64 = object.value(QStringLiteral("base64"));
        const QJsonValue type = object.value(QStringLiteral("type"));
        if (!base64.isString() || keys.size() != (type.isUndefined() ? 1 : 2))
            return false;
        if (!type.isUndefined() && type != QJsonValue(QStringLiteral("text")))
            return false;
        const auto decoded =
            QByteArray::fromBase64Encoding(base64.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        // Empty binary data, not an empty column: a null array would be written as nothing.
        value = decoded.decoded.isNull() ? QByteArray("", 0) : decoded.decoded;
        asText = !type.isUndefined();
        return true;
    }

    bool entry(const QString& file, const QJsonValue& item, qsizetype number) {
        if (!item.isObject())
            return fail(file, QStringLiteral("holds something that is not an entry (number %1)").arg(number));
        const QJsonObject object = item.toObject();
        Entry entry;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const int index = columnIndex(it.key());
            if (index < 0)
                return fail(
                    file,
                    QStringLiteral("has an entry with a column this database does not have, \"%1\"").arg(it.key()));
            const QJsonValue value = it.value();
            if (value.isNull()) {
                entry.values.insert(index, QVariant());
            } else if (value.isString()) {
                // Empty text, not an empty column.
                const QString text = value.toString();
                entry.values.insert(index, text.isNull() ? QStringLiteral("") : text);
            } else if (value.isBool()) {
                entry.values.insert(index, value.toBool() ? 1 : 0);
            } else if (value.isDouble()) {
                // Qt reads a number without a fraction that fits 64 bits as an integer, exactly.
                const QVariant number = value.toVariant();
                if (number.typeId() == QMetaType::LongLong)
                    entry.values.insert(index, number.toLongLong());
                else
                    entry.values.insert(index, number.toDouble());
            } else {
                QVariant stored;
                bool asText = false;
                if (!value.isObject() || !objectValue(value.toObject(), stored, asText))
                    return fail(file, QStringLiteral("has a value of \"%1\" that is neither text, binary data, a "
                                                     "number nor empty")
                                          .arg(it.key()));
                entry.values.insert(index, stored);
                if (asText)
                    entry.asText.insert(index);
            }
        }
        return write(std::move(entry), file);
    }

    bool invalidJson(const QString& file, const QJsonParseError& parse, qsizetype offset) {
        return fail(file, QStringLiteral("is not valid JSON (%1 at character %2)")
                              .arg(parse.errorString())
                              .arg(offset + parse.offset));
    }

    // Reads a JSON export into `read`: where its entries are, or, when that cannot be seen, the whole array.
    bool json(ReadFile& read) {
        if (splitArray(read.data, read.entries))
            return true;
        read.entries.clear();
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(read.data, &parse);
        if (parse.error != QJsonParseError::NoError)
            return invalidJson(read.path, parse, 0);
        if (!document.isArray())
            return fail(read.path, QStringLiteral("does not hold a list of entries"));
        read.whole = document.array();
        return true;
    }

    // Writes entry `index` of `read`: Qt reads it now.
    bool jsonEntry(const ReadFile& read, qsizetype index) {
        if (index < read.whole.size())
            return entry(read.path, read.whole.at(index), index + 1);
        const auto [start, end] = read.entries[index];
        // Within brackets, so that a value that is not an object reads too.
        QByteArray value = read.data.mid(start, end - start);
        value.prepend('[').append(']');
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(value, &parse);
        if (parse.error != QJsonParseError::NoError || document.array().size() != 1) {
            // As Qt reads the whole file, which says where.
            QJsonDocument::fromJson(read.data, &parse);
            return invalidJson(read.path, parse, 0);
        }
        return entry(read.path, document.array().at(0), index + 1);
    }

    bool text(ReadFile& read) {
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString code = decode(read.data);
        if (decode.hasError() || read.data.contains('\0'))
            return fail(read.path, QStringLiteral("is not a text file"));
        if (code.startsWith(QChar(0xfeff)))
            code.remove(0, 1);
        // Line endings as the code box writes them.
        code = lines(code).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        Entry entry;
        entry.values.insert(1, QFileInfo(read.path).completeBaseName());
        entry.values.insert(2, code);
        entry.values.insert(5, QDate::currentDate().toString(Qt::ISODate));
        read.code = std::move(entry);
        read.data.clear();
        return true;
    }

    bool file(ReadFile& read) {
        const QString& path = read.path;
        const QFileInfo info(path);
        if (const QString reason = unreadable(info); !reason.isEmpty())
            return fail(path, QStringLiteral("could not be read: ") + reason);
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return fail(path, QStringLiteral("could not be read: ") + input.errorString());
        read.data = input.readAll();
        if (input.error() != QFileDevice::NoError)
            return fail(path, QStringLiteral("could not be read: ") + input.errorString());
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("json"))
            return json(read);
        if (suffix == QLatin1String("gml") || suffix == QLatin1String("txt"))
            return text(read);
        return fail(path, QStringLiteral("is neither a JSON export (.json) nor a code file (.gml or .txt)"));
    }
};

// An import reports its progress every this many entries, and sooner when this long has passed since its last report
// (a large entry, or the word index merging its parts, can take a while), so that the progress box answers the user.
constexpr int progressStep = 100;
constexpr qint64 progressEveryMs = 40;

} // namespace

QByteArray exportEntries(const QSqlDatabase& database, const std::optional<std::vector<qint64>>& only,
                         ExportFormat format, QString* error) {
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(storedColumns(), table()))) {
        *error = query.lastError().databaseText();
        return {};
    }
    QByteArray out;
    QList<QByteArray> keys;
    for (int i = 0; i < columnCount; ++i) {
        QByteArray key;
        appendJsonString(key, column(i).toUtf8());
        keys << key + ':';
    }
    bool first = true;
    if (format == ExportFormat::Json)
        out += '[';
    QVariantList values(columnCount);
    while (query.next()) {
        if (only && !std::binary_search(only->begin(), only->end(), query.value(0).toLongLong()))
            continue;
        if (format == ExportFormat::Json) {
            out += first ? "\n{" : ",\n{";
            for (int i = 0; i < columnCount; ++i) {
                if (i > 0)
                    out += ',';
                out += keys[i];
                appendJsonValue(out, storedValue(query, 1, i));
            }
            out += '}';
        } else {
            for (int i = 0; i < columnCount; ++i)
                values[i] = shownValue(storedValue(query, 1, i), i == 2);
            appendMarkdown(out, values);
        }
        first = false;
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().databaseText();
        return {};
    }
    if (format == ExportFormat::Json)
        out += first ? "]\n" : "\n]\n";
    return out;
}

ImportResult importEntries(const QSqlDatabase& database, const QStringList& files, const ImportProgress& progress) {
    Import import{database, {}, {}, {}};
    const auto nothing = [&] {
        import.inserts.clear();
        import.taken.reset();
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        import.result.added.clear();
        import.result.renumbered = 0;
        return import.result;
    };
    // Every file is read and checked before anything is written; a JSON export's entries are read as they are
    // written.
    std::vector<ReadFile> read(files.size());
    int total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        read[i].path = files[i];
        if (!import.file(read[i]))
            return import.result;
        total += int(read[i].count());
    }
    if (progress && !progress(0, total)) {
        import.result.cancelled = true;
        return import.result;
    }
    QSqlQuery begin(database);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        import.result.error = QStringLiteral("Nothing was imported: the snippet database could not be written (%1).")
                                  .arg(begin.lastError().databaseText());
        return import.result;
    }
    int done = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    for (ReadFile& file : read) {
        for (qsizetype i = 0; i < file.count(); ++i) {
            if (!(file.code ? import.write(std::move(*file.code), file.path) : import.jsonEntry(file, i)))
                return nothing();
            ++done;
            if (progress && (done % progressStep == 0 || sinceReport.hasExpired(progressEveryMs))) {
                sinceReport.restart();
                if (!progress(done, total)) {
                    import.result.cancelled = true;
                    return nothing();
                }
            }
        }
        file = {};
    }
    if (progress && !progress(total, total)) {
        import.result.cancelled = true;
        return nothing();
    }
    import.inserts.clear();
    import.taken.reset();
    QSqlQuery commit(database);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        import.result.error = QStringLiteral("Nothing was imported: the snippet database could not be written (%1).")
                                  .arg(commit.lastError().databaseText());
        return nothing();
    }
    return import.result;
}

} // namespace plotvane::snippets
