// Searching the snippet database window as a user does: words typed into the search box narrow the entries the data
// control moves through, with the database's word index or, where there is none and none can be added, by reading
// every entry; the word index added to a database that has none, and kept in step with the entries.

#include "DatabaseWindow.h"
#include "Files.h"
#include "SnippetFixture.h"
#include "shell/Look.h"

#include <QProcess>
#include <QTableView>

#include <unistd.h>

using namespace plotvane;
using namespace plotvane::snippets;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

const QList<QVariantList> library = {
    snippet(1, QStringLiteral("Jump and run"),
            QStringLiteral("if keyboard_check(vk_space) {\r\n    vspeed = -8;\r\n}")),
    snippet(2, QStringLiteral("Shoot"), QStringLiteral("instance_create(x, y, obj_bullet); // 50% chance")),
    snippet(3, QStringLiteral("Café menu"), QStringLiteral("draw_text(8, 8, \"Crème brûlée\");")),
    snippet(4, QStringLiteral("Drop table"), QStringLiteral("// ' OR 1=1; DROP TABLE MainDataBase; --")),
    snippet(5, QStringLiteral("Wildcards"), QStringLiteral("abcd 100_000"), QStringLiteral("Ann Example")),
};

// Makes a file one this program can only read, also when it runs as the superuser, who writes whatever the
// permissions say: the file is then made immutable. made() is false where neither can be done.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path) {
        if (::geteuid() != 0)
            made_ = QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadUser);
        else
            made_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
    }
    ~ReadOnlyFile() {
        if (made_ && ::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool made() const { return made_; }

private:
    QString path_;
    bool made_ = false;
};

struct SearchFixture : DatabaseFixture {
    QLineEdit* box() const { return find<QLineEdit>(window(), QStringLiteral("txtSearch")); }
    QLabel* count() const { return find<QLabel>(window(), QStringLiteral("lblSearchCount")); }

    // Types `typed` into the search box after what it holds, and waits until the count says `shown`.
    bool search(const QString& typed, const QString& shown) const {
        typeInto(box(), typed);
        return QTest::qWaitFor([&] { return count()->text() == shown; });
    }
    // The names of the entries the data control moves through, first to last, read by moving through them.
    QStringList shownNames() const {
        QStringList names;
        if (caption() == QLatin1String(" "))
            return names;
        click(QStringLiteral("MoveFirst"));
        for (;;) {
            names << text(1);
            const QString before = caption();
            click(QStringLiteral("MoveNext"));
            if (caption() == before)
                return names;
        }
    }
    bool hasIndex() const {
        DirectSql sql(database());
        QSqlQuery query = sql.query();
        query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'MainDataBase\\_words%' "
                                  "ESCAPE '\\'"));
        return query.next() && query.value(0).toInt() > 0;
    }
    // The word index holds exactly the words of the entries.
    void checkIndexInStep() const {
        DirectSql sql(database());
        QSqlQuery query = sql.query();
        QVERIFY2(query.exec(QStringLiteral(
                     "INSERT INTO MainDataBase_words(MainDataBase_words, rank) VALUES ('integrity-check', 1)")),
                 qPrintable(query.lastError().text()));
    }
};

} // namespace

class SnippetSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void searchNarrowsTheEntries_data() {
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        const QStringList jump{"Jump and run"};
        const QStringList none;
        const struct {
            const char* name;
            const char* typed;
            QStringList found;
        } rows[] = {
            {"a word", "jump", jump},
            {"any case", "JUMP", jump},
            {"the start of a word", "jum", jump},
            {"not the middle of a word", "ump", none},
            {"a word after an underscore", "space", jump},
            {"a name with underscores", "keyboard_check", jump},
            {"several words", "jump run", jump},
            {"several words in any order", "run jump", jump},
            {"several words, one missing", "jump shoot", none},
            {"double quotes", "\"jump\"", jump},
            {"single quotes", "'jump'", jump},
            {"another column", "ann", {"Wildcards"}},
            {"SQL-like text", "' OR '1'='1", {"Drop table"}},
            {"SQL-like statement", "drop table; --", {"Drop table"}},
            {"a percent sign", "50%", {"Shoot"}},
            {"a percent sign between words", "a%d", none},
            {"an underscore between digits", "100_0", {"Wildcards"}},
            {"an underscore between letters", "x_y", {"Shoot"}},
            {"only signs", "%_", {"Jump and run", "Shoot", "Café menu", "Drop table", "Wildcards"}},
            {"an accented word", "crème", {"Café menu"}},
            {"an accented word in capitals", "CRÈME", {"Café menu"}},
            {"the start of an accented word", "brûl", {"Café menu"}},
            {"an accented name", "café", {"Café menu"}},
            {"accents are letters of their own", "creme", none},
            {"no match", "zebra", none},
        };
        for (const bool indexed : {true, false}) {
            for (const auto& row : rows)
                QTest::addRow("%s: %s", indexed ? "index" : "scan", row.name)
                    << indexed << QString::fromUtf8(row.typed) << row.found;
        }
    }
    void searchNarrowsTheEntries() {
        QFETCH(bool, indexed);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        SearchFixture f;
        std::unique_ptr<ReadOnlyFile> readOnly;
        if (indexed) {
            createDatabase(f.database(), library);
        } else {
            // No word index, and none can be added: every entry is read.
            createDatabaseWithoutIndex(f.database(), library);
            readOnly = std::make_unique<ReadOnlyFile>(f.database());
            if (!readOnly->made())
                QSKIP("the file cannot be made read-only here");
        }
        f.open();
        QCOMPARE(f.count()->text(), QStringLiteral("5 entries"));
        QCOMPARE(f.count()->toolTip().contains(QLatin1String("reads every entry")), !indexed);
        QVERIFY2(f.search(typed, QStringLiteral("%1 of 5 entries").arg(found.size())), qPrintable(f.count()->text()));
        if (found.isEmpty()) {
            QCOMPARE(f.caption(), QStringLiteral(" "));
            QCOMPARE(f.text(1), QString());
            QCOMPARE(f.text(2), QString());
        } else {
            QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
            QCOMPARE(f.text(1), found.first());
        }
        QCOMPARE(f.shownNames(), found);
        QCOMPARE(f.caption(), found.isEmpty() ? QStringLiteral(" ") : QStringLiteral("Record: %1").arg(found.size()));
        QVERIFY(f.messages().isEmpty());
    }

    // The data control, "Record: N" and the grid work within the entries found; Escape brings every entry back with
    // the one shown still shown.
    void theDataControlMovesWithinTheResults() {
        SearchFixture f;
        createDatabase(f.database(), {snippet(1, "Walk left", "x -= 4;"), snippet(2, "Jump", "vspeed = -8;"),
                                      snippet(3, "Walk right", "x += 4;"), snippet(4, "Shoot", "fire();"),
                                      snippet(5, "Walk up", "y -= 4;")});
        PlotvaneGMLDatabase* window = f.open();
        auto* grid = find<QTableView>(window, QStringLiteral("grdDataGrid"));
        f.click(QStringLiteral("MoveLast"));
        QVERIFY(f.search(QStringLiteral("walk"), QStringLiteral("3 of 5 entries")));
        QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
        QCOMPARE(f.text(1), QStringLiteral("Walk left"));
        f.click(QStringLiteral("MoveNext"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 2"));
        QCOMPARE(f.text(1), QStringLiteral("Walk right"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Walk right"));
        f.click(QStringLiteral("MoveLast"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 3"));
        QCOMPARE(f.text(1), QStringLiteral("Walk up"));
        f.click(QStringLiteral("MovePrevious"));
        QCOMPARE(f.text(1), QStringLiteral("Walk right"));

        QTest::keyClick(f.box(), Qt::Key_Escape);
        QCOMPARE(f.box()->text(), QString());
        QCOMPARE(f.count()->text(), QStringLiteral("5 entries"));
        QCOMPARE(f.text(1), QStringLiteral("Walk right"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 3"));
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Walk right"));
        f.click(QStringLiteral("MoveNext"));
        QCOMPARE(f.text(1), QStringLiteral("Shoot"));

        // A search that finds nothing, then an emptied box: the entry shown before the search is shown again.
        QVERIFY(f.search(QStringLiteral("zebra"), QStringLiteral("0 of 5 entries")));
        QCOMPARE(f.caption(), QStringLiteral(" "));
        f.box()->selectAll();
        QTest::keyClick(f.box(), Qt::Key_Backspace);
        QTRY_COMPARE(f.count()->text(), QStringLiteral("5 entries"));
        QCOMPARE(f.text(1), QStringLiteral("Shoot"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 4"));
        QVERIFY(f.messages().isEmpty());
    }

    // What was typed into an entry is written before the entries narrow, and found by the search.
    void editsAreWrittenBeforeTheEntriesNarrow() {
        SearchFixture f;
        createDatabase(f.database(), library);
        f.open();
        f.retype(1, QStringLiteral("Leap and run"));
        QVERIFY(f.search(QStringLiteral("leap"), QStringLiteral("1 of 5 entries")));
        QCOMPARE(f.text(1), QStringLiteral("Leap and run"));
        QCOMPARE(f.names().first(), QStringLiteral("Leap and run"));
        QVERIFY(f.messages().isEmpty());
    }

    // An edit that cannot be written keeps the entries and the edit, with the message a move gives.
    void aFailedWriteKeepsTheEntriesAndTheEdits() {
        SearchFixture f;
        createDatabase(f.database(), library);
        f.open();
        f.retype(0, QStringLiteral("2")); // the ID of "Shoot"
        f.retype(1, QStringLiteral("Leap"));
        QTest::keyClicks(f.box(), QStringLiteral("shoot"));
        QTRY_COMPARE(f.messages().size(), 1);
        QCOMPARE(f.messages().first(),
                 QStringLiteral("Data error event hit err:Another entry already has the ID 2, so this entry was not "
                                "written. Type another ID, or leave it empty to have one given."));
        QCOMPARE(f.count()->text(), QStringLiteral("5 entries"));
        QCOMPARE(f.text(0), QStringLiteral("2"));
        QCOMPARE(f.text(1), QStringLiteral("Leap"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
        QCOMPARE(f.names().first(), QStringLiteral("Jump and run"));
    }

    // Entries added, changed and deleted in the window are found as they now are.
    void theIndexKeepsInStepWithTheEntries() {
        SearchFixture f;
        createDatabase(f.database(), library);
        f.open();
        f.click(QStringLiteral("cmdAdd"));
        type(f.field(1), QStringLiteral("Zephyr wind"));
        type(f.field(2), QStringLiteral("wind_speed = 3;"));
        f.click(QStringLiteral("cmdUpdate"));
        QVERIFY(f.search(QStringLiteral("zeph"), QStringLiteral("1 of 6 entries")));
        QCOMPARE(f.text(1), QStringLiteral("Zephyr wind"));
        f.checkIndexInStep();

        f.retype(1, QStringLiteral("Quasar light"));
        f.click(QStringLiteral("cmdUpdate"));
        f.box()->clear();
        QVERIFY(f.search(QStringLiteral("zephyr"), QStringLiteral("0 of 6 entries")));
        f.box()->clear();
        QVERIFY(f.search(QStringLiteral("quasar"), QStringLiteral("1 of 6 entries")));
        QCOMPARE(f.text(1), QStringLiteral("Quasar light"));
        f.checkIndexInStep();

        f.click(QStringLiteral("cmdDelete"));
        QCOMPARE(f.count()->text(), QStringLiteral("0 of 5 entries"));
        f.box()->clear();
        QTRY_COMPARE(f.count()->text(), QStringLiteral("5 entries"));
        QVERIFY(f.search(QStringLiteral("quasar"), QStringLiteral("0 of 5 entries")));
        f.checkIndexInStep();
        QVERIFY(f.messages().isEmpty());
    }

    // A database made before there was a word index gets one the first time the window opens it, and only then; its
    // entries stay exactly as they were.
    void theIndexIsAddedOnceToADatabaseWithoutOne() {
        SearchFixture f;
        createDatabaseWithoutIndex(f.database(), library);
        const QStringList before = storedRows(f.database());
        QVERIFY(!f.hasIndex());
        QPointer<PlotvaneGMLDatabase> window = f.open();
        QVERIFY(f.hasIndex());
        QCOMPARE(storedRows(f.database()), before);
        f.checkIndexInStep();
        QCOMPARE(f.count()->toolTip(), QStringLiteral("Searching uses the database's word index."));
        QVERIFY(f.search(QStringLiteral("crè"), QStringLiteral("1 of 5 entries")));
        f.click(QStringLiteral("cmdClose"));
        QTRY_VERIFY(!window);

        const QByteArray bytes = readFile(f.database());
        window = f.open();
        QVERIFY(f.search(QStringLiteral("shoot"), QStringLiteral("1 of 5 entries")));
        f.click(QStringLiteral("cmdClose"));
        QTRY_VERIFY(!window);
        QCOMPARE(readFile(f.database()), bytes);
        QVERIFY(f.dialogs.calls(Kind::Progress).isEmpty()); // a small table needs no progress box
        QVERIFY(f.messages().isEmpty());
    }

    // A large table shows the progress of adding the index; stopping it leaves the file as it was, and searching
    // reads every entry instead.
    void addingTheIndexToALargeTableShowsProgressAndCanBeStopped_data() {
        QTest::addColumn<bool>("stop");
        QTest::newRow("to the end") << false;
        QTest::newRow("stopped") << true;
    }
    void addingTheIndexToALargeTableShowsProgressAndCanBeStopped() {
        QFETCH(bool, stop);
        SearchFixture f;
        QList<QVariantList> entries;
        for (int i = 1; i <= 10000; ++i)
            entries << snippet(i, QStringLiteral("Snippet %1").arg(i), QStringLiteral("x += %1;").arg(i));
        createDatabaseWithoutIndex(f.database(), entries);
        const QByteArray bytes = readFile(f.database());
        if (stop)
            f.dialogs.cancelProgressAt(4000);
        f.open();
        QCOMPARE(f.dialogs.calls(Kind::Progress).size(), 1);
        QCOMPARE(f.dialogs.calls(Kind::Progress).first().text,
                 QStringLiteral("Adding a word index to the snippet database, so that searching is quick..."));
        QCOMPARE(f.hasIndex(), !stop);
        if (stop) {
            QCOMPARE(readFile(f.database()), bytes);
            QVERIFY(f.dialogs.progressValues().last() < 10000);
            QCOMPARE(f.count()->toolTip(),
                     QStringLiteral("Searching reads every entry, which is slower: the database has no word index, and "
                                    "it could not be added because you stopped it being added (it is added the next "
                                    "time this window opens)."));
        } else {
            QCOMPARE(f.dialogs.progressValues().last(), 10000);
            f.checkIndexInStep();
        }
        QVERIFY(f.search(QStringLiteral("snippet 9999"), QStringLiteral("1 of 10,000 entries")));
        QCOMPARE(f.text(2), QStringLiteral("x += 9999;"));
        QVERIFY(f.messages().isEmpty());
    }

    // A file that cannot be written keeps its entries as they are and is searched by reading every entry, which the
    // count's tooltip says.
    void aReadOnlyFileIsSearchedWithoutAnIndex() {
        SearchFixture f;
        createDatabaseWithoutIndex(f.database(), library);
        const QByteArray bytes = readFile(f.database());
        ReadOnlyFile readOnly(f.database());
        if (!readOnly.made())
            QSKIP("the file cannot be made read-only here");
        f.open();
        QCOMPARE(f.count()->toolTip(),
                 QStringLiteral("Searching reads every entry, which is slower: the database has no word index, and it "
                                "could not be added because the file is read-only."));
        QVERIFY(f.search(QStringLiteral("shoot"), QStringLiteral("1 of 5 entries")));
        QCOMPARE(f.text(1), QStringLiteral("Shoot"));
        QCOMPARE(readFile(f.database()), bytes);
        QVERIFY(f.messages().isEmpty());
    }
};

QTEST_MAIN(SnippetSearchTest)
#include "tst_snippetsearch.moc"
