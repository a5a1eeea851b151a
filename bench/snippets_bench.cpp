// Snippet database benchmark, run on demand (headless: QT_QPA_PLATFORM=offscreen):
//
//     snippets_bench [--entries N] [--runs N]
//
// It fills a snippet database of N entries (100,000 by default) of a realistic size, a few hundred characters of
// code each, then measures with the window the user works in:
//     a  a plain "SELECT *" of the whole table through Qt SQL, every value read: the baseline
//     b  opening the database window until the first entry is shown       (target b/a <= 3)
//     c  each move of the data control: last, first, next, previous       (target < 50 ms each)
//     d  "Print This Entry"
//     e  adding 1,000 entries through the window, each typed, then "Update Database"
//     f  adding the word index to the table, as the window does for a database without one  (target <= 5 s)
//     g  each keystroke of a search with the word index, until the entries found are shown    (target <= 30 ms)
//     h  the same without the index (the file locked when the window opened), every entry read (target <= 500 ms)
//     i  "Export..." of every entry as JSON, against a reference loop writing a plain SELECT * as JSON with Qt's
//        JSON classes                                                                           (target i/j <= 2)
//     k  "Import..." of that export into an empty database with the word index, as the window does it: the whole
//        import, the wait before its progress is first reported, and the longest wait between two reports, which
//        the progress box answers the user in                                                 (target <= 100 ms)
//     l  colouring the code box's text: GML that nests template strings 20,000 and 100,000 deep ($"{ $"{ … x }" }"),
//        each against flat code of the same length, the floor                               (target l/floor <= 3)
// and the peak resident memory of a to i (target < 200 MB). Times a to d, f and i are the best of N runs (3 by
// default); e runs once, on a fresh copy of the database; g and h give the slowest keystroke of a typed search.
// Build it without sanitizers for figures that mean anything.

#include "BenchSupport.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "shell/Look.h"
#include "shell/ToolWindow.h"
#include "shell/Workspace.h"
#include "shell/frmMain.h"
#include "snippets/GmlHighlighter.h"
#include "snippets/PlotvaneGMLDatabase.h"
#include "snippets/SnippetDatabase.h"
#include "snippets/SnippetSearch.h"
#include "snippets/SnippetTransfer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace plotvane;
using namespace plotvane::bench;

namespace {

// A snippet of GML of 250 to 550 characters over several lines.
QString code(QRandomGenerator& random) {
    static const char* const lines[] = {
        "if keyboard_check(vk_left) { x -= 4; }",
        "if place_meeting(x, y + 1, obj_wall) { vspeed = 0; }",
        "image_speed = 0.25; image_index = 0;",
        "instance_create(x, y, obj_bullet);",
        "with (obj_enemy) { hp -= other.damage; }",
        "draw_text(8, 8, \"Score: \" + string(score));",
        "alarm[0] = room_speed * 2;",
        "if (hp <= 0) { instance_destroy(); }",
        "motion_set(direction, 6);",
        "sound_play(snd_jump); // a short jump",
    };
    QString text;
    const int length = 250 + int(random.bounded(300));
    while (text.size() < length)
        text += QString::fromLatin1(lines[random.bounded(int(std::size(lines)))]) + QStringLiteral("\r\n");
    return text;
}

// Runs `work` on a connection of its own to the database at `path`, closed again afterwards.
template <class Work> void onConnection(const QString& path, Work work) {
    const QString name = QStringLiteral("bench");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        if (!database.open())
            qFatal("%s cannot be opened: %s", qPrintable(path), qPrintable(database.lastError().text()));
        work(database);
    }
    QSqlDatabase::removeDatabase(name);
}

