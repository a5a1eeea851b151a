// plotvane-setup: prepares this machine for Plotvane. Beside itself (the program folder) it creates the folder of
// each kind of document, or in the user's data folder when the program folder is not the user's to write (a
// system-wide installation), as the program does; in the user's data folder it creates the snippet database with
// its empty table when there is none. An existing database file is never changed. Run it again at any time: it only
// adds what is missing.

#include "core/DocumentKinds.h"
#include "snippets/SnippetDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace plotvane;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = 0;

    const QDir kindsFolder(kindFoldersBase(QCoreApplication::applicationDirPath()));
    for (const DocumentKind& kind : documentKinds()) {
        if (!kindsFolder.mkpath(kind.folder)) {
            err << "plotvane-setup: the folder \"" << QDir::toNativeSeparators(kindsFolder.filePath(kind.folder))
                << "\" could not be created.\n";
            status = 1;
        }
    }

    const QString database = QDir(userDataFolder()).filePath(snippets::databaseFileName);
    bool created = false;
    QString error;
    if (!snippets::createSnippetDatabase(database, &created, &error)) {
        err << "plotvane-setup: " << error << "\n";
        return 1;
    }
    if (created)
        out << "Created the snippet database \"" << QDir::toNativeSeparators(database) << "\".\n";
    else
        out << "The snippet database \"" << QDir::toNativeSeparators(database)
            << "\" is already there; it is left as it is.\n";
    return status;
}
