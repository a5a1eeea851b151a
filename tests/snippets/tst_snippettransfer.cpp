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

// Entries with every kind of value the table holds: text with quotes, backslashes, line breaks, tabs and letters of
// many scripts, numbers, empty columns and a grey check box.
QList<QVariantList> variedEntries() {
    // The GML Code column mixes an escaped quote, a backslash, CRLF, a tab and non-Latin letters,
    // all of which JSON and Markdown must carry through unchanged.
    QVariantList first = entry(1, QStringLiteral("first"));
    first[2] = QStringLiteral("draw_text(8, 8, \"Score: \\\"\" + string(score));\r\n\tx = 1; // ünïcödé ✓ 日本");
    QVariantList second = entry(7, QStringLiteral("second"), 0);
    // A null creation date, which the JSON must write as null rather than as an empty string.
    second[4] = QVariant();
    // The rating as a number rather than text, which the Markdown list later shows as "9".
    second[12] = 9;
    QVariantList third = entry(12, QStringLiteral("third"), QVariant());
    // Code that holds a line of three backticks of its own, so the Markdown export must fence it
    // with a longer fence.
    third[2] = QStringLiteral("```\ncode with a fence\n```");
    return {first, second, third};
}

// The database window fixture with helpers for this file's files and the search count, and ones
// that answer the file dialogs and then press the buttons.
struct TransferFixture : DatabaseFixture {
    QString file(const QString& name) const { return dir.filePath(name); }
    QLabel* count() const { return find<QLabel>(window(), QStringLiteral("lblSearchCount")); }
    // "Export..." answered with `path` and the filter `filter` (0 JSON, 1 Markdown).
    void exportTo(const QString& path, int filter = 0) {
        // The answer is set before the click, because the dialog the click opens takes its answer
        // then.
        dialogs.answer(ScriptedDialogs::withFilter(path, filter));
        click(QStringLiteral("cmdExport"));
    }
    // Import takes several files in one dialog answer, so JSON and code files can be mixed in one
    // import.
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
        // Round trip: the source database is exported to JSON and a second, empty database imports
        // that file.
        TransferFixture source;
        createDatabase(source.database(), variedEntries());
        source.open();
        const QString exported = source.file(QStringLiteral("snippets.json"));
        source.exportTo(exported);
        QVERIFY(source.messages().isEmpty());
        const QJsonDocument json = QJsonDocument::fromJson(readFile(exported));
        QCOMPARE(json.array().size(), 3);
        const QJsonObject second = json.array().at(1).toObject();
        // Every column is written as a key, empty and null ones included, so the object has
        // exactly columnCount keys.
        QCOMPARE(second.keys().size(), columnCount);
        QCOMPARE(second.value(QStringLiteral("ID")).toInt(), 7);
        // A null column stays null in JSON rather than becoming an empty string.
        QVERIFY(second.value(QStringLiteral("Date Of GML Code Creation")).isNull());
        QCOMPARE(second.value(QStringLiteral("DLL's That This Code Uses")).toString(),
                 QStringLiteral("DLL's That This Code Uses of second"));

