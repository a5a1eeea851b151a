#pragma once

#include <QSqlDatabase>
#include <QString>

namespace plotvane::snippets {

// An SQLite connection of its own, under a name no other connection uses, removed again when this goes.
class SqlConnection {
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens the existing file `path` for reading and writing; never creates it. With `mayCreate`, a missing file is
    // created.
    bool open(const QString& path, bool mayCreate = false);
    QSqlDatabase& database() { return database_; }
    QString errorText() const;

private:
    QString name_;
    QSqlDatabase database_;
};

} // namespace plotvane::snippets
