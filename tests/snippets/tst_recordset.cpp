// The record-set layer over the snippet file: the stored connection and command, the rows it reads, moving
// through them, edits, adding, deleting, writing, and what it says when something fails.

#include "SnippetFixture.h"
#include "snippets/RecordSet.h"
#include "snippets/SnippetDatabase.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace plotvane;
using namespace plotvane::snippets;
using namespace plotvane::test;

namespace {

// Column names as the record set takes them. They address values by name, not by position.
const QString nameColumn = QStringLiteral("Name Of Code");
const QString authorColumn = QStringLiteral("Created By");

// Asked through setAskToRetry when a write meets the locked file; %1 is filled with the database
// path.
const QString lockedMessage =
    QStringLiteral("Another program is using the snippet database \"%1\" and has locked it. Choose Retry once it has "
                   "finished, or Cancel to leave everything as it is: nothing is lost, and what you typed stays in "
                   "the fields.");
// Asked when opening meets the locked file; %1 is filled with the database path.
const QString lockedAtOpenMessage =
    QStringLiteral("Another program is using the snippet database \"%1\" and has locked it. Choose Retry once it has "
                   "finished, or Cancel to go on without the entries for now: the window's next arrow or button tries "
                   "again.");

// The text a write or delete fails with when the entry in the file no longer matches what this set
// read.
const QString changedElsewhere =
    QStringLiteral("This entry was changed or deleted by another program after you opened it, so your changes were "
                   "not written. They are still in the fields: copy them, then close and reopen the window to see "
                   "the entry as it is now.");

// A temporary folder serves as the data folder, holding the database file, together with a record
// set that is not yet open and a spy on its error signal. The members depend on their declaration
// order: path is built from dir, and the spy connects to set. The spy is also destroyed before the
// set it watches.
struct Opened {
    QTemporaryDir dir;
    QString path = dir.filePath(databaseFileName);
    RecordSet set;
    std::unique_ptr<QSignalSpy> errors = std::make_unique<QSignalSpy>(&set, &RecordSet::error);

    // Opens with the connection string and command the program stores, resolving the file name
    // against the temporary folder as the data folder.
    bool open() { return set.open(connectionString, recordSource, dir.path()); }
    // Another copy of the program on the same file.
    std::unique_ptr<RecordSet> openOther() const {
        // A second set on the same file. If it fails to open, the test run stops with its error
        // text.
        auto other = std::make_unique<RecordSet>();
        if (!other->open(connectionString, recordSource, dir.path()))
            qFatal("%s", qPrintable(other->errorString()));
        return other;
    }
    // Names read straight from the file, in row order, and not through the set.
    QStringList names() const {
        QStringList found;
        for (const QVariantList& row : DirectSql(path).rows())
            found << row.value(1).toString();
        return found;
    }
    // The child rows of the current row, by the name in their column 1.
    QStringList chapterNames() {
        QAbstractItemModel* rows = set.chapter(QStringLiteral("ChildCMD"));
        QStringList found;
        for (int row = 0; row < rows->rowCount(); ++row)
            found << rows->index(row, 1).data().toString();
        return found;
    }
};

// The snippet table with `ID` as a plain number column, so that two entries can share one.
void createTableWithoutKey(const QString& path, const QList<QVariantList>& entries) {
    DirectSql sql(path);
    QStringList columns;
    for (const char* name : columnNames)
        columns << quoteIdentifier(QString::fromUtf8(name)) + QStringLiteral(" TEXT");
    // Replaces the first column's TEXT type, so ID is stored as a number without being a key.
    columns[0] = QStringLiteral("\"ID\" INTEGER");
    sql.exec(QStringLiteral("CREATE TABLE MainDataBase (%1)").arg(columns.join(QLatin1Char(','))));
    const QString marks = QStringList(columnCount, QStringLiteral("?")).join(QLatin1Char(','));
    for (const QVariantList& values : entries)
        sql.exec(QStringLiteral("INSERT INTO MainDataBase VALUES (%1)").arg(marks), values);
}

} // namespace

