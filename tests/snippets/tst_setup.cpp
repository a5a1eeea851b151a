// plotvane-setup run as the user runs it: from the program folder, with the user's data folder in the environment.

#include "SnippetFixture.h"
#include "core/DocumentKinds.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <unistd.h>

using namespace plotvane;
using namespace plotvane::test;

namespace {

// One temporary install: a program folder holding a copy of plotvane-setup and a data home, both
// inside a QTemporaryDir that removes everything when the Machine goes.
struct Machine {
    QTemporaryDir dir;
    // dir is declared before these paths, so it already exists when their initialisers call
    // filePath; moving it below them would build the paths from an unready directory.
    QString programFolder = dir.filePath(QStringLiteral("Plotvane"));
    QString dataHome = dir.filePath(QStringLiteral("data"));
    // The database is expected under the data home's Plotvane folder, not in the program folder.
    QString database = dataHome + QStringLiteral("/Plotvane/Plotvane GML Database.mdb");
    QString output, errors;

    Machine() {
        QDir().mkpath(programFolder);
        // The program runs from its own copy in programFolder, so the kind folders it makes next
        // to itself land inside the temporary directory.
        QFile::copy(QStringLiteral(PLOTVANE_SETUP_PROGRAM), programFolder + QStringLiteral("/plotvane-setup"));
    }

    // Returns the exit code, with the program's standard output and error kept in output and
    // errors for the test to compare.
    int run() {
        QProcess setup;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only XDG_DATA_HOME is changed, so the program's user data folder resolves to dataHome
        // and the real user's data is never touched.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        setup.setProcessEnvironment(environment);
        setup.start(programFolder + QStringLiteral("/plotvane-setup"), {});
        // qFatal ends the whole test run instead of letting a hung setup be read as a result.
        if (!setup.waitForFinished(60000))
            qFatal("plotvane-setup did not finish");
        output = QString::fromUtf8(setup.readAllStandardOutput());
        errors = QString::fromUtf8(setup.readAllStandardError());
        // A crash reports -1, which matches neither 0 nor 1, so no test can pass on the exit code
        // of a process that did not finish normally.
        return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
    }
};

} // namespace

class SetupTest : public QObject {
    Q_OBJECT

private slots:
    void createsTheFoldersAndTheDatabase() {
        Machine m;
        QCOMPARE(m.run(), 0);
        QCOMPARE(m.output, QStringLiteral("Created the snippet database \"%1\".\n").arg(m.database));
        QCOMPARE(m.errors, QString());
        for (const DocumentKind& kind : documentKinds())
            QVERIFY2(QFileInfo(m.programFolder + QLatin1Char('/') + kind.folder).isDir(), qPrintable(kind.folder));

        DirectSql sql(m.database);
        QSqlQuery info = sql.query();
        // In SQLite's table_info rows, value 1 is the column name, 2 its declared type and 5
        // whether it is part of the primary key; the loop joins 2 and 5 into strings such as
        // "INTEGER key".
        QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(MainDataBase)")));
        QStringList columns;
        QStringList types;
        while (info.next()) {
            columns << info.value(1).toString();
            types << info.value(2).toString() + (info.value(5).toInt() ? QStringLiteral(" key") : QString());
        }
        // Every column is expected as TEXT except the ID, which is the integer key, and the yes/no
        // column, which is BOOLEAN.
        QStringList expectedTypes(snippets::columnCount, QStringLiteral("TEXT"));
        expectedTypes[0] = QStringLiteral("INTEGER key");
        expectedTypes[snippets::yesNoColumn] = QStringLiteral("BOOLEAN");
        QStringList expectedColumns;
        for (const char* name : snippets::columnNames)
            expectedColumns << QString::fromUtf8(name);
        QCOMPARE(columns, expectedColumns);
        QCOMPARE(types, expectedTypes);
        // A new database starts with no entries.
        QCOMPARE(sql.rows().size(), 0);

        // An entry given no ID is numbered by the engine.
        sql.exec(QStringLiteral("INSERT INTO MainDataBase (\"Name Of Code\") VALUES (?), (?)"), {"a", "b"});
        const QList<QVariantList> rows = sql.rows();
        QCOMPARE(rows[0][0].toInt(), 1);
        QCOMPARE(rows[1][0].toInt(), 2);
        // The word index that searching uses is there, and follows the entries.
        QSqlQuery words = sql.query();
        // A prefix query on the word table: 'b*' matches the word "b" of the second row only, so a
        // single rowid, 2, is expected.
        QVERIFY2(words.exec(QStringLiteral("SELECT rowid FROM MainDataBase_words WHERE MainDataBase_words MATCH 'b*'")),
                 qPrintable(words.lastError().text()));
        QVERIFY(words.next());
        QCOMPARE(words.value(0).toInt(), 2);
        QVERIFY(!words.next());
        // Nothing else is left behind in the data folder.
        QCOMPARE(QDir(QFileInfo(m.database).absolutePath())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(snippets::databaseFileName));
    }