void fill(const QString& path, int entries) {
    bool created = false;
    QString error;
    if (!snippets::createSnippetDatabase(path, &created, &error))
        qFatal("%s", qPrintable(error));
    onConnection(path, [&](QSqlDatabase& database) {
        database.transaction();
        QSqlQuery insert(database);
        insert.prepare(QStringLiteral("INSERT INTO MainDataBase VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        QRandomGenerator random(1103);
        for (int i = 1; i <= entries; ++i) {
            const QString n = QString::number(i);
            const QVariantList values = {i,
                                         QStringLiteral("Snippet number ") + n,
                                         code(random),
                                         QStringLiteral("Author ") + QString::number(i % 97),
                                         QStringLiteral("2004-03-01"),
                                         QStringLiteral("2004-04-02"),
                                         QStringLiteral("Step"),
                                         QStringLiteral("5.3"),
                                         QStringLiteral("yes"),
                                         QStringLiteral("none"),
                                         i % 2,
                                         QStringLiteral("free to use"),
                                         QString::number(i % 11)};
            for (const QVariant& value : values)
                insert.addBindValue(value);
            if (!insert.exec())
                qFatal("%s", qPrintable(insert.lastError().text()));
        }
        database.commit();
    });
}

// The baseline: every value of every row, through Qt SQL.
qint64 plainSelect(const QString& path) {
    qint64 characters = 0;
    onConnection(path, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM MainDataBase"));
        while (query.next()) {
            for (int i = 0; i < snippets::columnCount; ++i)
                characters += query.value(i).toString().size();
        }
    });
    return characters;
}

// The reference for an export: every row of a plain SELECT * as a JSON object, written out with Qt's JSON classes.
qint64 referenceJson(const QString& path, const QString& output) {
    qint64 bytes = 0;
    onConnection(path, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM MainDataBase"));
        QFile file(output);
        file.open(QIODevice::WriteOnly);
        bytes += file.write("[");
        while (query.next()) {
            QJsonObject object;
            for (int i = 0; i < snippets::columnCount; ++i)
                object.insert(QString::fromUtf8(snippets::columnNames[i]), QJsonValue::fromVariant(query.value(i)));
            bytes += file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
            bytes += file.write(",\n");
        }
        bytes += file.write("]\n");
    });
    return bytes;
}

// Removes the word index from the file, as in a database of an earlier day.
void dropIndex(const QString& path) {
    onConnection(path, [&](QSqlDatabase& database) {
        QSqlQuery query(database);
        for (const char* name : {"insert", "update", "delete"})
            query.exec(
                QStringLiteral("DROP TRIGGER IF EXISTS \"%1_%2\"").arg(snippets::searchIndexName, QLatin1String(name)));
        query.exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(snippets::searchIndexName));
    });
}

