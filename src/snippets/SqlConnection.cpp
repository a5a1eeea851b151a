#include "snippets/SqlConnection.h"

#include <QSqlError>
#include <QUrl>

#include <atomic>

namespace plotvane::snippets {

namespace {

std::atomic<int> connections{0};

} // namespace

SqlConnection::SqlConnection()
    : name_(QStringLiteral("plotvane-snippets-") + QString::number(++connections)),
      database_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_)) {}

SqlConnection::~SqlConnection() {
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool SqlConnection::open(const QString& path, bool mayCreate) {
    // As a URI, so that SQLite can be told not to create a file that is missing.
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(mayCreate ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
    database_.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    database_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=15000"));
    return database_.open();
}

QString SqlConnection::errorText() const {
    return database_.lastError().text();
}

} // namespace plotvane::snippets