class RecordSetTest : public QObject {
    Q_OBJECT

private slots:
    // Only the file name after "Data Source" is used, joined to the data folder; a bare drive root
    // counts as no folder. The key is matched in any case and trimmed of spaces, a path into a
    // folder is refused, and a missing or empty source is refused.
    void dataSource_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("file"); // below the data folder; empty: refused
        QTest::newRow("as stored") << connectionString << databaseFileName;
        QTest::newRow("forward slash, other drive") << QStringLiteral("Data Source=d:/Snippets.db") << "Snippets.db";
        QTest::newRow("key in any case, spaces around")
            << QStringLiteral("PROVIDER=x; data source = C:\\My Snippets.mdb ;") << "My Snippets.mdb";
        QTest::newRow("plain file name") << QStringLiteral("Data Source=snippets.sqlite") << "snippets.sqlite";
        QTest::newRow("folder on a drive") << QStringLiteral("Data Source=C:\\Games\\Snippets.mdb;") << QString();
        QTest::newRow("no data source") << QStringLiteral("PROVIDER=MSDataShape;") << QString();
        QTest::newRow("empty data source") << QStringLiteral("Data Source=;") << QString();
    }
    void dataSource() {
        QFETCH(QString, connection);
        QFETCH(QString, file);
        QString error;
        // A folder path under the system temporary folder. The test never creates it.
        const QString dataFolder = QDir(QDir::tempPath()).filePath(QStringLiteral("Plotvane"));
        const QString path = dataSourcePath(connection, dataFolder, &error);
        if (file.isEmpty()) {
            // A refused source gives an empty path and says why.
            QCOMPARE(path, QString());
            QVERIFY(!error.isEmpty());
        } else {
            QCOMPARE(path, dataFolder + QLatin1Char('/') + file);
        }
    }

    void parsesTheStoredCommand() {
        QString error;
        // The stored SHAPE command must parse into a parent and a child select. Both read every
        // column, in the order of columnNames, from MainDataBase, and are related ID to ID under
        // the chapter name ChildCMD.
        const std::optional<ShapeCommand> shape = parseShapeCommand(recordSource, &error);
        QVERIFY2(shape, qPrintable(error));
        QStringList expected;
        for (const char* name : columnNames)
            expected << QString::fromUtf8(name);
        QCOMPARE(shape->parent.columns, expected);
        QCOMPARE(shape->child.columns, expected);
        QCOMPARE(shape->parent.table, QStringLiteral("MainDataBase"));
        QCOMPARE(shape->child.table, QStringLiteral("MainDataBase"));
        QCOMPARE(shape->parentKey, QStringLiteral("ID"));
        QCOMPARE(shape->childKey, QStringLiteral("ID"));
        QCOMPARE(shape->chapter, QStringLiteral("ChildCMD"));
    }

    // Each command here is refused: one that is not a SHAPE, one selecting an expression, one
    // relating a column it does not select, and one with an unclosed bracket.
    void refusesOtherCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("plain select") << QStringLiteral("select ID from MainDataBase");
        QTest::newRow("expression column") << QStringLiteral(
            "SHAPE {select ID, 1+1 from T} AS P APPEND ({select ID from T} AS C RELATE ID TO ID) AS C");
        QTest::newRow("relates a column not selected")
            << QStringLiteral("SHAPE {select ID from T} AS P APPEND ({select ID from T} AS C RELATE Name TO ID) AS C");
        QTest::newRow("unclosed bracket")
            << QStringLiteral("SHAPE {select [Name from T} AS P APPEND ({select ID from T} AS C RELATE ID TO ID) AS C");
    }
    void refusesOtherCommands() {
        QFETCH(QString, command);
        QString error;
        // A refused command gives no ShapeCommand and a non-empty error.
        QVERIFY(!parseShapeCommand(command, &error));
        QVERIFY(!error.isEmpty());
    }

    void movesThroughTheRowsInOrder() {
        Opened f;
        // The IDs 3, 1, 2 are inserted as "first", "second", "third". The set shows them in ID
        // order: second, third, first.
        createDatabase(f.path, {entry(3, QStringLiteral("first")), entry(1, QStringLiteral("second")),
                                entry(2, QStringLiteral("third"))});
        QSignalSpy moves(&f.set, &RecordSet::moveComplete);
        QVERIFY(f.open());
        QCOMPARE(f.set.recordCount(), 3);
        // Opening lands on row 1 and reports that as one completed move.
        QCOMPARE(moves.count(), 1);
        QCOMPARE(f.set.absolutePosition(), 1);
        // Rows come in the order the file holds them, here by the numbers the engine keys them on.
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("second"));

        // One move and what must hold after it. Position counts from 1, and the name is empty when
        // there is no current row, because a null value turns into an empty string.
        struct Step {
            bool (RecordSet::*move)();
            int position; // 0: none current
            bool bof, eof;
            const char* name;
        };
        // Starting from row 1: two nexts reach row 3, and a third next goes past the end to EOF.
        // Previous from EOF comes back to row 3. After moveFirst, previous goes before the start
        // to BOF, and next from BOF comes back to row 1. Each move succeeds, even the ones that
        // leave no current row.
        const Step steps[] = {
            {&RecordSet::moveNext, 2, false, false, "third"},   {&RecordSet::moveNext, 3, false, false, "first"},
            {&RecordSet::moveNext, 0, false, true, ""},         {&RecordSet::movePrevious, 3, false, false, "first"},
            {&RecordSet::moveFirst, 1, false, false, "second"}, {&RecordSet::movePrevious, 0, true, false, ""},
            {&RecordSet::moveNext, 1, false, false, "second"},  {&RecordSet::moveLast, 3, false, false, "first"},
        };
        for (const Step& step : steps) {
            QVERIFY((f.set.*step.move)());
            QCOMPARE(f.set.absolutePosition(), step.position);
            QCOMPARE(f.set.isBOF(), step.bof);
            QCOMPARE(f.set.isEOF(), step.eof);
            QCOMPARE(f.set.value(nameColumn).toString(), QString::fromLatin1(step.name));
        }
        // One completed move is reported for each step, plus the one from opening.
        QCOMPARE(moves.count(), 1 + int(std::size(steps)));
        QCOMPARE(f.errors->count(), 0);
    }

    void emptyTableHasNoCurrentRow() {
        Opened f;
        createDatabase(f.path);
        QSignalSpy moves(&f.set, &RecordSet::moveComplete);
        // Opening an empty table reports no move. BOF and EOF both hold, with no current row.
        QVERIFY(f.open());
        QCOMPARE(f.set.recordCount(), 0);
        QVERIFY(f.set.isBOF() && f.set.isEOF() && !f.set.hasCurrent());
        QCOMPARE(f.set.absolutePosition(), 0);
        QVERIFY(f.set.value(nameColumn).isNull());
        QCOMPARE(f.set.chapter(QStringLiteral("ChildCMD"))->rowCount(), 0);
        QCOMPARE(moves.count(), 0);
        // moveFirst and moveLast still succeed on an empty set but find no row.
        QVERIFY(f.set.moveLast());
        QVERIFY(f.set.moveFirst());
        QVERIFY(!f.set.hasCurrent());
        // Editing or deleting without a current row fails and sets an error text, but emits no
        // error signal.
        QVERIFY(!f.set.setValue(nameColumn, QStringLiteral("typed")));
        QVERIFY(!f.set.deleteCurrent());
        QVERIFY(!f.set.errorString().isEmpty());
        QCOMPARE(f.errors->count(), 0);
    }

    // One row per column, named by the column. ID is left out because it takes only numbers, and
    // the yes/no column because it takes only yes, no or nothing; both have tests of their own.
    void readsAndWritesEveryColumnByItsName_data() {
        QTest::addColumn<int>("column");
        for (int column = 1; column < columnCount; ++column) {
            if (column != yesNoColumn)
                QTest::newRow(columnNames[column]) << column;
        }
    }
    void readsAndWritesEveryColumnByItsName() {
        QFETCH(int, column);
        const QString name = QString::fromUtf8(columnNames[column]);
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("one")), entry(2, QStringLiteral("two"))});
        QVERIFY(f.open());
        // The value read back is what entry() stored: "<column> of one".
        QCOMPARE(f.set.value(name), entry(1, QStringLiteral("one"))[column]);
        QVERIFY(f.set.setValue(name, QStringLiteral("changed")));
        QVERIFY(f.set.updateBatch());
        const QList<QVariantList> rows = DirectSql(f.path).rows();
        // Only the edited cell of the first row changes. Every other cell of it, and the whole
        // second row, stay as entry() made them.
        QCOMPARE(rows[0][column].toString(), QStringLiteral("changed"));
        QCOMPARE(rows[1], entry(2, QStringLiteral("two")));
        for (int other = 0; other < columnCount; ++other) {
            if (other != column)
                QCOMPARE(rows[0][other], entry(1, QStringLiteral("one"))[other]);
        }
    }

    void yesNoColumnHoldsYesNoOrNothing_data() {
        QTest::addColumn<QVariant>("set");
        QTest::addColumn<QVariant>("stored");
        // Ticked is stored as 1, clear as 0, and grey as NULL. The row starts at 7, so each case
        // must overwrite it.
        QTest::newRow("ticked") << QVariant(true) << QVariant(1);
        QTest::newRow("clear") << QVariant(false) << QVariant(0);
        QTest::newRow("grey") << QVariant() << QVariant();
    }
    void yesNoColumnHoldsYesNoOrNothing() {
        QFETCH(QVariant, set);
        QFETCH(QVariant, stored);
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("one"), 7)});
        QVERIFY(f.open());
        QVERIFY(f.set.setValue(QString::fromUtf8(columnNames[yesNoColumn]), set));
        QVERIFY(f.set.updateBatch());
        const QVariant held = DirectSql(f.path).rows()[0][yesNoColumn];
        // Nullness is compared first, because a null and a 0 would both turn into the int 0.
        QCOMPARE(held.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(held.toInt(), stored.toInt());
    }

    void rowsSharingAnIdAreEachOthersChildren() {
        Opened f;
        // Rows with IDs 5, 6, 5. Each row's chapter lists every row with its ID, itself included,
        // in file order.
        createTableWithoutKey(
            f.path, {entry(5, QStringLiteral("a")), entry(6, QStringLiteral("b")), entry(5, QStringLiteral("c"))});
        QVERIFY(f.open());
        // Checks that the chapter model stays consistent while the moves below change the rows it
        // shows.
        QAbstractItemModelTester tester(f.set.chapter(QStringLiteral("ChildCMD")),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList expected[] = {{"a", "c"}, {"b"}, {"a", "c"}};
        for (int row = 0; row < 3; ++row) {
            if (row > 0)
                QVERIFY(f.set.moveNext());
            QCOMPARE(f.chapterNames(), expected[row]);
        }
        QAbstractItemModel* children = f.set.chapter(QStringLiteral("ChildCMD"));
        // The chapter has every column, headed by its name, and a chapter name the command does
        // not define gives no model.
        QCOMPARE(children->columnCount(), columnCount);
        QCOMPARE(children->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Event It's Used In"));
        QCOMPARE(f.set.chapter(QStringLiteral("ParentCMD")), nullptr);
    }

    void deleteRemovesOnlyTheCurrentRow() {
        Opened f;
        // Two rows share ID 5. Deleting the second must not take the first with it.
        createTableWithoutKey(
            f.path, {entry(5, QStringLiteral("a")), entry(5, QStringLiteral("b")), entry(6, QStringLiteral("c"))});
        QVERIFY(f.open());
        QVERIFY(f.set.moveNext());
        QVERIFY(f.set.deleteCurrent());
        // After the delete there is no current row. The next move goes to the row after the
        // deleted one, now at position 2.
        QVERIFY(!f.set.hasCurrent());
        QCOMPARE(f.names(), QStringList({"a", "c"}));
        QCOMPARE(f.set.recordCount(), 2);
        QVERIFY(f.set.moveNext());
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("c"));
        QCOMPARE(f.set.absolutePosition(), 2);
    }

    void deletingTheLastRowLeavesTheNewLast() {
        Opened f;
        createDatabase(f.path,
                       {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b")), entry(3, QStringLiteral("c"))});
        QVERIFY(f.open());
        QVERIFY(f.set.moveLast());
        QVERIFY(f.set.deleteCurrent());
        // After deleting the last row, next goes to EOF and last finds the new last row, "b", at
        // position 2.
        QVERIFY(f.set.moveNext());
        QVERIFY(f.set.isEOF());
        QVERIFY(f.set.moveLast());
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("b"));
        QCOMPARE(f.set.absolutePosition(), 2);
        QCOMPARE(f.names(), QStringList({"a", "b"}));
    }

    void deletingTheOnlyRowLeavesAnEmptySet() {
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("a"))});
        QVERIFY(f.open());
        // Deleting the only row leaves a set where moves still succeed and no error signal is
        // emitted.
        QVERIFY(f.set.deleteCurrent());
        QVERIFY(f.set.moveNext());
        QVERIFY(f.set.moveLast());
        QCOMPARE(f.set.recordCount(), 0);
        QVERIFY(!f.set.hasCurrent());
        QCOMPARE(f.names(), QStringList());
        QCOMPARE(f.errors->count(), 0);
    }

    void anEditIsWrittenWhenTheRowChanges() {
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b"))});
        QVERIFY(f.open());
        // The edit is held in the set, so the file still holds "a" until the move away from the
        // row writes it.
        QVERIFY(f.set.setValue(nameColumn, QStringLiteral("edited")));
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("edited"));
        QCOMPARE(f.names(), QStringList({"a", "b"}));
        QVERIFY(f.set.moveNext());
        QCOMPARE(f.names(), QStringList({"edited", "b"}));
        QVERIFY(f.set.movePrevious());
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("edited"));
    }

    void anAddedRowGetsANumberWhenWritten() {
        Opened f;
        createDatabase(f.path, {entry(4, QStringLiteral("a"))});
        QVERIFY(f.open());
        QSignalSpy moves(&f.set, &RecordSet::moveComplete);
        // A new row comes after the existing one, at position 2, with every column null, ID
        // included. The move to it is reported once.
        QVERIFY(f.set.addNew());
        QCOMPARE(moves.count(), 1);
        QCOMPARE(f.set.absolutePosition(), 2);
        for (const char* name : columnNames)
            QVERIFY(f.set.value(QString::fromUtf8(name)).isNull());
        QVERIFY(f.set.setValue(nameColumn, QStringLiteral("new")));
        QVERIFY(f.set.updateBatch());
        // The ID comes from the file when the row is written: here 5, after the existing 4.
        QCOMPARE(f.set.value(QStringLiteral("ID")).toInt(), 5);
        QCOMPARE(f.names(), QStringList({"a", "new"}));
        // The grid's rows follow once the entry has its number.
        QCOMPARE(f.chapterNames(), QStringList({"new"}));
        // An added entry left blank is written too when the user moves on.
        QVERIFY(f.set.addNew());
        // A blank added row is written when the set moves away from it, so both the set and the
        // file hold three rows.
        QVERIFY(f.set.moveFirst());
        QCOMPARE(f.set.recordCount(), 3);
        QCOMPARE(DirectSql(f.path).rows().size(), 3);
    }

    void aTakenIdIsRefusedAndNothingIsLost_data() {
        // The taken ID 1 is typed as text, into either a new entry or the last existing one.
        QTest::addColumn<bool>("added"); // a new entry, or an existing one renumbered
        QTest::newRow("new entry") << true;
        QTest::newRow("existing entry") << false;
    }
    void aTakenIdIsRefusedAndNothingIsLost() {
        QFETCH(bool, added);
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b"))});
        const QByteArray before = readFile(f.path);
        QVERIFY(f.open());
        if (added)
            QVERIFY(f.set.addNew());
        else
            QVERIFY(f.set.moveLast());
        QVERIFY(f.set.setValue(QStringLiteral("ID"), QStringLiteral("1")));
        QVERIFY(f.set.setValue(nameColumn, QStringLiteral("typed")));
        // The write fails and the file stays byte for byte as before.
        QVERIFY(!f.set.updateBatch());
        QCOMPARE(f.set.errorString(), QStringLiteral("Another entry already has the ID 1, so this entry was not "
                                                     "written. Type another ID, or leave it empty to have one given."));
        // The move that would write it fails the same way and stays where it is, with the edits.
        QVERIFY(!f.set.moveFirst());
        // The two failures together emit one error signal, carrying the same text as errorString.
        QCOMPARE(f.errors->count(), 1);
        QCOMPARE(f.errors->first().first().toString(), f.set.errorString());
        // The set stays on the entry: position 3 for the new one, 2 for the renumbered last one.
        QCOMPARE(f.set.absolutePosition(), added ? 3 : 2);
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("typed"));
        QCOMPARE(readFile(f.path), before);
        // Given a free number, it goes in.
        QVERIFY(f.set.setValue(QStringLiteral("ID"), QStringLiteral("9")));
        QVERIFY(f.set.updateBatch());
        // A new entry is added as a third row. The renumbered one replaces "b" in place.
        QCOMPARE(f.names(), added ? QStringList({"a", "b", "typed"}) : QStringList({"a", "typed"}));
        QCOMPARE(f.set.value(QStringLiteral("ID")).toInt(), 9);
        // Moving away and back reads the rows again, and the entry with ID 9 comes last.
        QVERIFY(f.set.moveFirst());
        QVERIFY(f.set.moveLast());
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("typed"));
    }

    void anIdThatIsNoNumberIsRefused() {
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("a"))});
        QVERIFY(f.open());
        QVERIFY(f.set.setValue(QStringLiteral("ID"), QStringLiteral("one")));
        QVERIFY(!f.set.updateBatch());
        // The message quotes the text that was typed, and the ID in the file stays 1.
        QVERIFY2(f.set.errorString().contains(QStringLiteral("\"one\"")), qPrintable(f.set.errorString()));
        QCOMPARE(DirectSql(f.path).rows()[0][0].toInt(), 1);
    }

    // Copies A and B of the program both show entry 3; A changes it, B edits it and writes: nothing of B's is
    // written, B keeps its edit and stays on the entry.
    void anEditOfAnEntryAnotherCopyChangedIsNotWritten_data() {
        // "A" changes the name column (the one B edits) or the author column, or deletes the
        // entry. Each of these must block B's write.
        QTest::addColumn<QString>("changedColumn"); // empty: A deletes the entry
        QTest::newRow("the same column") << nameColumn;
        QTest::newRow("another column") << authorColumn;
        QTest::newRow("deleted") << QString();
    }
    void anEditOfAnEntryAnotherCopyChangedIsNotWritten() {
        QFETCH(QString, changedColumn);
        Opened f;
        createDatabase(f.path,
                       {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b")), entry(3, QStringLiteral("c"))});
        QVERIFY(f.open());
        // "a" plays copy A, on the same file. The fixture's own set plays B.
        std::unique_ptr<RecordSet> a = f.openOther();
        QVERIFY(a->moveLast());
        QVERIFY(f.set.moveLast());
        if (changedColumn.isEmpty()) {
            QVERIFY(a->deleteCurrent());
        } else {
            QVERIFY(a->setValue(changedColumn, QStringLiteral("A's")));
            QVERIFY(a->updateBatch());
        }
        const QList<QVariantList> afterA = DirectSql(f.path).rows();
        QVERIFY(f.set.setValue(nameColumn, QStringLiteral("B's")));
        // B's write fails as stale and writes nothing. B keeps its edit, and the file stays as A
        // left it.
        QVERIFY(!f.set.updateBatch());
        QCOMPARE(f.set.errorString(), changedElsewhere);
        QCOMPARE(f.set.failure(), RecordSet::Failure::Stale);
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("B's"));
        QCOMPARE(DirectSql(f.path).rows(), afterA);
        // The move that would write it does not happen.
        QVERIFY(!f.set.moveFirst());
        QCOMPARE(f.errors->count(), 1);
        QCOMPARE(f.errors->first().first().toString(), changedElsewhere);
        QCOMPARE(f.set.absolutePosition(), 3);
        QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("B's"));
        QCOMPARE(DirectSql(f.path).rows(), afterA);
    }

    // A deletes entry 3, B edits it, A adds an entry, which the file numbers 3 again, and writes it; B writes: A's
    // new entry must not take B's edit.
    void aDeletedEntrysNumberGivenToANewOneDoesNotTakeAnotherCopysEdit() {
        Opened f;
        createDatabase(f.path,
                       {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b")), entry(3, QStringLiteral("c"))});
        QVERIFY(f.open());
        std::unique_ptr<RecordSet> a = f.openOther();
        QVERIFY(a->moveLast());
        QVERIFY(f.set.moveLast());
        // A deletes entry 3, so the next ID the file gives is 3 again.
        QVERIFY(a->deleteCurrent());
        QVERIFY(f.set.setValue(authorColumn, QStringLiteral("B's edit")));
        QVERIFY(a->addNew());
        QVERIFY(a->setValue(nameColumn, QStringLiteral("A's new")));
        QVERIFY(a->updateBatch());
        QCOMPARE(a->value(QStringLiteral("ID")).toInt(), 3); // the deleted entry's number, given again
        const QList<QVariantList> afterA = DirectSql(f.path).rows();
        // B's write is refused even though an entry with ID 3 exists again. A's new entry keeps
        // its null author, so B's edit did not reach it.
        QVERIFY(!f.set.updateBatch());
        QCOMPARE(f.set.errorString(), changedElsewhere);
        QCOMPARE(DirectSql(f.path).rows(), afterA);
        QCOMPARE(afterA.last()[1].toString(), QStringLiteral("A's new"));
        QVERIFY(afterA.last()[3].isNull());
        // Deleting it is refused the same way: it is not the entry B shows.
        QVERIFY(!f.set.deleteCurrent());
        QCOMPARE(f.set.failure(), RecordSet::Failure::Stale);
        QCOMPARE(DirectSql(f.path).rows(), afterA);
    }

    // The check compares every kind of value a column may hold, and does not stand in the way of writes that take
    // nothing from anyone: a copy's own successive writes, and writes of different entries.
    void writesOfUnchangedEntriesGoAhead() {
        Opened f;
        createTableWithoutKey(f.path, {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b"))});
        // Row 2 is given a NULL, a real ID of 2.5, a blob and an integer in text columns. The
        // check that compares what the set read with the file then meets each of these kinds of
        // value.
        DirectSql(f.path).exec(QStringLiteral("UPDATE MainDataBase SET [Created By] = NULL, [ID] = 2.5, "
                                              "[DLL's That This Code Uses] = x'00ff', [Game Maker Version] = 6 "
                                              "WHERE rowid = 2"));
        QVERIFY(f.open());
        // A stays on row 1 while B moves to row 2. Their alternating writes change different
        // entries, and B's second write follows its own first.
        std::unique_ptr<RecordSet> a = f.openOther();
        QVERIFY(f.set.moveLast());
        for (const char* name : {"first edit", "second edit"}) {
            QVERIFY(f.set.setValue(nameColumn, QString::fromLatin1(name)));
            QVERIFY2(f.set.updateBatch(), qPrintable(f.set.errorString()));
            QVERIFY(a->setValue(nameColumn, QStringLiteral("A's ") + QString::fromLatin1(name)));
            QVERIFY2(a->updateBatch(), qPrintable(a->errorString()));
        }
        // B can still delete its entry afterwards. Only A's twice-edited row is left.
        QVERIFY(f.set.deleteCurrent());
        QCOMPARE(f.names(), QStringList({"A's second edit"}));
        QCOMPARE(f.errors->count(), 0);
    }

    // The file is deleted, or another file put in its place, while the set is open: nothing is written anywhere,
    // the edit is kept, and the message says what happened to which file.
    void aFileRemovedOrReplacedWhileOpenIsNamed_data() {
        QTest::addColumn<bool>("replaced");
        // Each row gives whether the file is removed or replaced, whether an edit is written or
        // the entry deleted, and the message expected; %1 is the path.
        QTest::addColumn<bool>("deleting"); // delete the entry instead of writing an edit
        QTest::addColumn<QString>("message");
        const QString removed = QStringLiteral("The snippet database \"%1\" was removed while this window was open, ");
        const QString replaced =
            QStringLiteral("The snippet database \"%1\" was replaced by another file while this window was open, ");
        QTest::newRow("removed, edit") << false << false
                                       << removed + "so your changes were not written. They are still in the fields: "
                                                    "copy them before you close the window.";
        QTest::newRow("replaced, edit")
            << true << false
            << replaced + "so your changes were not written. They are still in the fields: copy them, then close and "
                          "reopen the window to see the entries of the file that is there now.";
        QTest::newRow("removed, delete") << false << true << removed + "so the entry was not deleted.";
        QTest::newRow("replaced, delete") << true << true
                                          << replaced + "so the entry was not deleted. Close and reopen the window "
                                                        "to see the entries of the file that is there now.";
    }
    void aFileRemovedOrReplacedWhileOpenIsNamed() {
        QFETCH(bool, replaced);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b"))});
        QVERIFY(f.open());
        if (replaced) {
            // The other file is built beside the first and renamed over it, so a different
            // database stands at the same path.
            const QString other = f.dir.filePath(QStringLiteral("other.mdb"));
            createDatabase(other, {entry(1, QStringLiteral("other a"))});
            QVERIFY(QFile::remove(f.path));
            QVERIFY(QFile::rename(other, f.path));
        } else {
            QVERIFY(QFile::remove(f.path));
        }
        // The file is compared after the failure, to show that the failed action did not touch it.
        const QByteArray before = readFile(f.path);
        if (deleting) {
            QVERIFY(!f.set.deleteCurrent());
        } else {
            QVERIFY(f.set.setValue(nameColumn, QStringLiteral("typed")));
            QVERIFY(!f.set.updateBatch());
            QCOMPARE(f.set.value(nameColumn).toString(), QStringLiteral("typed"));
        }
        QCOMPARE(f.set.errorString(), message.arg(f.path));
        QCOMPARE(f.set.failure(), RecordSet::Failure::Stale);
        // The set stays on row 1, where it opened.
        QCOMPARE(f.set.absolutePosition(), 1);
        QCOMPARE(readFile(f.path), before);
        // Hidden files count as well. Only the replacement file may be left, or nothing at all, so
        // the set created no file of its own.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 replaced ? QStringList(databaseFileName) : QStringList());
    }

    // Another program holds the file locked: after a short wait the user is asked; Retry tries again, and the
    // action goes through once the lock is gone.
    void aLockedFileIsTriedAgainOnRetry() {
        Opened f;
        createDatabase(f.path,
                       {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b")), entry(3, QStringLiteral("c"))});
        QVERIFY(f.open());
        // Another connection holds an exclusive transaction on the file until release().
        FileLock lock(f.path);
        QStringList asked;
        // Always chooses Retry, and frees the lock on the second question. The first retry
        // therefore meets the lock again, and the second goes through.
        f.set.setAskToRetry([&](const QString& message) {
            asked << message;
            if (asked.size() == 2)
                lock.release();
            return true;
        });
        QVERIFY(f.set.setValue(nameColumn, QStringLiteral("typed")));
        QVERIFY(f.set.moveNext());
        // The same message is asked twice, the edit is written, and the move completes to row 2
        // without an error signal.
        QCOMPARE(asked, QStringList({lockedMessage.arg(f.path), lockedMessage.arg(f.path)}));
        QCOMPARE(f.set.absolutePosition(), 2);
        QCOMPARE(f.names(), QStringList({"typed", "b", "c"}));
        QCOMPARE(f.errors->count(), 0);
    }

    // Cancel leaves everything as it was, like a write that failed: nothing written or moved, the edit kept, and
    // nothing more said. Once the lock is gone the same action goes through.
    void cancellingAtALockedFileChangesNothing_data() {
        QTest::addColumn<QString>("action");
        // Each row gives the action to try, and whether the current entry has an edit waiting when
        // it is tried.
        QTest::addColumn<bool>("edited"); // an edit of the current entry is pending
        QTest::newRow("move with an edit") << "move" << true;
        QTest::newRow("move") << "move" << false;
        QTest::newRow("update") << "update" << true;
        QTest::newRow("add with an edit") << "add" << true;
        QTest::newRow("delete") << "delete" << false;
    }
    void cancellingAtALockedFileChangesNothing() {
        QFETCH(QString, action);
        QFETCH(bool, edited);
        Opened f;
        createDatabase(f.path,
                       {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b")), entry(3, QStringLiteral("c"))});
        QVERIFY(f.open());
        int asked = 0;
        // Always chooses Cancel, and counts how often it is asked.
        f.set.setAskToRetry([&](const QString&) {
            ++asked;
            return false;
        });
        if (edited)
            QVERIFY(f.set.setValue(nameColumn, QStringLiteral("typed")));
        // The bytes are read before the lock is taken, and compared once it is gone.
        const QByteArray before = readFile(f.path);
        const auto act = [&] {
            if (action == QLatin1String("move"))
                return f.set.moveNext();
            if (action == QLatin1String("update"))
                return f.set.updateBatch();
            if (action == QLatin1String("add"))
                return f.set.addNew();
            return f.set.deleteCurrent();
        };
        FileLock lock(f.path);
        // Cancel fails the action with the Cancelled failure and emits no error signal. The
        // position, the row count and any edit stay as they were.
        QVERIFY(!act());
        QCOMPARE(asked, 1);
        QCOMPARE(f.set.failure(), RecordSet::Failure::Cancelled);
        QCOMPARE(f.errors->count(), 0);
        QCOMPARE(f.set.absolutePosition(), 1);
        QCOMPARE(f.set.recordCount(), 3);
        QCOMPARE(f.set.value(nameColumn).toString(), edited ? QStringLiteral("typed") : QStringLiteral("a"));
        lock.release();
        QCOMPARE(readFile(f.path), before);
        // With the lock gone the same action succeeds without asking again. The file's first name
        // shows what it did: the edit written, or "a" deleted so "b" is first.
        QVERIFY(act());
        QCOMPARE(asked, 1);
        QCOMPARE(f.names().value(0), edited ? QStringLiteral("typed") : action == "delete" ? "b" : "a");
    }

    // The set opened while the file was locked, and the user did not wait: the next action opens it.
    void openingALockedFileIsTriedAgainByTheNextAction_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("position"); // after the action
        QTest::newRow("move") << "move" << 2;
        QTest::newRow("update") << "update" << 1;
        QTest::newRow("add") << "add" << 4;
        // The first entry, now shown, is not the one the user asked to delete: nothing is.
        QTest::newRow("delete") << "delete" << 1;
    }
    void openingALockedFileIsTriedAgainByTheNextAction() {
        QFETCH(QString, action);
        QFETCH(int, position);
        Opened f;
        createDatabase(f.path,
                       {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b")), entry(3, QStringLiteral("c"))});
        QStringList asked;
        // Always chooses Cancel, and records each message so the questions can be counted.
        f.set.setAskToRetry([&](const QString& message) {
            asked << message;
            return false;
        });
        FileLock lock(f.path);
        // Opening meets the lock. Cancel leaves the set closed with the Cancelled failure, after
        // the message for opening.
        QVERIFY(!f.open());
        QVERIFY(!f.set.isOpen());
        QCOMPARE(f.set.failure(), RecordSet::Failure::Cancelled);
        QCOMPARE(asked, QStringList(lockedAtOpenMessage.arg(f.path)));
        // Still locked: asked again, still not open.
        QVERIFY(!f.set.moveNext());
        QCOMPARE(asked.size(), 2);
        QVERIFY(!f.set.isOpen());
        QCOMPARE(f.errors->count(), 0);

        lock.release();
        const bool done = action == QLatin1String("move")     ? f.set.moveNext()
                          : action == QLatin1String("update") ? f.set.updateBatch()
                          : action == QLatin1String("add")    ? f.set.addNew()
                                                              : f.set.deleteCurrent();
        // Each action first opens the set on row 1 and then acts. Move goes on to row 2, and add
        // puts a fourth row, not yet written, at position 4. Delete fails because the row now
        // shown is not the one the user chose.
        QCOMPARE(done, action != QLatin1String("delete"));
        QVERIFY(f.set.isOpen());
        QCOMPARE(f.set.recordCount(), action == QLatin1String("add") ? 4 : 3);
        QCOMPARE(f.set.absolutePosition(), position);
        // None of the actions changes the file's names, and no one is asked again.
        QCOMPARE(f.names(), QStringList({"a", "b", "c"}));
        QCOMPARE(f.errors->count(), 0);
        QCOMPARE(asked.size(), 2);
    }

    void inputIsStoredAsTyped_data() {
        QTest::addColumn<QString>("typed");
        // Quotes, statement endings, parameter marks and comments must be stored as text and never
        // run. Line breaks and non-Latin letters must be kept as they are.
        QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" `twice`");
        QTest::newRow("closing the statement") << QStringLiteral("x'); DROP TABLE MainDataBase; --");
        QTest::newRow("brackets and marks") << QStringLiteral("[ID] = ? OR :name OR @p OR $1");
        QTest::newRow("comment and line breaks") << QStringLiteral("/* a */\r\nshow_message(\"hi\"); -- b\r\n");
        QTest::newRow("not latin") << QStringLiteral("Spiel für Größe — ゲーム");
    }
    void inputIsStoredAsTyped() {
        QFETCH(QString, typed);
        Opened f;
        createDatabase(f.path, {entry(1, QStringLiteral("a")), entry(2, QStringLiteral("b"))});
        QVERIFY(f.open());
        QVERIFY(f.set.setValue(nameColumn, typed));
        QVERIFY(f.set.setValue(QStringLiteral("GML Code"), typed));
        // The move writes both edits. Then the file must still hold exactly two rows, with the
        // second unchanged.
        QVERIFY(f.set.moveNext());
        const QList<QVariantList> rows = DirectSql(f.path).rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][1].toString(), typed);
        QCOMPARE(rows[0][2].toString(), typed);
        QCOMPARE(rows[1], entry(2, QStringLiteral("b")));
    }

    void openFailuresAreReportedAndTheFileIsLeftAlone_data() {
        // "missing" leaves no file, "folder" makes a folder of that name, "text" writes plain
        // text, and anything else is run as SQL on a new file.
        QTest::addColumn<QString>("content"); // what the file holds: "missing", "folder", "text", or SQL
        QTest::addColumn<QString>("description");
        const QString file = QStringLiteral("\"%1\"");
        QTest::newRow("missing") << "missing"
                                 << "The snippet database " + file +
                                        " does not exist. Run plotvane-setup to create it.";
        QTest::newRow("folder") << "folder" << file + " is not a database file.";
        QTest::newRow("text") << "text" << file + " cannot be read as a snippet database: file is not a database.";
        QTest::newRow("no table") << "CREATE TABLE Other (x)"
                                  << "The file " + file +
                                         " holds no table \"MainDataBase\", so it is not a snippet database. Move it "
                                         "elsewhere and run plotvane-setup to create a new one.";
        // The misspelt "Event Its Used In" leaves the table without column 6. That is the first
        // column the set needs that is missing, and the one the message names.
        QTest::newRow("no column") << "CREATE TABLE MainDataBase (ID INTEGER PRIMARY KEY, [Name Of Code] TEXT, "
                                      "[GML Code], [Created By], [Date Of GML Code Creation], "
                                      "[Date This Code Was Added To This Database], [Event Its Used In])"
                                   << "The table \"MainDataBase\" in " + file +
                                          " has no column \"Event It's Used In\".";
    }
    void openFailuresAreReportedAndTheFileIsLeftAlone() {
        QFETCH(QString, content);
        QFETCH(QString, description);
        Opened f;
        if (content == QLatin1String("folder")) {
            QVERIFY(QDir(f.dir.path()).mkdir(databaseFileName));
        } else if (content == QLatin1String("text")) {
            QVERIFY(writeFile(f.path, "ID;Name\n1;jump\n"));
        } else if (content != QLatin1String("missing")) {
            // Opening the file through DirectSql creates it, and the statement is then run in it.
            DirectSql(f.path).exec(content);
        }
        const QByteArray before = readFile(f.path);
        // The failure is reported once as a signal and kept in errorString, with the path filled
        // in.
        QVERIFY(!f.open());
        QCOMPARE(f.errors->count(), 1);
        QCOMPARE(f.errors->first().first().toString(), description.arg(f.path));
        QCOMPARE(f.set.errorString(), description.arg(f.path));
        QCOMPARE(readFile(f.path), before);
        // Nothing is created or removed beside the file. When the file is missing, it stays
        // missing.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 content == QLatin1String("missing") ? QStringList() : QStringList(databaseFileName));
        // Nothing to act on, and each says so.
        QVERIFY(!f.set.addNew());
        QVERIFY(!f.set.deleteCurrent());
        QVERIFY(!f.set.updateBatch());
        QVERIFY(f.set.errorString().contains(QStringLiteral("not open")));
        // The set holds no rows after an open that failed.
        QCOMPARE(f.set.recordCount(), 0);
    }
};

// QTEST_GUILESS_MAIN starts only a core application, since the record set needs no widgets.
QTEST_GUILESS_MAIN(RecordSetTest)
#include "tst_recordset.moc"
