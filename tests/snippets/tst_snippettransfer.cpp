// Moving snippets out of the database window and in again: "Export..." writes every entry, or those a search
// found, as JSON or Markdown; "Import..." takes JSON exports and code files in one go, or nothing at all.

#include "DatabaseWindow.h"
#include "Files.h"
#include "SnippetFixture.h"
#include "shell/Look.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

using namespace plotvane;
using namespace plotvane::snippets;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

QVariantList snippet(const QVariant& id, const QString& name, const QString& code) {
    QVariantList values(columnCount);
    values[0] = id;
    values[1] = name;
    values[2] = code;
    values[yesNoColumn] = 1;
    return values;
}

// Entries with every kind of value the table holds: text with quotes, backslashes, line breaks, tabs and letters of
// many scripts, numbers, empty columns and a grey check box.
QList<QVariantList> variedEntries() {
    QVariantList first = entry(1, QStringLiteral("first"));
    first[2] = QStringLiteral("draw_text(8, 8, \"Score: \\\"\" + string(score));\r\n\tx = 1; // ünïcödé ✓ 日本");
    QVariantList second = entry(7, QStringLiteral("second"), 0);
    second[4] = QVariant();
    second[12] = 9;
    QVariantList third = entry(12, QStringLiteral("third"), QVariant());
    third[2] = QStringLiteral("```\ncode with a fence\n```");
    return {first, second, third};
}

struct TransferFixture : DatabaseFixture {
    QString file(const QString& name) const { return dir.filePath(name); }
    QLabel* count() const { return find<QLabel>(window(), QStringLiteral("lblSearchCount")); }
    // "Export..." answered with `path` and the filter `filter` (0 JSON, 1 Markdown).
    void exportTo(const QString& path, int filter = 0) {
        dialogs.answer(ScriptedDialogs::withFilter(path, filter));
        click(QStringLiteral("cmdExport"));
    }
    void importFrom(const QStringList& paths) {
        dialogs.answer(ScriptedDialogs::files(paths));
        click(QStringLiteral("cmdImport"));
    }
};

} // namespace

class SnippetTransferTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    // Exported as JSON, then imported into an empty database: the same entries, value for value.
    void exportThenImportGivesEqualEntries() {
        TransferFixture source;
        createDatabase(source.database(), variedEntries());
        source.open();
        const QString exported = source.file(QStringLiteral("snippets.json"));
        source.exportTo(exported);
        QVERIFY(source.messages().isEmpty());
        const QJsonDocument json = QJsonDocument::fromJson(readFile(exported));
        QCOMPARE(json.array().size(), 3);
        const QJsonObject second = json.array().at(1).toObject();
        QCOMPARE(second.keys().size(), columnCount);
        QCOMPARE(second.value(QStringLiteral("ID")).toInt(), 7);
        QVERIFY(second.value(QStringLiteral("Date Of GML Code Creation")).isNull());
        QCOMPARE(second.value(QStringLiteral("DLL's That This Code Uses")).toString(),
                 QStringLiteral("DLL's That This Code Uses of second"));

        TransferFixture target;
        createDatabase(target.database());
        target.open();
        target.importFrom({exported});
        QCOMPARE(target.messages(), QStringList(QStringLiteral("Imported 3 entries.")));
        QCOMPARE(storedRows(source.database()).size(), 3);
        QCOMPARE(storedRows(target.database()), storedRows(source.database()));
        // The imported entries are there to move through, the first of them shown.
        QCOMPARE(target.count()->text(), QStringLiteral("3 entries"));
        QCOMPARE(target.text(1), QStringLiteral("first"));
        target.click(QStringLiteral("MoveLast"));
        QCOMPARE(target.text(1), QStringLiteral("third"));
        QCOMPARE(target.caption(), QStringLiteral("Record: 3"));
    }

    // Markdown: a section per entry, its name as the heading, the other columns as a list, the code fenced.
    void exportsMarkdown() {
        TransferFixture f;
        createDatabase(f.database(), variedEntries());
        f.open();
        const QString exported = f.file(QStringLiteral("snippets"));
        f.exportTo(exported, 1);
        const QString markdown = QString::fromUtf8(readFile(exported + QStringLiteral(".md")));
        QVERIFY2(markdown.startsWith(QStringLiteral("## first\n\n- ID: 1\n- Created By: Created By of first\n")),
                 qPrintable(markdown.left(200)));
        QVERIFY(markdown.contains(QStringLiteral("- DLL's That This Code Uses: DLL's That This Code Uses of first\n")));
        QVERIFY(markdown.contains(QStringLiteral(
            "```gml\ndraw_text(8, 8, \"Score: \\\"\" + string(score));\n\tx = 1; // ünïcödé ✓ 日本\n```\n")));
        QVERIFY(markdown.contains(QStringLiteral("## second\n")));
        QVERIFY(markdown.contains(QStringLiteral("- Rating Out Of 10 Where 10 Is Best: 9\n")));
        // Code holding a fence of its own is fenced with a longer one.
        QVERIFY(markdown.contains(QStringLiteral("````gml\n```\ncode with a fence\n```\n````\n")));
        QCOMPARE(markdown.count(QStringLiteral("\n## ")) + 1, 3);
        QVERIFY(f.messages().isEmpty());
    }

    // Names and values that look like Markdown read back, as GitHub's Markdown and as CommonMark, as the text they
    // are: no heading, list, HTML, entity, code or emphasis made of them, on any of their lines.
    void markdownReadsBackAsTheEntries_data() {
        QTest::addColumn<QString>("reader");
        QTest::newRow("GitHub") << "gfm";
        QTest::newRow("CommonMark") << "commonmark";
    }
    void markdownReadsBackAsTheEntries() {
        QFETCH(QString, reader);
        if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
            QFAIL("pandoc is not installed: scripts/test installs it");
        TransferFixture f;
        QVariantList tricky = entry(1, QStringLiteral("C# and *stars* #"));
        tricky[3] = QStringLiteral("Ann\n# not a heading\n1. not a numbered item\n<name> &amp; `x` _y_ :smile:");
        createDatabase(f.database(), {tricky});
        f.open();
        const QString exported = f.file(QStringLiteral("tricky.md"));
        f.exportTo(exported, 1);
        QProcess pandoc;
        pandoc.start(QStringLiteral("pandoc"),
                     {QStringLiteral("-f"), reader, QStringLiteral("-t"), QStringLiteral("html"), exported});
        QVERIFY(pandoc.waitForFinished(60000) && pandoc.exitCode() == 0);
        const QString html = QString::fromUtf8(pandoc.readAllStandardOutput());
        QTextDocument read;
        read.setHtml(html);
        const QString text = read.toPlainText().simplified();
        for (const QString& expected :
             {QStringLiteral("C# and *stars* # ID: 1"),
              QStringLiteral(
                  "Created By: Ann # not a heading 1. not a numbered item <name> &amp; `x` _y_ :smile: Date")})
            QVERIFY2(text.contains(expected), qPrintable(html));
    }

    // While a search is on, only the entries it found are exported.
    void exportsOnlyTheEntriesFound() {
        TransferFixture f;
        createDatabase(f.database(), {snippet(1, "Walk left", "x -= 4;"), snippet(2, "Jump", "vspeed = -8;"),
                                      snippet(3, "Walk right", "x += 4;")});
        f.open();
        QTest::keyClicks(find<QLineEdit>(f.window(), QStringLiteral("txtSearch")), QStringLiteral("walk"));
        QTRY_COMPARE(f.count()->text(), QStringLiteral("2 of 3 entries"));
        const QString exported = f.file(QStringLiteral("walks.json"));
        f.exportTo(exported);
        const QJsonArray entries = QJsonDocument::fromJson(readFile(exported)).array();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).toObject().value(QStringLiteral("Name Of Code")).toString(),
                 QStringLiteral("Walk left"));
        QCOMPARE(entries.at(1).toObject().value(QStringLiteral("Name Of Code")).toString(),
                 QStringLiteral("Walk right"));
    }

    // JSON and code files at once: one entry per code file, named after it; an ID already taken is given anew.
    void importsExportsAndCodeFiles() {
        TransferFixture f;
        createDatabase(f.database(), {snippet(1, "Walk", "x += 4;"), snippet(2, "Jump", "vspeed = -8;")});
        f.open();
        const QString json = f.file(QStringLiteral("more.json"));
        QVERIFY(writeFile(json, R"([{"ID": 2, "Name Of Code": "Shoot", "GML Code": "fire();"},
                                    {"ID": 5, "Name Of Code": "Duck", "Rating Out Of 10 Where 10 Is Best": 7,
                                     "Is A Registered Version Of Game Maker Required To Use This Code": true}])"));
        const QString gml = f.file(QStringLiteral("Double jump.gml"));
        QVERIFY(writeFile(gml, "if (jumps < 2) {\n    vspeed = -8;\n}\n"));
        const QString txt = f.file(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(txt, "\xef\xbb\xbf// caf\xc3\xa9\r\nx = 1;"));
        f.importFrom({json, gml, txt});
        QCOMPARE(f.messages(), QStringList(QStringLiteral("Imported 4 entries (1 got a new ID).")));
        const QList<QVariantList> rows = DirectSql(f.database()).rows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[2][1].toString(), QStringLiteral("Shoot"));
        QVERIFY(rows[2][0].toInt() > 2); // 2 was taken
        QCOMPARE(rows[3][0].toInt(), 5);
        QCOMPARE(rows[3][yesNoColumn].toInt(), 1);
        QCOMPARE(rows[3][12].toString(), QStringLiteral("7"));
        QCOMPARE(rows[4][1].toString(), QStringLiteral("Double jump"));
        QCOMPARE(rows[4][2].toString(), QStringLiteral("if (jumps < 2) {\r\n    vspeed = -8;\r\n}\r\n"));
        QCOMPARE(rows[4][5].toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(rows[5][1].toString(), QStringLiteral("notes"));
        QCOMPARE(rows[5][2].toString(), QStringLiteral("// café\r\nx = 1;"));
        QCOMPARE(f.count()->text(), QStringLiteral("6 entries"));
        QCOMPARE(f.text(1), QStringLiteral("Shoot"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 3"));
        // The word index knows them.
        typeInto(find<QLineEdit>(f.window(), QStringLiteral("txtSearch")), QStringLiteral("café"));
        QTRY_COMPARE(f.count()->text(), QStringLiteral("1 of 6 entries"));
        QCOMPARE(f.text(1), QStringLiteral("notes"));
    }

    // One bad file among good ones: it is named, and nothing of the import is written.
    void aBadFileImportsNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken JSON") << "broken.json" << QByteArray(R"([{"Name Of Code": "Cut off)")
                                     << "is not valid JSON";
        QTest::newRow("unknown column") << "other.json"
                                        << QByteArray(R"([{"Name Of Code": "Fine"}, {"Title": "Not ours"}])")
                                        << "has an entry with a column this database does not have, \"Title\"";
        QTest::newRow("not a list") << "object.json" << QByteArray(R"({"Name Of Code": "One"})")
                                    << "does not hold a list of entries";
        QTest::newRow("not text") << "picture.gml" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                  << "is not a text file";
        QTest::newRow("not UTF-8") << "latin.txt" << QByteArray("caf\xe9") << "is not a text file";
    }
    void aBadFileImportsNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TransferFixture f;
        createDatabase(f.database(), {snippet(1, "Walk", "x += 4;")});
        f.open();
        const QByteArray before = readFile(f.database());
        const QString good = f.file(QStringLiteral("good.gml"));
        QVERIFY(writeFile(good, "x = 1;"));
        const QString bad = f.file(name);
        QVERIFY(writeFile(bad, content));
        f.importFrom({good, bad});
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().first().startsWith(
                     QStringLiteral("Nothing was imported: \"%1\" %2").arg(QDir::toNativeSeparators(bad), reason)),
                 qPrintable(f.messages().first()));
        QCOMPARE(readFile(f.database()), before);
        QCOMPARE(f.count()->text(), QStringLiteral("1 entry"));
        QCOMPARE(f.text(1), QStringLiteral("Walk"));
    }

    // An export that cannot be written says so, naming the file, and leaves nothing behind.
    void aFailedExportNamesTheFile() {
        TransferFixture f;
        createDatabase(f.database(), variedEntries());
        f.open();
        const QString path = f.file(QStringLiteral("no such folder/snippets.json"));
        f.exportTo(path);
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().first().startsWith(
                     QStringLiteral("\"%1\" could not be written: ").arg(QDir::toNativeSeparators(path))),
                 qPrintable(f.messages().first()));
        QVERIFY(!QFileInfo::exists(path));

        // A full disk: the file that was there stays as it was.
        const QString kept = f.file(QStringLiteral("kept.json"));
        QVERIFY(writeFile(kept, "[]"));
        {
            FileSizeLimit limit(64);
            f.exportTo(kept);
        }
        QCOMPARE(f.messages().size(), 2);
        QCOMPARE(readFile(kept), QByteArray("[]"));
    }
};

QTEST_MAIN(SnippetTransferTest)
#include "tst_snippettransfer.moc"