template <class T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure shows as it is measured, also when piped
    look::applyApplicationLook(app);
    int entries = 100000;
    int runs = 3;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--entries"))
            entries = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--runs"))
            runs = arguments[i + 1].toInt();
    }

    QTemporaryDir dir;
    const QString dataFolder = dir.filePath(QStringLiteral("data"));
    const QString path = dataFolder + QLatin1Char('/') + snippets::databaseFileName;
    fill(path, entries);
    std::printf("%d entries, %.1f MB file\n", entries, QFileInfo(path).size() / (1024.0 * 1024.0));

    qint64 characters = 0;
    const double a = bestSeconds(runs, [&] { characters = plainSelect(path); });
    std::printf("a  plain SELECT * (%lld characters read)      %8.3f s\n", static_cast<long long>(characters), a);

    BenchDialogs dialogs;
    SettingsStore settings(dir.filePath(QStringLiteral("Plotvane.conf")));
    frmMain main(AppContext{.dialogs = dialogs,
                            .settings = settings,
                            .programFolder = dir.filePath(QStringLiteral("Plotvane")),
                            .dataFolder = dataFolder});
    main.resize(1280, 1024);
    main.show();

    PlotvaneGMLDatabase* window = nullptr;
    const double b = bestSeconds(
        runs,
        [&] {
            window = toolWindow<PlotvaneGMLDatabase>(main);
            main.workspace().show(window);
            QApplication::processEvents();
        },
        [&] {
            if (window)
                delete Workspace::frameOf(window);
            window = nullptr;
        });
    if (child<QLineEdit>(window, "txtFields_1")->text() != QLatin1String("Snippet number 1"))
        qFatal("the first entry is not shown");
    std::printf("b  open the window, first entry shown          %8.3f s   b/a = %.2f (target <= 3)\n", b, b / a);

    QWidget* control = child<QWidget>(window, "datPrimaryRS");
    const auto press = [&](const char* button) {
        child<QAbstractButton>(control, button)->click();
        QApplication::processEvents();
    };
    struct Move {
        const char* button;
        const char* before; // where each timed move starts
    };
    const Move moves[] = {
        {"MoveLast", "MoveFirst"}, {"MoveFirst", "MoveLast"}, {"MoveNext", "MoveFirst"}, {"MovePrevious", "MoveLast"}};
    double slowest = 0;
    for (const Move& move : moves) {
        const double seconds = bestSeconds(
            runs, [&] { press(move.button); }, [&] { press(move.before); });
        slowest = std::max(slowest, seconds);
        std::printf("c  %-13s                              %8.2f ms  (target < 50 ms)\n", move.button, seconds * 1e3);
    }
    press("MoveLast");
    if (child<QLabel>(control, "Caption")->text() != QStringLiteral("Record: %1").arg(entries))
        qFatal("the last entry is not shown");

    const double d = bestSeconds(
        runs, [&] { child<QAbstractButton>(window, "Command1")->click(); }, [&] { main.workspace().show(window); });
    if (!main.defaultDocumentText().contains(QStringLiteral("Snippet number %1").arg(entries)))
        qFatal("the entry was not printed");
    std::printf("d  Print This Entry                            %8.2f ms  d/a = %.3f\n", d * 1e3, d / a);
    main.workspace().show(window);

    QElapsedTimer timer;
    timer.start();
    QRandomGenerator random(7);
    for (int i = 0; i < 1000; ++i) {
        child<QAbstractButton>(window, "cmdAdd")->click();
        child<QLineEdit>(window, "txtFields_1")->insert(QStringLiteral("Added ") + QString::number(i));
        child<QPlainTextEdit>(window, "txtFields_2")->setPlainText(code(random));
        child<QLineEdit>(window, "txtFields_3")->insert(QStringLiteral("bench"));
    }
    child<QAbstractButton>(window, "cmdUpdate")->click();
    const double e = timer.nsecsElapsed() / 1e9;
    onConnection(path, [&](QSqlDatabase& database) {
        QSqlQuery count(database);
        count.exec(QStringLiteral("SELECT count(*) FROM MainDataBase WHERE \"Created By\" = 'bench'"));
        count.next();
        if (count.value(0).toInt() != 1000)
            qFatal("%d of 1000 added entries were written", count.value(0).toInt());
    });
    std::printf("e  add, type and write 1,000 entries           %8.3f s   %.2f ms each, e/a = %.2f\n", e, e, e / a);

    // f: the word index added to the table.
    const QString bare = dir.filePath(QStringLiteral("bare.mdb"));
    QFile::copy(path, bare);
    dropIndex(bare);
    const double f = bestSeconds(
        runs,
        [&] {
            QSqlDatabase database = QSqlDatabase::database(QStringLiteral("index"));
            QString error;
            if (!snippets::addSearchIndex(database, {}, &error))
                qFatal("the index was not added: %s", qPrintable(error));
        },
        [&] {
            QSqlDatabase::removeDatabase(QStringLiteral("index"));
            dropIndex(bare);
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("index"));
            database.setDatabaseName(bare);
            database.open();
        });
    QSqlDatabase::removeDatabase(QStringLiteral("index"));
    dropIndex(bare); // the last run left its index in the file; h needs a file without one
    std::printf("f  add the word index to %d entries            %8.3f s   f/a = %.2f (target <= 5 s)\n", entries, f,
                f / a);

    // g and h: a search typed a keystroke at a time; each keystroke's time until the entries found are shown.
    const QString typed = QStringLiteral("snippet number 4242");
    QChar slowestAt;
    const auto slowestKeystroke = [&](PlotvaneGMLDatabase* searched, int* found) {
        auto* box = child<QLineEdit>(searched, "txtSearch");
        auto* search = searched->findChild<snippets::EntrySearch*>();
        box->clear();
        searched->searchNow();
        QApplication::processEvents(); // what earlier steps left to paint is not the first keystroke's
        double slowest = 0;
        slowestAt = QChar();
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            box->insert(QString(c));
            searched->searchNow();
            while (search->running())
                QApplication::processEvents(QEventLoop::AllEvents);
            QApplication::processEvents();
            const double seconds = timer.nsecsElapsed() / 1e9;
            if (seconds > slowest)
                slowestAt = c;
            slowest = std::max(slowest, seconds);
        }
        *found = child<QLabel>(searched, "lblSearchCount")->text().section(QLatin1Char(' '), 0, 0).toInt();
        box->clear();
        searched->searchNow();
        return slowest;
    };
    int expected = 0; // the entries whose number starts with 4242
    for (int n = 1; n <= entries; ++n)
        expected += QString::number(n).startsWith(QLatin1String("4242")) ? 1 : 0;
    int found = 0;
    const double g = slowestKeystroke(window, &found);
    if (found != expected)
        qFatal("the search found %d entries", found);
    std::printf("g  slowest keystroke of \"%s\" ('%s'), word index %8.2f ms  (target <= 30 ms)\n", qPrintable(typed),
                qPrintable(QString(slowestAt)), g * 1e3);

    // Another program holds the file for writing while the window opens, so the index cannot be added.
    const QString unindexed = dataFolder + QStringLiteral("/unindexed");
    QDir().mkpath(unindexed);
    QFile::copy(bare, unindexed + QLatin1Char('/') + snippets::databaseFileName);
    double h = 0;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(unindexed + QLatin1Char('/') + snippets::databaseFileName);
        other.open();
        QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE"));
        frmMain second(AppContext{.dialogs = dialogs,
                                  .settings = settings,
                                  .programFolder = dir.filePath(QStringLiteral("Plotvane")),
                                  .dataFolder = unindexed});
        second.show();
        auto* scanned = toolWindow<PlotvaneGMLDatabase>(second);
        QSqlQuery(other).exec(QStringLiteral("COMMIT"));
        if (!child<QLabel>(scanned, "lblSearchCount")->toolTip().contains(QLatin1String("reads every entry")))
            qFatal("the window searches with an index");
        h = slowestKeystroke(scanned, &found);
        if (found != expected)
            qFatal("the search found %d entries", found);
        delete Workspace::frameOf(scanned);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    std::printf("h  slowest keystroke of \"%s\" ('%s'), every entry read %6.2f ms  (target <= 500 ms)\n",
                qPrintable(typed), qPrintable(QString(slowestAt)), h * 1e3);

    // i: "Export..." against the reference loop.
    dialogs.savePath = dir.filePath(QStringLiteral("export.json"));
    qint64 referenceBytes = 0;
    const double j = bestSeconds(
        runs, [&] { referenceBytes = referenceJson(path, dir.filePath(QStringLiteral("reference.json"))); });
    const double i = bestSeconds(runs, [&] { child<QAbstractButton>(window, "cmdExport")->click(); });
    const qint64 exported = QFileInfo(dialogs.savePath).size();
    if (exported < referenceBytes / 2)
        qFatal("the export is too short");
    std::printf("j  reference: SELECT * written as JSON (%.1f MB)  %8.3f s\n", referenceBytes / 1048576.0, j);
    std::printf("i  Export... every entry as JSON (%.1f MB)       %8.3f s   i/j = %.2f (target <= 2)\n",
                exported / 1048576.0, i, i / j);

    const long peak = statusKilobytes("VmHWM");
    std::printf("peak resident memory, a to i                   %8.1f MB  (target < 200 MB)\n", peak / 1024.0);

    // k: the export imported into an empty database, once.
    const QString importedPath = dir.filePath(QStringLiteral("imported/") + snippets::databaseFileName);
    double k = 0;
    double kFirst = 0;
    double kGap = 0;
    {
        bool created = false;
        QString error;
        if (!snippets::createSnippetDatabase(importedPath, &created, &error))
            qFatal("%s", qPrintable(error));
        onConnection(importedPath, [&](QSqlDatabase& database) {
            QElapsedTimer clock;
            clock.start();
            qint64 last = -1;
            qint64 gap = 0;
            const snippets::ImportResult result = snippets::importEntries(database, {dialogs.savePath}, [&](int, int) {
                const qint64 now = clock.nsecsElapsed();
                if (last < 0)
                    kFirst = now / 1e9;
                else
                    gap = std::max(gap, now - last);
                last = now;
                return true;
            });
            k = clock.nsecsElapsed() / 1e9;
            kGap = gap / 1e9;
            if (!result.error.isEmpty() || int(result.added.size()) < entries)
                qFatal("the import failed: %s", qPrintable(result.error));
        });
    }
    std::printf("k  Import... of that export                     %8.3f s   first report after %.0f ms, longest wait "
                "between reports %.1f ms (target <= 100 ms)\n",
                k, kFirst * 1e3, kGap * 1e3);

    // l: colouring deeply nested template strings against flat code of the same length.
    const auto colouring = [&](const QString& text) {
        return bestSeconds(runs, [&] {
            QTextDocument document;
            document.setPlainText(text);
            snippets::GmlHighlighter highlighter(&document);
            highlighter.rehighlight();
        });
    };
    double worstColouring = 0;
    for (const int depth : {20000, 100000}) {
        const QString nested = QStringLiteral("s = ") + QStringLiteral("$\"{ ").repeated(depth) + QLatin1Char('x') +
                               QStringLiteral(" }\"").repeated(depth) + QLatin1Char(';');
        QString flat;
        while (flat.size() < nested.size())
            flat += QStringLiteral("draw_text(8, 8, \"Score: \" + string(score)); ");
        flat.truncate(nested.size());
        const double floor = colouring(flat);
        const double l = colouring(nested);
        worstColouring = std::max(worstColouring, l / floor);
        std::printf(
            "l  colouring %6d nested template strings (%.0f KB) %8.2f ms   floor %.2f ms, l/floor = %.2f (target "
            "<= 3)\n",
            depth, nested.size() / 1024.0, l * 1e3, floor * 1e3, l / floor);
    }

    if (!dialogs.messages.isEmpty())
        qFatal("the window said: %s", qPrintable(dialogs.messages.join(QStringLiteral(" / "))));
    const bool met = b / a <= 3 && slowest < 0.05 && peak < 200 * 1024 && f <= 5 && g <= 0.03 && h <= 0.5 &&
                     i / j <= 2 && kGap <= 0.1 && worstColouring <= 3;
    std::printf("%s\n", met ? "all targets met" : "A TARGET IS MISSED");
    return met ? 0 : 1;
}