    void leavesAnExistingFileAlone_data() {
        // A null QByteArray and the empty QByteArray("") are told apart by isNull: only the first
        // row is null and builds a real database, while the third writes a file of zero bytes.
        QTest::addColumn<QByteArray>("content"); // empty: a database with entries
        QTest::newRow("database with entries") << QByteArray();
        QTest::newRow("not a database") << QByteArray("these are my notes, not a database\n");
        QTest::newRow("empty file") << QByteArray("");
    }
    void leavesAnExistingFileAlone() {
        QFETCH(QByteArray, content);
        Machine m;
        if (content.isNull()) {
            QDir().mkpath(QFileInfo(m.database).absolutePath());
            createDatabase(m.database, {entry(3, QStringLiteral("kept"))});
        } else {
            QVERIFY(writeFile(m.database, content));
        }
        const QByteArray before = readFile(m.database);
        // The second run shows that the program also leaves the file alone after a run that
        // already found it there.
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(m.run(), 0);
            QCOMPARE(
                m.output,
                QStringLiteral("The snippet database \"%1\" is already there; it is left as it is.\n").arg(m.database));
            QCOMPARE(readFile(m.database), before);
        }
    }

    // Installed for the whole machine, the program folder is not the user's: the kind folders go where the
    // program will look for them, below the user's data folder.
    void makesTheKindFoldersInTheDataFolderWhenTheProgramFolderIsReadOnly() {
        // The superuser can write into a folder whose permissions forbid it, so the read-only case
        // cannot be made.
        if (::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        Machine m;
        // Read and execute without write: the folder can be listed and the program run from it,
        // but nothing can be created in it.
        QFile::setPermissions(m.programFolder, QFile::ReadOwner | QFile::ExeOwner);
        // The write bit comes back on every exit from the test, failed checks included, so
        // QTemporaryDir can delete the folder afterwards.
        const auto restore = qScopeGuard(
            [&] { QFile::setPermissions(m.programFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        QCOMPARE(m.run(), 0);
        QCOMPARE(m.errors, QString());
        for (const DocumentKind& kind : documentKinds()) {
            QVERIFY2(QFileInfo(m.dataHome + QStringLiteral("/Plotvane/") + kind.folder).isDir(),
                     qPrintable(kind.folder));
            QVERIFY2(!QFileInfo::exists(m.programFolder + QLatin1Char('/') + kind.folder), qPrintable(kind.folder));
        }
        QVERIFY(QFileInfo(m.database).isFile());
    }

    void saysWhenTheDataFolderCannotBeMade() {
        Machine m;
        // A plain file takes the name the data folder needs, so making that folder has to fail.
        QVERIFY(writeFile(m.dataHome + QStringLiteral("/Plotvane"), "a file where the folder should be"));
        // Exit code 1, the error line naming the folder, and the file left with the bytes it had.
        QCOMPARE(m.run(), 1);
        QCOMPARE(m.errors,
                 QStringLiteral("plotvane-setup: The folder \"%1/Plotvane\" could not be created.\n").arg(m.dataHome));
        QCOMPARE(readFile(m.dataHome + QStringLiteral("/Plotvane")), QByteArray("a file where the folder should be"));
    }
};

QTEST_GUILESS_MAIN(SetupTest)
#include "tst_setup.moc"
