#include "snippets/SqlConnection.h"

#include <QSqlError>
#include <QUrl>

#include <atomic>

namespace plotvane::snippets {

namespace {

std::atomic<int> connections{0};
constexpr int lockWaitMilliseconds = 2000;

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
    // A file another program holds locked is waited for a moment only: the wait blocks the window, so beyond it the
    // user is asked (see RecordSet).
    database_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMilliseconds));
    return database_.open();
}

QString SqlConnection::errorText() const {
    return database_.lastError().text();
}

} // namespace plotvane::snippets