        TransferFixture target;
        createDatabase(target.database());
        target.open();
        target.importFrom({exported});
        QCOMPARE(target.messages(), QStringList(QStringLiteral("Imported 3 entries.")));
        // The source must hold 3 rows, so the equality below cannot pass on two empty tables.
        QCOMPARE(storedRows(source.database()).size(), 3);
        QCOMPARE(storedRows(target.database()), storedRows(source.database()));
        // The imported entries are there to move through, the first of them shown.
        QCOMPARE(target.count()->text(), QStringLiteral("3 entries"));
        // After an import the window shows the first imported entry, and moving last reaches the
        // third as record 3.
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
        // The path has no extension, and the Markdown filter adds ".md", which is why the file is
        // read back under that name.
        const QString exported = f.file(QStringLiteral("snippets"));
        f.exportTo(exported, 1);
        const QString markdown = QString::fromUtf8(readFile(exported + QStringLiteral(".md")));
        // The name becomes the section heading and the list starts with the ID and then Created
        // By; the GML Code column goes into the fence instead of the list.
        QVERIFY2(markdown.startsWith(QStringLiteral("## first\n\n- ID: 1\n- Created By: Created By of first\n")),
                 qPrintable(markdown.left(200)));
        QVERIFY(markdown.contains(QStringLiteral("- DLL's That This Code Uses: DLL's That This Code Uses of first\n")));
        // The CRLF stored in the code is written as a bare line feed inside the fence, while the
        // tab and other characters stay as they are.
        QVERIFY(markdown.contains(QStringLiteral(
            "```gml\ndraw_text(8, 8, \"Score: \\\"\" + string(score));\n\tx = 1; // ünïcödé ✓ 日本\n```\n")));
        QVERIFY(markdown.contains(QStringLiteral("## second\n")));
        QVERIFY(markdown.contains(QStringLiteral("- Rating Out Of 10 Where 10 Is Best: 9\n")));
        // Code holding a fence of its own is fenced with a longer one.
        QVERIFY(markdown.contains(QStringLiteral("````gml\n```\ncode with a fence\n```\n````\n")));
        // Each section after the first begins with a line break and "## ", so counting those and
        // adding one for the first gives the 3 entries.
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
        // A missing pandoc fails the test instead of skipping it, so the check cannot quietly drop
        // out.
        if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
            QFAIL("pandoc is not installed: scripts/test installs it");
        TransferFixture f;
        QVariantList tricky = entry(1, QStringLiteral("C# and *stars* #"));
        // A multi-line value whose lines each look like Markdown: heading, numbered item, HTML
        // tag, entity, code span, emphasis and an emoji code.
        tricky[3] = QStringLiteral("Ann\n# not a heading\n1. not a numbered item\n<name> &amp; `x` _y_ :smile:");
        createDatabase(f.database(), {tricky});
        f.open();
        const QString exported = f.file(QStringLiteral("tricky.md"));
        f.exportTo(exported, 1);
        QProcess pandoc;
        // pandoc reads the export with the chosen reader and writes HTML, and QTextDocument turns
        // that into the text a reader would see.
        pandoc.start(QStringLiteral("pandoc"),
                     {QStringLiteral("-f"), reader, QStringLiteral("-t"), QStringLiteral("html"), exported});
        QVERIFY(pandoc.waitForFinished(60000) && pandoc.exitCode() == 0);
        const QString html = QString::fromUtf8(pandoc.readAllStandardOutput());
        QTextDocument read;
        read.setHtml(html);
        // simplified() folds the line breaks into single spaces, so each expected string below
        // reads across what were separate lines.
        const QString text = read.toPlainText().simplified();
        // "&amp;" must come back as those five characters and not as "&", which shows the entity
        // was escaped; the name being followed directly by "ID: 1" shows the heading kept its
        // trailing "#".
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
        // Waits until the search has narrowed the entries to the two walks before exporting.
        QTRY_COMPARE(f.count()->text(), QStringLiteral("2 of 3 entries"));
        const QString exported = f.file(QStringLiteral("walks.json"));
        f.exportTo(exported);
        const QJsonArray entries = QJsonDocument::fromJson(readFile(exported)).array();
        // Only the two found entries are written, in their order in the table.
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
        // ID 2 is already taken by "Jump", so that entry gets a new one, while ID 5 is free and
        // kept; true for the yes/no column and the number 7 for the rating check how those values
        // are stored.
        QVERIFY(writeFile(json, R"([{"ID": 2, "Name Of Code": "Shoot", "GML Code": "fire();"},
                                    {"ID": 5, "Name Of Code": "Duck", "Rating Out Of 10 Where 10 Is Best": 7,
                                     "Is A Registered Version Of Game Maker Required To Use This Code": true}])"));
        const QString gml = f.file(QStringLiteral("Double jump.gml"));
        // The code file has bare line feeds; row 4 later shows them stored as CRLF.
        QVERIFY(writeFile(gml, "if (jumps < 2) {\n    vspeed = -8;\n}\n"));
        const QString txt = f.file(QStringLiteral("notes.txt"));
        // A UTF-8 byte order mark followed by CRLF text: the stored code drops the mark and keeps
        // the CRLF, as row 5 shows.
        QVERIFY(writeFile(txt, "\xef\xbb\xbf// caf\xc3\xa9\r\nx = 1;"));
        f.importFrom({json, gml, txt});
        // Four entries: two from the JSON and one for each code file; the message counts the one
        // whose ID was replaced.
        QCOMPARE(f.messages(), QStringList(QStringLiteral("Imported 4 entries (1 got a new ID).")));
        const QList<QVariantList> rows = DirectSql(f.database()).rows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[2][1].toString(), QStringLiteral("Shoot"));
        // Rows come back in table order, so the imported entries follow the two that were there,
        // and the replaced ID must be above 2.
        QVERIFY(rows[2][0].toInt() > 2); // 2 was taken
        QCOMPARE(rows[3][0].toInt(), 5);
        QCOMPARE(rows[3][yesNoColumn].toInt(), 1);
        // The rating given as a JSON number is read back here as the text "7".
        QCOMPARE(rows[3][12].toString(), QStringLiteral("7"));
        QCOMPARE(rows[4][1].toString(), QStringLiteral("Double jump"));
        QCOMPARE(rows[4][2].toString(), QStringLiteral("if (jumps < 2) {\r\n    vspeed = -8;\r\n}\r\n"));
        // A code file has no date of its own, so the date added is today's, in ISO form.
        QCOMPARE(rows[4][5].toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(rows[5][1].toString(), QStringLiteral("notes"));
        QCOMPARE(rows[5][2].toString(), QStringLiteral("// café\r\nx = 1;"));
        QCOMPARE(f.count()->text(), QStringLiteral("6 entries"));
        // The window moves to the first imported entry, "Shoot", which is the third record of six.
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
        // The length is given as 16 because the bytes hold zeros, which would end a plain C string
        // early.
        QTest::newRow("not text") << "picture.gml" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                  << "is not a text file";
        // A lone 0xE9 byte is not valid UTF-8, so the file is refused as not text even though its
        // other bytes are ASCII.
        QTest::newRow("not UTF-8") << "latin.txt" << QByteArray("caf\xe9") << "is not a text file";
    }
    void aBadFileImportsNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TransferFixture f;
        createDatabase(f.database(), {snippet(1, "Walk", "x += 4;")});
        f.open();
        // Bytes of the database before the import, to show afterwards that not even the good file
        // was written.
        const QByteArray before = readFile(f.database());
        const QString good = f.file(QStringLiteral("good.gml"));
        QVERIFY(writeFile(good, "x = 1;"));
        const QString bad = f.file(name);
        QVERIFY(writeFile(bad, content));
        // The good file comes first, so an import that wrote entries before reaching the bad one
        // would show up in the comparison below.
        f.importFrom({good, bad});
        QCOMPARE(f.messages().size(), 1);
        // The path appears in native separators, and the check only covers the start of the
        // message, so more words may follow the reason.
        QVERIFY2(f.messages().first().startsWith(
                     QStringLiteral("Nothing was imported: \"%1\" %2").arg(QDir::toNativeSeparators(bad), reason)),
                 qPrintable(f.messages().first()));
        QCOMPARE(readFile(f.database()), before);
        QCOMPARE(f.count()->text(), QStringLiteral("1 entry"));
        QCOMPARE(f.text(1), QStringLiteral("Walk"));
    }

    // Whatever another program left in a column comes back from an export, byte for byte and of the same kind: text
    // in any script or not UTF-8 at all, binary data, numbers, nothing; and the file is valid JSON in UTF-8.
    void exportThenImportKeepsEveryByte_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value"); // as SQL
        // Each row names a column and a value written as an SQL expression, which the test splices
        // into an UPDATE so the stored value has exactly the type and bytes SQLite gives that
        // expression.
        const auto row = [](const char* name, int column, const char* value) {
            QTest::newRow(name) << column << QString::fromUtf8(value);
        };
        // The char() call adds code points that need care in JSON: U+2028, a byte order mark,
        // U+FFFF and the highest code point.
        row("text of many scripts", 2,
            "'Grüße, it''s Ελληνικά Кириллица עברית العربية हिन्दी 日本語 한국어 😀 "
            "👩‍👩‍👧 "
            "é "
            "﷽' "
            "|| "
            "char(0x2028, 0xfeff, 0xffff, 0x10ffff)");
        row("control characters in text", 2, "'a' || char(0, 1, 9, 10, 13, 27, 127) || 'b'");
        row("empty text", 3, "''");
        row("a number as text", 12, "'007'");
        row("text that is not UTF-8", 2, "CAST(X'636166E90A' AS TEXT)");
        // The CAST makes SQLite store these bytes as text even though they are not valid UTF-8.
        row("half a surrogate pair in text", 6, "CAST(X'EDA080' AS TEXT)");
        row("binary data", 2, "X'89504E470D0A1A0A0000FF'");
        row("binary data that reads as text", 2, "X'6869'");
        row("empty binary data", 2, "X''");
        row("binary data in another column", 7, "X'FFFE00'");
        row("nothing", 2, "NULL");
        row("yes", yesNoColumn, "1");
        row("no", yesNoColumn, "0");
        row("neither yes nor no", yesNoColumn, "NULL");
        row("text in the yes/no field", yesNoColumn, "'yes'");
        row("largest whole number", yesNoColumn, "9223372036854775807");
        // Written as a subtraction so that the result stays a whole number; the literal
        // 9223372036854775808 is too large for SQLite's 64-bit integers and would not be read as
        // one.
        row("smallest whole number", yesNoColumn, "-9223372036854775807 - 1");
        // 2 to the 53rd plus 1: a double rounds 9007199254740993 to 9007199254740992, so the
        // export must not carry the ID through a double.
        row("an ID beyond a double's precision", 0, "9007199254740993");
        row("fraction", yesNoColumn, "0.1");
        row("largest real", yesNoColumn, "1.7976931348623157e308");
        row("smallest real", yesNoColumn, "4.9e-324");
        row("a real too large for a whole number", yesNoColumn, "1e20");
        // 9e999 is beyond the largest real, so SQLite stores it as infinity; JSON has no such
        // number, yet the round trip must keep it.
        row("infinity", yesNoColumn, "9e999");
        row("minus infinity", yesNoColumn, "-9e999");
    }
    void exportThenImportKeepsEveryByte() {
        QFETCH(int, column);
        QFETCH(QString, value);
        TransferFixture source;
        createDatabase(source.database(), {entry(1, QStringLiteral("kept"))});
        DirectSql(source.database())
            .exec(QStringLiteral("UPDATE MainDataBase SET %1 = %2")
                      .arg(quoteIdentifier(QString::fromUtf8(columnNames[column])), value));
        source.open();
        const QString exported = source.file(QStringLiteral("kept.json"));
        source.exportTo(exported);
        QCOMPARE(source.messages(), QStringList());
        const QByteArray json = readFile(exported);
        // Whatever bytes the column holds, the export must be valid UTF-8 that parses as a JSON
        // array of one entry.
        QVERIFY(QUtf8StringView(json).isValidUtf8());
        QJsonParseError parse;
        QCOMPARE(QJsonDocument::fromJson(json, &parse).array().size(), 1);
        QCOMPARE(parse.error, QJsonParseError::NoError);

        TransferFixture target;
        createDatabase(target.database());
        target.open();
        target.importFrom({exported});
        QCOMPARE(target.messages(), QStringList(QStringLiteral("Imported 1 entry.")));
        // storedRows reads both tables as stored, so a change of type, say text becoming binary,
        // fails the comparison as well as a change of bytes.
        QCOMPARE(storedRows(target.database()), storedRows(source.database()));
    }

    // Markdown shows binary data as what it is, its bytes in base64, never as text it does not hold.
    void markdownSaysWhatIsBinary() {
        TransferFixture f;
        createDatabase(f.database(), {entry(1, QStringLiteral("binary"))});
        // Three binary values of different lengths, zero bytes included, in the code column and in
        // two columns of the list.
        DirectSql(f.database())
            .exec(
                QStringLiteral("UPDATE MainDataBase SET \"GML Code\" = X'00FF80', \"Game Maker Version\" = X'FFFE00', "
                               "\"Created By\" = X''"));
        f.open();
        const QString exported = f.file(QStringLiteral("binary.md"));
        f.exportTo(exported, 1);
        const QByteArray written = readFile(exported);
        QVERIFY(QUtf8StringView(written).isValidUtf8());
        const QString markdown = QString::fromUtf8(written);
        // An empty blob is still called binary, with its length and no base64.
        QVERIFY2(markdown.contains(QStringLiteral("- Created By: (binary data, not text: 0 bytes)\n")),
                 qPrintable(markdown));
        // A short blob in the list has its base64 on the same line.
        QVERIFY2(markdown.contains(
                     QStringLiteral("- Game Maker Version: (binary data, not text: 3 bytes, in base64: //4A)\n")),
                 qPrintable(markdown));
        // Binary code goes into a plain fence as base64, with no gml tag, since it is not code
        // that can be shown.
        QVERIFY2(markdown.contains(
                     QStringLiteral("GML Code: (binary data, not text: 3 bytes, in base64 below)\n\n```\nAP+A\n```\n")),
                 qPrintable(markdown));
        QVERIFY(!markdown.contains(QStringLiteral("```gml")));
        QVERIFY(!markdown.contains(QChar::ReplacementCharacter));
    }

    // An import of many entries, or of a large file, shows its progress; Cancel leaves the database and the window
    // as they were.
    void aLargeImportShowsProgress_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("codeSize");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<bool>("progressShown");
        // A cancelAt of -1 never stops the progress; in these rows 50 small entries show no
        // progress box, while 10,000 entries or 11 entries of about a megabyte each do.
        QTest::newRow("a few entries") << 50 << 10 << -1 << false;
        QTest::newRow("many entries") << 10000 << 10 << -1 << true;
        QTest::newRow("many entries, cancelled halfway") << 10000 << 10 << 5000 << true;
        QTest::newRow("many entries, cancelled at once") << 10000 << 10 << 0 << true;
        QTest::newRow("a few large entries") << 11 << 1024 * 1024 << -1 << true;
        QTest::newRow("a few large entries, cancelled") << 11 << 1024 * 1024 << 0 << true;
    }
    void aLargeImportShowsProgress() {
        QFETCH(int, entries);
        QFETCH(int, codeSize);
        QFETCH(int, cancelAt);
        QFETCH(bool, progressShown);
        TransferFixture f;
        createDatabase(f.database(), {snippet(1, "Walk", "x += 4;")});
        f.open();
        // The first entry, which the window shows after the import, small; the others as large as the row says.
        const QByteArray code = QByteArray("x = 1; ").repeated(codeSize / 7 + 1);
        QByteArray json = "[";
        for (int i = 0; i < entries; ++i)
            json += QByteArray(i == 0 ? "\n" : ",\n") + "{\"Name Of Code\": \"Entry " + QByteArray::number(i) +
                    "\", \"GML Code\": \"" + (i == 0 ? QByteArray("x = 1;") : code) + "\"}";
        json += "\n]\n";
        const QString file = f.file(QStringLiteral("many.json"));
        QVERIFY(writeFile(file, json));
        const QByteArray before = readFile(f.database());
        f.dialogs.cancelProgressAt(cancelAt);
        f.importFrom({file});

        const QList<ScriptedDialogs::Call> progress = f.dialogs.calls(Kind::Progress);
        QCOMPARE(progress.size(), progressShown ? 1 : 0);
        // A stopped import writes nothing and shows no message, and the last progress value is
        // where it stopped, 0 or 5000.
        if (cancelAt >= 0) {
            QCOMPARE(f.messages(), QStringList());
            QCOMPARE(readFile(f.database()), before);
            QCOMPARE(f.count()->text(), QStringLiteral("1 entry"));
            QCOMPARE(f.text(1), QStringLiteral("Walk"));
            QCOMPARE(f.dialogs.progressValues().last(), cancelAt);
            return;
        }
        QCOMPARE(f.messages(), QStringList(QStringLiteral("Imported %1 entries.").arg(entries)));
        QCOMPARE(DirectSql(f.database()).rows().size(), entries + 1);
        if (progressShown) {
            QCOMPARE(progress.first().text,
                     QStringLiteral("Importing %1 entries...").arg(QLocale(QLocale::English).toString(entries)));
            // The progress box's maximum is the number of entries, and the values run from 0 up to
            // it.
            QCOMPARE(progress.first().defaultText, QString::number(entries)); // the maximum
            QCOMPARE(f.dialogs.progressValues().first(), 0);
            QCOMPARE(f.dialogs.progressValues().last(), entries);
        }
    }

    // An export that cannot be written says so, naming the file, and leaves nothing behind.
    void aFailedExportNamesTheFile() {
        TransferFixture f;
        createDatabase(f.database(), variedEntries());
        f.open();
        // The folder does not exist, so the file cannot be opened for writing.
        const QString path = f.file(QStringLiteral("no such folder/snippets.json"));
        f.exportTo(path);
        QCOMPARE(f.messages().size(), 1);
        QVERIFY2(f.messages().first().startsWith(
                     QStringLiteral("\"%1\" could not be written: ").arg(QDir::toNativeSeparators(path))),
                 qPrintable(f.messages().first()));
        // No file is left at that path after the failure.
        QVERIFY(!QFileInfo::exists(path));

        // A full disk: the file that was there stays as it was.
        const QString kept = f.file(QStringLiteral("kept.json"));
        QVERIFY(writeFile(kept, "[]"));
        {
            // The limit is set in its own block so that it is lifted before the file is read back
            // below.
            FileSizeLimit limit(64);
            f.exportTo(kept);
        }
        // The second failure adds one message, and the earlier file keeps its bytes, so the export
        // did not write over it in place.
        QCOMPARE(f.messages().size(), 2);
        QCOMPARE(readFile(kept), QByteArray("[]"));
    }
};

// QTEST_MAIN rather than the GUI-less form, because these tests open the database window's
// widgets.
QTEST_MAIN(SnippetTransferTest)
#include "tst_snippettransfer.moc"
