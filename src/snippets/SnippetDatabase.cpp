/*
 * Holds the stored data settings of the database window and creates a new snippet database only
 * where no file stands. createSnippetDatabase makes the folder, lets QTemporaryFile reserve a
 * fresh name beside the target, and has buildInto create the snippet table and, where SQLite
 * allows, the word index in that file. It then renames the file onto the target path. Either the
 * finished database appears under the path or nothing does.
 */
#include "snippets/SnippetDatabase.h"

#include "snippets/SnippetSearch.h"
#include "snippets/SqlConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace plotvane::snippets {

const QString connectionString = QStringLiteral(
    R"(PROVIDER=MSDataShape;Data PROVIDER=Microsoft.Jet.OLEDB.3.51;Data Source=C:\Plotvane GML Database.mdb;)");

const QString recordSource = QStringLiteral(
    R"(SHAPE {select ID,[Name Of Code],[GML Code],[Created By],[Date Of GML Code Creation],[Date This Code Was Added To This Database],[Event It's Used In],[Game Maker Version],[Used Commonly],[DLL's That This Code Uses],[Is A Registered Version Of Game Maker Required To Use This Code],[What Vizizar Is This Code Under],[Rating Out Of 10 Where 10 Is Best] from MainDataBase} AS ParentCMD APPEND ({select ID,[Name Of Code],[GML Code],[Created By],[Date Of GML Code Creation],[Date This Code Was Added To This Database],[Event It's Used In],[Game Maker Version],[Used Commonly],[DLL's That This Code Uses],[Is A Registered Version Of Game Maker Required To Use This Code],[What Vizizar Is This Code Under],[Rating Out Of 10 Where 10 Is Best] from MainDataBase } AS ChildCMD RELATE ID TO ID) AS ChildCMD)");

const QString databaseFileName = QStringLiteral("Plotvane GML Database.mdb");

// Each double quote inside is doubled, so a name like a"b becomes "a""b" and cannot end the
// identifier early.
QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

namespace {

// Builds the table from columnNames: column 0 as "ID" INTEGER PRIMARY KEY, column yesNoColumn (10)
// as BOOLEAN and every other column as TEXT.
QString createTableStatement() {
    QStringList columns;
    for (int i = 0; i < columnCount; ++i) {
        const QString name = quoteIdentifier(QString::fromUtf8(columnNames[i]));
        if (i == 0)
            columns << name + QStringLiteral(" INTEGER PRIMARY KEY"); // the engine numbers an entry given no ID
        else if (i == yesNoColumn)
            columns << name + QStringLiteral(" BOOLEAN");
        else
            columns << name + QStringLiteral(" TEXT");
    }
    return QStringLiteral("CREATE TABLE ") + quoteIdentifier(QString::fromLatin1(tableName)) + QStringLiteral(" (") +
           columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Builds the database in `path`, an empty file of our own.
bool buildInto(const QString& path, QString* error) {
    SqlConnection connection;
    if (!connection.open(path)) {
        *error = connection.errorText();
        return false;
    }
    QSqlQuery create(connection.database());
    if (!create.exec(createTableStatement())) {
        *error = create.lastError().text();
        return false;
    }
    // The word index that searching uses, where this system's SQLite has full-text search; without it, searching
    // reads every entry.
    create.exec(QStringLiteral("BEGIN"));
    // When any index statement fails, the rollback drops the ones already run, so no partial index
    // stays. The table itself was created before BEGIN, so the database is still built and
    // searching reads every entry.
    for (const QString& statement : searchIndexStatements()) {
        if (!create.exec(statement)) {
            create.exec(QStringLiteral("ROLLBACK"));
            return true;
        }
    }
    create.exec(QStringLiteral("COMMIT"));
    return true;
}

} // namespace

bool createSnippetDatabase(const QString& path, bool* created, QString* error) {
    *created = false;
    const QFileInfo target(path);
    // isSymLink() also catches a link whose target is missing, which exists() reports as absent
    // because it follows the link; such a path is left as it is.
    if (target.exists() || target.isSymLink())
        return true;
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The folder \"%1\" could not be created.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Built under a passing name and then moved into place, so that the name never stands for half a database,
    // and a file that appeared meanwhile is not replaced.
    QTemporaryFile building(folder + QStringLiteral("/.snippets-XXXXXX"));
    if (!building.open()) {
        *error = QStringLiteral("\"%1\" could not be created: %2")
                     .arg(QDir::toNativeSeparators(path), building.errorString());
        return false;
    }
    // Only the name is needed from here on; the file object still removes the file on destruction,
    // so a failed build leaves nothing behind.
    building.close();
    QString reason;
    if (!buildInto(building.fileName(), &reason)) {
        *error = QStringLiteral("\"%1\" could not be created: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    // QFile::rename does not overwrite an existing destination, so a file created at the path
    // during the build makes the rename fail here.
    if (!QFile::rename(building.fileName(), path)) {
        if (QFileInfo::exists(path))
            return true; // someone else created it in the meantime: theirs stays
        *error = QStringLiteral("\"%1\" could not be created.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The file now lives under the target name; auto-removal is turned off so the destructor does
    // not try to delete the temporary name.
    building.setAutoRemove(false);
    *created = true;
    return true;
}

} // namespace plotvane::snippets
