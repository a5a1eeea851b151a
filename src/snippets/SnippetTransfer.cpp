#include "snippets/SnippetTransfer.h"

#include "core/MarkdownText.h"
#include "snippets/SnippetDatabase.h"

#include <QDate>
#include <QDir>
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

void appendJsonValue(QByteArray& out, const QVariant& value) {
    if (value.isNull()) {
        out += "null";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            out += QByteArray::number(number, 'g', 17);
            return;
        }
        break;
    }
    case QMetaType::QByteArray:
        appendJsonString(out, value.toByteArray());
        return;
    default:
        break;
    }
    appendJsonString(out, value.toString().toUtf8());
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

struct Import {
    const QSqlDatabase& database;
    ImportResult result;
    QSet<QString> columns;

    // Writes one entry of `values` by column index; a taken ID is left for the engine to give.
    bool write(QHash<int, QVariant> values, const QString& file) {
        if (values.contains(0) && !values.value(0).isNull()) {
            QSqlQuery taken(database);
            taken.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table(), quoteIdentifier(column(0))));
            taken.addBindValue(values.value(0));
            if (!taken.exec())
                return fail(file, taken.lastError().databaseText());
            if (taken.next()) {
                values.remove(0);
                ++result.renumbered;
            }
        }
        QList<int> indexes = values.keys();
        std::sort(indexes.begin(), indexes.end());
        QStringList names;
        for (int index : indexes)
            names << quoteIdentifier(column(index));
        QSqlQuery insert(database);
        insert.prepare(names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table())
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(table(), names.join(QLatin1Char(',')),
                                                  QStringList(names.size(), QStringLiteral("?")).join(',')));
        for (int index : indexes)
            insert.addBindValue(values.value(index));
        if (!insert.exec())
            return fail(file, insert.lastError().databaseText());
        result.added.push_back(insert.lastInsertId().toLongLong());
        return true;
    }

    bool fail(const QString& file, const QString& reason) {
        result.error = QStringLiteral("Nothing was imported: \"%1\" %2.").arg(shown(file), reason);
        return false;
    }

    bool json(const QString& file, const QByteArray& data) {
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(data, &parse);
        if (parse.error != QJsonParseError::NoError)
            return fail(
                file,
                QStringLiteral("is not valid JSON (%1 at character %2)").arg(parse.errorString()).arg(parse.offset));
        if (!document.isArray())
            return fail(file, QStringLiteral("does not hold a list of entries"));
        const QJsonArray entries = document.array();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries[i].isObject())
                return fail(file, QStringLiteral("holds something that is not an entry (number %1)").arg(i + 1));
            const QJsonObject entry = entries[i].toObject();
            QHash<int, QVariant> values;
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const int index = columnIndex(it.key());
                if (index < 0)
                    return fail(
                        file,
                        QStringLiteral("has an entry with a column this database does not have, \"%1\"").arg(it.key()));
                const QJsonValue value = it.value();
                if (value.isNull()) {
                    values.insert(index, QVariant());
                } else if (value.isString()) {
                    values.insert(index, value.toString());
                } else if (value.isBool()) {
                    values.insert(index, value.toBool() ? 1 : 0);
                } else if (value.isDouble()) {
                    const double number = value.toDouble();
                    if (number == std::floor(number) && std::abs(number) < 9.0e15)
                        values.insert(index, qint64(number));
                    else
                        values.insert(index, number);
                } else {
                    return fail(
                        file,
                        QStringLiteral("has a value of \"%1\" that is neither text, a number nor empty").arg(it.key()));
                }
            }
            if (!write(values, file))
                return false;
        }
        return true;
    }

    bool text(const QString& file, const QByteArray& data) {
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString code = decode(data);
        if (decode.hasError() || data.contains('\0'))
            return fail(file, QStringLiteral("is not a text file"));
        if (code.startsWith(QChar(0xfeff)))
            code.remove(0, 1);
        // Line endings as the code box writes them.
        code = lines(code).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QHash<int, QVariant> values;
        values.insert(1, QFileInfo(file).completeBaseName());
        values.insert(2, code);
        values.insert(5, QDate::currentDate().toString(Qt::ISODate));
        return write(values, file);
    }

    static int columnIndex(const QString& name) {
        for (int i = 0; i < columnCount; ++i) {
            if (name == column(i))
                return i;
        }
        return -1;
    }

    bool file(const QString& path) {
        const QFileInfo info(path);
        if (const QString reason = unreadable(info); !reason.isEmpty())
            return fail(path, QStringLiteral("could not be read: ") + reason);
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return fail(path, QStringLiteral("could not be read: ") + input.errorString());
        const QByteArray data = input.readAll();
        if (input.error() != QFileDevice::NoError)
            return fail(path, QStringLiteral("could not be read: ") + input.errorString());
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("json"))
            return json(path, data);
        if (suffix == QLatin1String("gml") || suffix == QLatin1String("txt"))
            return text(path, data);
        return fail(path, QStringLiteral("is neither a JSON export (.json) nor a code file (.gml or .txt)"));
    }
};

} // namespace

QByteArray exportEntries(const QSqlDatabase& database, const std::optional<std::vector<qint64>>& only,
                         ExportFormat format, QString* error) {
    QStringList names;
    for (int i = 0; i < columnCount; ++i)
        names << quoteIdentifier(column(i));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(names.join(QLatin1Char(',')), table()))) {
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
                appendJsonValue(out, query.value(i + 1));
            }
            out += '}';
        } else {
            for (int i = 0; i < columnCount; ++i)
                values[i] = query.value(i + 1);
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

ImportResult importEntries(const QSqlDatabase& database, const QStringList& files) {
    Import import{database, {}, {}};
    QSqlQuery begin(database);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        import.result.error = QStringLiteral("Nothing was imported: the snippet database could not be written (%1).")
                                  .arg(begin.lastError().databaseText());
        return import.result;
    }
    for (const QString& path : files) {
        if (!import.file(path)) {
            QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
            import.result.added.clear();
            import.result.renumbered = 0;
            return import.result;
        }
    }
    QSqlQuery commit(database);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        import.result.error = QStringLiteral("Nothing was imported: the snippet database could not be written (%1).")
                                  .arg(commit.lastError().databaseText());
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        import.result.added.clear();
        import.result.renumbered = 0;
    }
    return import.result;
}

} // namespace plotvane::snippets
