#pragma once

#include "Files.h"
#include "snippets/SnippetDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariant>

namespace plotvane::test {

// Reads and writes a database file directly, beside the code under test, on a connection of its own.
class DirectSql {
public:
    explicit DirectSql(const QString& path) : name_(QStringLiteral("direct-") + QString::number(++count())) {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        database.setDatabaseName(path);
        if (!database.open())
            qFatal("cannot open %s", qPrintable(path));
    }
    ~DirectSql() {
        QSqlDatabase::database(name_).close();
        QSqlDatabase::removeDatabase(name_);
    }

    void exec(const QString& statement, const QVariantList& values = {}) const {
        QSqlQuery query(QSqlDatabase::database(name_));
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    }

    QSqlQuery query() const { return QSqlQuery(QSqlDatabase::database(name_)); }

    // Every row of `table`, in row order, each value as SQLite holds it.
    QList<QVariantList> rows(const QString& table = QStringLiteral("MainDataBase")) const {
        QSqlQuery query(QSqlDatabase::database(name_));
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
            qFatal("%s", qPrintable(query.lastError().text()));
        QList<QVariantList> found;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            found << row;
        }
        return found;
    }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    QString name_;
};

// Another program holding the database file locked, as from the start of a write: no one else can read or write it
// until release().
class FileLock {
public:
    explicit FileLock(const QString& path) : sql_(path) { sql_.exec(QStringLiteral("BEGIN EXCLUSIVE")); }
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    void release() {
        if (held_)
            sql_.exec(QStringLiteral("COMMIT"));
        held_ = false;
    }

private:
    DirectSql sql_;
    bool held_ = true;
};

// A snippet whose every column says what it is: entry(7, "jump") has ID 7, name "jump", code "code of jump", ...
inline QVariantList entry(const QVariant& id, const QString& name, const QVariant& registered = 1) {
    QVariantList values{id, name};
    for (int column = 2; column < snippets::columnCount; ++column) {
        if (column == snippets::yesNoColumn)
            values << registered;
        else
            values << QString::fromUtf8(snippets::columnNames[column]) + QStringLiteral(" of ") + name;
    }
    return values;
}

// A snippet of a name and code (and an author), its other text columns empty, ticked in the yes/no column.
inline QVariantList snippet(const QVariant& id, const QString& name, const QString& code, const QString& author = {}) {
    QVariantList values(snippets::columnCount);
    values[0] = id;
    values[1] = name;
    values[2] = code;
    values[3] = author.isEmpty() ? QVariant() : QVariant(author);
    values[snippets::yesNoColumn] = 1;
    return values;
}

// Creates the snippet database at `path` holding `entries`.
inline void createDatabase(const QString& path, const QList<QVariantList>& entries = {}) {
    bool created = false;
    QString error;
    if (!snippets::createSnippetDatabase(path, &created, &error) || !created)
        qFatal("cannot create %s: %s", qPrintable(path), qPrintable(error));
    DirectSql sql(path);
    const QString marks = QStringList(snippets::columnCount, QStringLiteral("?")).join(QLatin1Char(','));
    for (const QVariantList& values : entries)
        sql.exec(QStringLiteral("INSERT INTO MainDataBase VALUES (%1)").arg(marks), values);
}

// Creates the snippet database at `path` holding `entries` as a program of an earlier day made it: the table alone,
// without the word index that searching uses.
inline void createDatabaseWithoutIndex(const QString& path, const QList<QVariantList>& entries = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    DirectSql sql(path);
    QStringList columns;
    for (int column = 0; column < snippets::columnCount; ++column)
        columns << snippets::quoteIdentifier(QString::fromUtf8(snippets::columnNames[column])) +
                       (column == 0 ? QStringLiteral(" INTEGER PRIMARY KEY") : QString());
    sql.exec(QStringLiteral("CREATE TABLE MainDataBase (%1)").arg(columns.join(QLatin1Char(','))));
    sql.exec(QStringLiteral("BEGIN"));
    const QString marks = QStringList(snippets::columnCount, QStringLiteral("?")).join(QLatin1Char(','));
    for (const QVariantList& values : entries)
        sql.exec(QStringLiteral("INSERT INTO MainDataBase VALUES (%1)").arg(marks), values);
    sql.exec(QStringLiteral("COMMIT"));
}

// Every value of every entry of the snippet table as the file holds it, type and bytes, an entry a line: text also
// as the bytes stored (which need not be UTF-8), a real number with every digit it has.
inline QStringList storedRows(const QString& path) {
    DirectSql sql(path);
    QSqlQuery query = sql.query();
    QStringList columns;
    for (int column = 0; column < snippets::columnCount; ++column)
        columns << QStringLiteral("CASE typeof(%1) WHEN 'text' THEN quote(%1) || ' x' || hex(%1) "
                                  "WHEN 'real' THEN 'real ' || printf('%!.17g', %1) ELSE quote(%1) END")
                       .arg(snippets::quoteIdentifier(QString::fromUtf8(snippets::columnNames[column])));
    if (!query.exec(QStringLiteral("SELECT %1 FROM MainDataBase ORDER BY rowid").arg(columns.join(QLatin1Char(',')))))
        qFatal("%s", qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < snippets::columnCount; ++column)
            values << query.value(column).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace plotvane::test
