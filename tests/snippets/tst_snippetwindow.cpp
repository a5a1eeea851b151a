// The snippet database window driven as a user drives it: opened from the menu form, moved through with the data
// control, entries typed, added, written, deleted and printed, and what it says when the database is not usable.

#include "DatabaseWindow.h"
#include "Golden.h"
#include "GoldenEntry.h"
#include "SnippetFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "snippets/PlotvaneGMLDatabase.h"
#include "snippets/RecordSet.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

using namespace plotvane;
using namespace plotvane::snippets;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// The text "Print This Entry" makes, from tests/data/snippetentry.
QString printedEntry(const QString& name) {
    // Joins the folder prefix to the file name, so printedEntry("grey.txt") asks golden for
    // "snippetentry/grey.txt"; tests compare the whole printed document against that text.
    return golden(QStringLiteral("snippetentry/") + name);
}

// Three entries with IDs 1 to 3. Only the second is built with an extra 0, and
// theDataControlMovesThroughTheEntries expects its check box unticked while the first and third
// show ticked.
const QList<QVariantList> threeEntries = {entry(1, QStringLiteral("first")), entry(2, QStringLiteral("second"), 0),
                                          entry(3, QStringLiteral("third"))};

} // namespace

// Each slot builds its own DatabaseFixture, so no test sees a database, window or recorded dialog
// left by another. The _data slots feed rows to the slot of the same name without the suffix.
class SnippetWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot, so every window is drawn with the program's look;
    // looksLikeTheProgram depends on it. The cast assumes the running application is a
    // QApplication, which QTEST_MAIN creates for a widgets test.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    // One row per caption: the label's rectangle and its field's rectangle, both in window
    // coordinates.
    void labelsAndFieldsSitInTheirPlaces_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("field");
        // Names each row after its index, so a failure reports which caption and field it was.
        const auto row = [](int index, const char* caption, QRect label, QRect field) {
            QTest::addRow("%d", index) << index << QString::fromUtf8(caption) << label << field;
        };
        row(0, "ID:", {8, 4, 121, 17}, {136, 4, 225, 19});
        row(1, "Name Of Code:", {8, 25, 121, 17}, {136, 25, 225, 19});
        row(2, "GML Code:", {8, 72, 121, 17}, {136, 55, 225, 42});
        row(3, "Created By:", {8, 108, 121, 17}, {136, 108, 225, 19});
        row(4, "Date Of GML Code Creation:", {8, 129, 121, 24}, {136, 136, 225, 19});
        row(5, "Date This Code Was Added To This Database:", {8, 167, 121, 41}, {136, 176, 225, 19});
        row(6, "Event It's Used In:", {8, 212, 121, 17}, {136, 212, 225, 19});
        row(7, "Game Maker Version:", {368, 17, 121, 17}, {496, 17, 225, 19});
        row(8, "Used Commonly:", {368, 47, 121, 17}, {496, 47, 225, 19});
        row(9, "DLL's That This Code Uses:", {368, 76, 121, 25}, {496, 80, 225, 19});
        // The check box row gives a zero size, but that size is never read: for the yes/no column
        // the test compares only the check box's top-left corner.
        row(10, "Is A Registered Version Of Game Maker Required To Use This Code:", {368, 113, 121, 40},
            {496, 128, 0, 0});
        row(11, "What Vizizar Is This Code Under:", {368, 167, 121, 25}, {496, 176, 225, 19});
        row(12, "Rating Out Of 10 Where 10 Is Best:", {368, 212, 121, 33}, {496, 216, 225, 19});
    }
    void labelsAndFieldsSitInTheirPlaces() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QRect, label);
        QFETCH(QRect, field);
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        // Every row opens the window on the same three entries, so the fields show entry 1,
        // "first".
        QWidget* window = f.open();
        auto* lbl = find<QLabel>(window, QStringLiteral("lblLabels_%1").arg(index));
        QVERIFY(lbl->isVisible());
        QCOMPARE(lbl->text(), caption);
        QCOMPARE(lbl->pos(), label.topLeft());
        QCOMPARE(lbl->width(), label.width());
        // As tall as designed, one line taller at most where the font needs it.
        QVERIFY(lbl->height() >= label.height());
        // For example, a 17-pixel label whose caption needs two lines at width 121 may grow to
        // whatever heightForWidth reports for two lines, and no taller.
        QVERIFY(lbl->height() <= std::max(label.height(), lbl->heightForWidth(lbl->width())));
        QCOMPARE(lbl->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QVERIFY(lbl->wordWrap());
        // If heightForWidth exceeds the real height, the wrapped caption needs more room than it
        // has and its last line is clipped.
        QVERIFY2(lbl->heightForWidth(lbl->width()) <= lbl->height(), "the wrapped caption is cut off");
        // The yes/no column is shown by an untitled check box, with the label as its only caption.
        // No text box of that number may exist beside it.
        if (index == yesNoColumn) {
            QCOMPARE(f.check()->pos(), field.topLeft());
            QCOMPARE(f.check()->text(), QString());
            QVERIFY(!window->findChild<QWidget*>(QStringLiteral("txtFields_10")));
            return;
        }
        QWidget* box = f.field(index);
        QCOMPARE(box->geometry(), field);
        // Only the code field (index 2) is a multi-line QPlainTextEdit; every other field is a
        // one-line QLineEdit.
        QCOMPARE(qobject_cast<QPlainTextEdit*>(box) != nullptr, index == 2);
        QCOMPARE(qobject_cast<QLineEdit*>(box) != nullptr, index != 2);
        // Stored line breaks may be "\r\n", but the field shows "\n". The expected text is
        // converted the same way before it is compared.
        QCOMPARE(f.text(index), entry(1, QStringLiteral("first"))[index].toString().replace("\r\n", "\n"));
    }

    void buttonsDataControlAndGridSitInTheirPlaces() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        QWidget* window = f.open();
        // The buttons sit on this strip, so their rectangles below are relative to the strip, not
        // to the window.
        QWidget* strip = find<QWidget>(window, QStringLiteral("picButtons"));
        // The strip runs the full window width of 792, 392 pixels down.
        QCOMPARE(strip->geometry(), QRect(0, 392, 792, 20));
        const struct {
            const char* name;
            const char* caption;
            QRect place;
        } buttons[] = {
            {"cmdAdd", "&Add Entry", {72, 0, 73, 20}},
            {"cmdUpdate", "&Update Database", {224, 0, 105, 20}},
            {"cmdDelete", "&Delete This Entry", {376, 0, 105, 20}},
            {"Command1", "Print This Entry", {520, 0, 97, 20}},
            {"cmdClose", "&Close", {656, 0, 73, 20}},
        };
        for (const auto& button : buttons) {
            // Searched under the strip, not the window, so each geometry compared below is
            // strip-relative.
            auto* command = find<QAbstractButton>(strip, QString::fromLatin1(button.name));
            QCOMPARE(command->text(), QString::fromUtf8(button.caption));
            // Checks the exact place and size of each button, not only its caption.
            QCOMPARE(command->geometry(), button.place);
            QVERIFY(command->isVisible());
        }
        // The grid and the data control also span the full width, with the grid above the button
        // strip and the data control below it.
        QCOMPARE(find<QWidget>(window, QStringLiteral("grdDataGrid"))->geometry(), QRect(0, 256, 792, 119));
        QCOMPARE(find<QWidget>(window, QStringLiteral("datPrimaryRS"))->geometry(), QRect(0, 416, 792, 38));
        // No caption runs into another one.
        for (int a = 0; a < columnCount; ++a) {
            // Starting b at a + 1 compares each pair of captions once and never a caption with
            // itself.
            for (int b = a + 1; b < columnCount; ++b) {
                const QRect first = find<QWidget>(window, QStringLiteral("lblLabels_%1").arg(a))->geometry();
                const QRect second = find<QWidget>(window, QStringLiteral("lblLabels_%1").arg(b))->geometry();
                // The message names the two indices that overlap.
                QVERIFY2(!first.intersects(second), qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
            }
        }
    }

    // The window opens beside the menu, at its own size, and a second click shows the same window.
    void opensBesideTheMenu() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        // The fixture opens the window through the menu form, as a user does.
        PlotvaneGMLDatabase* window = f.open();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Plotvane GML Database"));
        QVERIFY(f.main->workspace().isShown(window));
        QCOMPARE(f.main->workspace().activeWindow(), window);
        // The window opens at its own size in a normal frame, not maximised over the workspace.
        QVERIFY(!Workspace::frameOf(window)->isMaximized());
        // 792 by 484 is the window's designed client size.
        QCOMPARE(window->size(), QSize(792, 484));
        // The menu form stays shown beside the new window.
        QVERIFY(f.main->workspace().isShown(f.menu()));
        // Opening the snippet window leaves the main window's document kind unset.
        QCOMPARE(f.main->documentKind(), QString());
        // A second open returns the same pointer, so only one snippet window exists at a time.
        QCOMPARE(f.open(), window);
        // None of these steps may produce a message.
        QVERIFY(f.messages().isEmpty());
    }

    void theDataControlMovesThroughTheEntries() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        PlotvaneGMLDatabase* window = f.open();
        auto* grid = find<QTableView>(window, QStringLiteral("grdDataGrid"));
        // The model tester checks the grid model's consistency on every change that follows, and
        // reports any breach as a QtTest failure.
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QWidget* control = find<QWidget>(window, QStringLiteral("datPrimaryRS"));
        // Each step names the arrow to click, or nullptr for the state right after opening, and
        // gives the caption, name and check state expected afterwards.
        const struct {
            const char* button;
            const char* caption;
            const char* name;
            Qt::CheckState check;
        } steps[] = {
            {nullptr, "Record: 1", "first", Qt::Checked},           {"MoveNext", "Record: 2", "second", Qt::Unchecked},
            {"MoveLast", "Record: 3", "third", Qt::Checked},        {"MoveNext", "Record: 3", "third", Qt::Checked},
            {"MovePrevious", "Record: 2", "second", Qt::Unchecked}, {"MoveFirst", "Record: 1", "first", Qt::Checked},
            {"MovePrevious", "Record: 1", "first", Qt::Checked},
        };
        // The fourth and last steps press MoveNext on the last entry and MovePrevious on the
        // first. Both must leave the window where it is rather than wrap or fail.
        for (const auto& step : steps) {
            // Only the first step has no button.
            if (step.button)
                plotvane::test::click(control, QString::fromLatin1(step.button));
            const QString name = QString::fromLatin1(step.name);
            QCOMPARE(f.caption(), QString::fromLatin1(step.caption));
            // entry(0, name) is used only for columns other than ID, so its ID of 0 never takes
            // part in a comparison.
            for (int index : {1, 2, 6, 9, 12})
                QCOMPARE(f.text(index), entry(0, name)[index].toString());
            QCOMPARE(f.check()->checkState(), step.check);
            // The grid shows the entry once more, headed by the column names.
            QCOMPARE(grid->model()->rowCount(), 1);
            QCOMPARE(grid->model()->index(0, 1).data().toString(), name);
            // The header for column 9 shows the column name without the label's trailing colon.
            QCOMPARE(grid->model()->headerData(9, Qt::Horizontal).toString(),
                     QStringLiteral("DLL's That This Code Uses"));
        }
        QVERIFY(f.messages().isEmpty());
    }

    void aNarrowWindowShrinksTheGridOnly() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        PlotvaneGMLDatabase* window = f.open();
        // Direct children are recorded by object name, so each one's geometry can be compared
        // after every resize.
        QMap<QString, QRect> before;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            before.insert(child->objectName(), child->geometry());
        QMdiSubWindow* frame = Workspace::frameOf(window);
        for (int width : {600, 300, 900, 792}) {
            // The frame is wider than the window by its border. For example, with the frame at 800
            // and the window at 792, the frame is resized to 608 to give the window a width of
            // 600.
            frame->resize(frame->width() - window->width() + width, frame->height());
            QCOMPARE(window->width(), width);
            for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QRect expected = before.value(child->objectName());
                // Only the grid follows the width. Every other child keeps its designed rectangle
                // at 300, at 900 and back at 792.
                if (child->objectName() == QLatin1String("grdDataGrid"))
                    expected.setWidth(width);
                QCOMPARE(child->geometry(), expected);
            }
        }
    }

    // A new user's first session: three snippets added and written, the window closed and opened again.
    void addedEntriesAreThereWhenTheWindowOpensAgain() {
        DatabaseFixture f;
        // Called without entries, createDatabase gives a database with no rows, so the window
        // opens with nothing to show.
        createDatabase(f.database());
        QPointer<PlotvaneGMLDatabase> window = f.open();
        // With no entry, the caption is a single space rather than a record number.
        QCOMPARE(f.caption(), QStringLiteral(" "));
        const QStringList names = {QStringLiteral("move left"), QStringLiteral("jump"), QStringLiteral("shoot")};
        for (const QString& name : names) {
            // Each Add starts a blank entry; the earlier new entries are kept, as the caption
            // "Record: 3" below shows.
            f.click(QStringLiteral("cmdAdd"));
            type(f.field(1), name);
            type(f.field(2), QStringLiteral("x -= 4;\nif x < 0\n  x = 0;"));
            type(f.field(12), QStringLiteral("7"));
            // A new entry's check box starts unticked, so one click ticks it, and it is stored as
            // 1.
            f.click(QStringLiteral("chkFields_10"));
        }
        QCOMPARE(f.caption(), QStringLiteral("Record: 3"));
        f.click(QStringLiteral("cmdUpdate"));
        // The ID field is filled only by writing. The third new entry receives 3.
        QCOMPARE(f.text(0), QStringLiteral("3"));
        f.click(QStringLiteral("cmdClose"));
        // The window may be deleted only after control returns to the event loop. QPointer becomes
        // null once it is destroyed, so QTRY_VERIFY waits for that.
        QTRY_VERIFY(!window);
        QVERIFY(f.messages().isEmpty());

        // The rows are read directly from the file, independent of the window.
        const QList<QVariantList> rows = DirectSql(f.database()).rows();
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i][0].toInt(), i + 1);
            QCOMPARE(rows[i][1].toString(), names[i]);
            // The "\n" typed in the code field is stored as "\r\n".
            QCOMPARE(rows[i][2].toString(), QStringLiteral("x -= 4;\r\nif x < 0\r\n  x = 0;"));
            QCOMPARE(rows[i][yesNoColumn].toInt(), 1);
            QCOMPARE(rows[i][12].toString(), QStringLiteral("7"));
            // A field left empty is stored as NULL, not as an empty string.
            QVERIFY(rows[i][3].isNull());
        }

        // After reopening, the first entry is shown and line breaks are back to "\n" in the field.
        window = f.open();
        QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
        QCOMPARE(f.text(1), QStringLiteral("move left"));
        QCOMPARE(f.text(2), QStringLiteral("x -= 4;\nif x < 0\n  x = 0;"));
        f.click(QStringLiteral("MoveLast"));
        QCOMPARE(f.text(1), QStringLiteral("shoot"));
    }

    void closingWritesWhatWasTyped_data() {
        QTest::addColumn<bool>("closeBox"); // the window's close box, or its Close button
        QTest::newRow("Close button") << false;
        QTest::newRow("close box") << true;
    }
    void closingWritesWhatWasTyped() {
        // Both ways of closing must write the edit.
        QFETCH(bool, closeBox);
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        QPointer<PlotvaneGMLDatabase> window = f.open();
        f.retype(1, QStringLiteral("renamed"));
        // Typing alone writes nothing; the file still holds the original names.
        QCOMPARE(f.names(), QStringList({"first", "second", "third"}));
        if (closeBox)
            Workspace::frameOf(window)->close();
        else
            f.click(QStringLiteral("cmdClose"));
        QTRY_VERIFY(!window);
        // The renamed entry 1 is in the file once the window is gone.
        QCOMPARE(f.names(), QStringList({"renamed", "second", "third"}));
    }

    void deletingTheLastEntryShowsTheNewLast() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        // Deletes the last of three entries, so the window must fall back to the new last one,
        // record 2.
        f.click(QStringLiteral("MoveLast"));
        f.click(QStringLiteral("cmdDelete"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 2"));
        QCOMPARE(f.text(1), QStringLiteral("second"));
        QCOMPARE(f.names(), QStringList({"first", "second"}));
        f.click(QStringLiteral("MoveFirst"));
        // Deleting the first entry leaves "second" as the new record 1.
        f.click(QStringLiteral("cmdDelete"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
        QCOMPARE(f.text(1), QStringLiteral("second"));
        QCOMPARE(f.names(), QStringList({"second"}));
        // Deleting shows no message and asks no question.
        QVERIFY(f.messages().isEmpty());
    }

    void deletingTheOnlyEntryLeavesBlankFields() {
        DatabaseFixture f;
        // A database with a single entry, so one delete empties it.
        createDatabase(f.database(), {entry(1, QStringLiteral("only"))});
        PlotvaneGMLDatabase* window = f.open();
        f.click(QStringLiteral("cmdDelete"));
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.names(), QStringList());
        QCOMPARE(f.caption(), QStringLiteral(" "));
        // Every text field is blank. The yes/no column has no text field and is checked through
        // the check box below.
        for (int index = 0; index < columnCount; ++index) {
            // The yes/no column has no text box, so f.text is not called for it.
            if (index != yesNoColumn)
                QCOMPARE(f.text(index), QString());
        }
        QCOMPARE(f.check()->checkState(), Qt::Unchecked);
        QCOMPARE(find<QTableView>(window, QStringLiteral("grdDataGrid"))->model()->rowCount(), 0);
        // With nothing to show, nothing can be typed where it would be lost.
        QVERIFY(qobject_cast<QLineEdit*>(f.field(1))->isReadOnly());
        QVERIFY(!f.check()->isEnabled());
        // Delete again: there is nothing to delete, and the user is told.
        f.click(QStringLiteral("cmdDelete"));
        // The second delete answers with this message and does nothing else.
        QCOMPARE(f.messages(), QStringList(QStringLiteral("No entry is shown, so there is nothing to delete.")));
    }

    void printThisEntry_data() {
        // A null QVariant stands for an empty yes/no value, which the check box shows grey.
        QTest::addColumn<QVariant>("registered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ticked") << QVariant(1) << "filled.txt";
        QTest::newRow("grey check box") << QVariant() << "grey.txt";
    }
    void printThisEntry() {
        QFETCH(QVariant, registered);
        QFETCH(QString, expected);
        DatabaseFixture f;
        createDatabase(f.database(), {goldenEntry(registered)});
        PlotvaneGMLDatabase* window = f.open();
        // Command1 is the "Print This Entry" button.
        f.click(QStringLiteral("Command1"));
        QCOMPARE(f.main->defaultDocumentText(), printedEntry(expected));
        // Printing hides the snippet window; the main window's default document is shown maximised
        // in front of it.
        QVERIFY(!f.main->workspace().isShown(window));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        // Only hidden: the menu form's button brings it back as it was.
        f.trigger(QStringLiteral("mnuSM"));
        // Show Menu followed by opening brings back the same window object, still on record 1 with
        // its fields as they were.
        QCOMPARE(f.open(), window);
        QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
        QCOMPARE(f.text(1), QStringLiteral("Jump on space"));
    }

    void printRightAfterAddGivesABlankEntry() {
        DatabaseFixture f;
        createDatabase(f.database(), {goldenEntry(1)});
        f.open();
        f.click(QStringLiteral("cmdAdd"));
        // Add has moved to a new, blank record 2, which is written nowhere yet.
        QCOMPARE(f.caption(), QStringLiteral("Record: 2"));
        f.click(QStringLiteral("Command1"));
        // Printing this unwritten blank entry gives the text kept in empty.txt.
        QCOMPARE(f.main->defaultDocumentText(), printedEntry(QStringLiteral("empty.txt")));
    }

    // The entry is read from the fields: what was typed and not yet written is in it, and still not in the file.
    void printShowsUnwrittenEdits() {
        DatabaseFixture f;
        createDatabase(f.database(), {goldenEntry(1)});
        f.open();
        f.retype(1, QStringLiteral("Double jump"));
        // The golden entry is ticked, so this click unticks it, and the print shows 0 in its
        // place.
        f.click(QStringLiteral("chkFields_10"));
        f.click(QStringLiteral("Command1"));
        QString expected = printedEntry(QStringLiteral("filled.txt"));
        // The expected text is the golden one with only the two edited values changed.
        expected.replace(QStringLiteral("Jump on space"), QStringLiteral("Double jump"));
        expected.replace(QStringLiteral("Use This Code: 1"), QStringLiteral("Use This Code: 0"));
        QCOMPARE(f.main->defaultDocumentText(), expected);
        // The file still holds the old name: printing does not write.
        QCOMPARE(f.names(), QStringList({"Jump on space"}));
    }

    void printLeavesTheDocumentKindAsItWas() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        // "Open A Design Document" sets the kind; Show Menu brings the menu back.
        plotvane::test::click(f.menu(), QStringLiteral("Command9"));
        f.trigger(QStringLiteral("mnuSM"));
        f.open();
        f.click(QStringLiteral("Command1"));
        // Printing into the default document leaves the kind set by the menu form.
        QCOMPARE(f.main->documentKind(), QStringLiteral("DesignDoc"));
        // Save As still acts on a design document: it offers the design-document folder and
        // filter.
        f.trigger(QStringLiteral("mnuFileSaveAs"));
        const ScriptedDialogs::Call& asked = f.dialogs.last();
        QCOMPARE(asked.kind, Kind::SaveFile);
        QCOMPARE(asked.file.initialFolder, f.programFolder() + QStringLiteral("/Design Documents/"));
        QCOMPARE(asked.file.filter.description, QStringLiteral("Design Documents (*.dsgndoc)"));
    }

    void anUnusableDatabaseIsReportedAndTheWindowStillOpens_data() {
        // A null array means the test writes no file, so the database is missing.
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("description");
        QTest::newRow("missing") << QByteArray()
                                 << "The snippet database \"%1\" does not exist. Run plotvane-setup to create it.";
        // Text that is not a database, written where the database should be.
        QTest::newRow("not a database") << QByteArray("name,code\njump,vspeed = -8\n")
                                        << "\"%1\" cannot be read as a snippet database: file is not a database.";
    }
    void anUnusableDatabaseIsReportedAndTheWindowStillOpens() {
        QFETCH(QByteArray, content);
        QFETCH(QString, description);
        DatabaseFixture f;
        // Only the "not a database" row writes a file.
        if (!content.isNull()) {
            QVERIFY(writeFile(f.database(), content));
        }
        PlotvaneGMLDatabase* window = f.open();
        QVERIFY(window);
        QVERIFY(f.main->workspace().isShown(window));
        // Opening reports one error, prefixed as a data error, naming the database path, and the
        // window opens anyway.
        QCOMPARE(f.messages(),
                 QStringList(QStringLiteral("Data error event hit err:") + description.arg(f.database())));
        QCOMPARE(f.caption(), QStringLiteral(" "));
        // All the fields sampled are empty and the grid has no row.
        for (int index : {0, 1, 2, 12})
            QCOMPARE(f.text(index), QString());
        QCOMPARE(find<QTableView>(window, QStringLiteral("grdDataGrid"))->model()->rowCount(), 0);

        // Clearing the recorded dialogs leaves only the replies to the three buttons in
        // messages().
        f.dialogs.clear();
        for (const char* button : {"cmdAdd", "cmdDelete", "cmdUpdate"})
            f.click(QString::fromLatin1(button));
        // Each button gives its own message, in the order pressed, and does nothing else.
        QCOMPARE(f.messages(), QStringList({"The snippet database is not open, so no entry can be added.",
                                            "The snippet database is not open, so no entry can be deleted.",
                                            "The snippet database is not open, so nothing can be written."}));
        // The arrow has no open database to move in and raises one more data error, the fourth
        // message.
        plotvane::test::click(find<QWidget>(window, QStringLiteral("datPrimaryRS")), QStringLiteral("MoveNext"));
        QCOMPARE(f.messages().size(), 4);
        QVERIFY(f.messages().last().startsWith(QStringLiteral("Data error event hit err:")));
        // Nothing the window did created the missing file or changed the unreadable one.
        QCOMPARE(QFileInfo::exists(f.database()), !content.isNull());
        QCOMPARE(readFile(f.database()), content.isNull() ? QByteArray() : content);
    }

    void aTakenIdIsNamedAndNothingIsLost() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        // The file's bytes before any change, to show below that the refused write left it
        // untouched.
        const QByteArray before = readFile(f.database());
        f.open();
        f.click(QStringLiteral("MoveNext"));
        // Entry 2 is given ID 3, which entry 3 already holds.
        f.retype(0, QStringLiteral("3"));
        f.retype(1, QStringLiteral("renamed"));
        f.click(QStringLiteral("cmdUpdate"));
        const QString conflict = QStringLiteral("Another entry already has the ID 3, so this entry was not written. "
                                                "Type another ID, or leave it empty to have one given.");
        // The write is refused with a message naming the taken ID.
        QCOMPARE(f.messages(), QStringList(conflict));
        f.click(QStringLiteral("MoveFirst"));
        // Moving away first tries the write again. It reports the same text as a data error, and
        // the move does not happen.
        QCOMPARE(f.messages(), QStringList({conflict, QStringLiteral("Data error event hit err:") + conflict}));
        // The window stays on record 2 with the typed ID and name still in the fields.
        QCOMPARE(f.caption(), QStringLiteral("Record: 2"));
        QCOMPARE(f.text(0), QStringLiteral("3"));
        QCOMPARE(f.text(1), QStringLiteral("renamed"));
        // The refused writes leave the file byte for byte as it was.
        QCOMPARE(readFile(f.database()), before);
        // Given its own ID back, the entry is written with its new name.
        f.retype(0, QStringLiteral("2"));
        f.click(QStringLiteral("cmdUpdate"));
        QCOMPARE(f.names(), QStringList({"first", "renamed", "third"}));
    }

    // Another copy of the program (A) deletes the entry this window (B) shows, adds one that takes its number and
    // writes it; B's edit is not written over A's entry, B keeps it, says why, and stays on the entry. Closing, B
    // asks before leaving the edit unwritten.
    void anEntryAnotherCopyReplacedKeepsItsEdits() {
        const QString changed = QStringLiteral(
            "This entry was changed or deleted by another program after you opened it, so your changes were not "
            "written. They are still in the fields: copy them, then close and reopen the window to see the entry as "
            "it is now.");
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        QPointer<PlotvaneGMLDatabase> window = f.open();
        // A second RecordSet on the same connection and source stands for the other copy of the
        // program.
        RecordSet a;
        QVERIFY(a.open(connectionString, recordSource, f.dataFolder()));
        // A and B both stand on the third entry before A changes anything.
        QVERIFY(a.moveLast());
        f.click(QStringLiteral("MoveLast"));
        // A deletes the entry B is showing, before B edits it.
        QVERIFY(a.deleteCurrent());
        f.retype(3, QStringLiteral("B's author"));
        QVERIFY(a.addNew());
        QVERIFY(a.setValue(QStringLiteral("Name Of Code"), QStringLiteral("A's new")));
        // A's new entry is written and given ID 3, the number of the entry it replaced.
        QVERIFY(a.updateBatch());
        QCOMPARE(a.value(QStringLiteral("ID")).toInt(), 3);
        const QByteArray afterA = readFile(f.database());

        // B's write finds its entry changed underneath it. It is refused with the message, and A's
        // entry is not overwritten.
        f.click(QStringLiteral("cmdUpdate"));
        QCOMPARE(f.messages(), QStringList(changed));
        f.click(QStringLiteral("MoveFirst"));
        // Moving away also retries the write. It is refused again with the data error prefix, and
        // the window stays on record 3.
        QCOMPARE(f.messages(), QStringList({changed, QStringLiteral("Data error event hit err:") + changed}));
        QCOMPARE(f.caption(), QStringLiteral("Record: 3"));
        QCOMPARE(f.text(1), QStringLiteral("third"));
        QCOMPARE(f.text(3), QStringLiteral("B's author"));
        // The file is exactly as A left it.
        QCOMPARE(readFile(f.database()), afterA);

        // The answer is queued before the click, for the question the close asks.
        f.dialogs.answer(QStringLiteral("no"));
        f.click(QStringLiteral("cmdClose"));
        // With an unwritten edit, Close asks, and the question repeats the message with the close
        // warning appended.
        QCOMPARE(f.dialogs.last().kind, Kind::Question);
        QCOMPARE(f.dialogs.last().text,
                 changed + QStringLiteral("\n\nClose the window anyway? Your changes to this entry will be lost."));
        // Answering no keeps the window and its edit.
        QVERIFY(window && f.main->workspace().isShown(window));
        QCOMPARE(f.text(3), QStringLiteral("B's author"));
        f.dialogs.answer(QStringLiteral("yes"));
        // Answering yes closes without writing, so the file stays as A wrote it.
        f.click(QStringLiteral("cmdClose"));
        QTRY_VERIFY(!window);
        QCOMPARE(readFile(f.database()), afterA);
        QCOMPARE(f.names(), QStringList({"first", "second", "A's new"}));
    }

    void aRemovedFileIsNamedAndTheTextKept() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        QPointer<PlotvaneGMLDatabase> window = f.open();
        f.retype(1, QStringLiteral("typed"));
        // The file is removed while the window still holds an edit.
        QVERIFY(QFile::remove(f.database()));
        f.click(QStringLiteral("cmdUpdate"));
        const QString removed = QStringLiteral("The snippet database \"%1\" was removed while this window was open, "
                                               "so your changes were not written. They are still in the fields: copy "
                                               "them before you close the window.")
                                    .arg(f.database());
        // The message names the missing path, and the typed text stays in the field.
        QCOMPARE(f.messages(), QStringList(removed));
        QCOMPARE(f.text(1), QStringLiteral("typed"));
        f.dialogs.answer(QStringLiteral("yes"));
        f.click(QStringLiteral("cmdClose"));
        QCOMPARE(f.dialogs.last().kind, Kind::Question);
        // The close question starts with the same message.
        QVERIFY(f.dialogs.last().text.startsWith(removed));
        QTRY_VERIFY(!window);
        // Closing after yes does not create the file again.
        QVERIFY(!QFileInfo::exists(f.database()));
    }

    // Another program holds the database locked: the move waits a moment, then asks; Retry asks again while the
    // lock lasts, Cancel leaves the window as it was, with what was typed. Once the lock is gone the arrow works.
    void aLockedDatabaseAsksToRetryOrCancel() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        f.retype(1, QStringLiteral("typed"));
        // FileLock keeps the database locked until release() is called.
        FileLock lock(f.database());
        // Only one answer, retry, is queued. After it the lock still holds, so the question is
        // asked a second time.
        f.dialogs.answer(QStringLiteral("retry"));
        f.click(QStringLiteral("MoveNext"));
        const QString locked = QStringLiteral("Another program is using the snippet database \"%1\" and has locked it. "
                                              "Choose Retry once it has finished, or Cancel to leave everything as it "
                                              "is: nothing is lost, and what you typed stays in the fields.")
                                   .arg(f.database());
        // Two retry-or-cancel questions with the same text: the first is answered with retry, and
        // the second ends the attempt.
        const QList<ScriptedDialogs::Call> asked = f.dialogs.calls(Kind::RetryCancel);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text, locked);
        QCOMPARE(asked[1].text, locked);
        QVERIFY(f.messages().isEmpty());
        // The move did not happen, and the typed name is still in the field.
        QCOMPARE(f.caption(), QStringLiteral("Record: 1"));
        QCOMPARE(f.text(1), QStringLiteral("typed"));
        lock.release();
        // Nothing was written while the lock lasted.
        QCOMPARE(f.names(), QStringList({"first", "second", "third"}));
        // With the lock gone, the same arrow writes the edit and moves, without another question.
        f.click(QStringLiteral("MoveNext"));
        QCOMPARE(f.caption(), QStringLiteral("Record: 2"));
        QCOMPARE(f.names(), QStringList({"typed", "second", "third"}));
        QCOMPARE(f.dialogs.calls(Kind::RetryCancel).size(), 2);
        QVERIFY(f.messages().isEmpty());
    }

    // The window opened while the database was locked and the user did not wait: it shows no entry, and its next
    // arrow or button opens the database, without closing the window first.
    void aWindowOpenedWhileLockedWorksOnceTheLockIsGone_data() {
        // Each row gives the button pressed once the lock is gone, and the caption and name the
        // window must show afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("arrow") << "MoveNext"
                               << "Record: 2"
                               << "second";
        QTest::newRow("Update Database") << "cmdUpdate"
                                         << "Record: 1"
                                         << "first";
        // Add opens the three entries and starts a fourth, which has an empty name.
        QTest::newRow("Add Entry") << "cmdAdd"
                                   << "Record: 4" << QString();
    }
    void aWindowOpenedWhileLockedWorksOnceTheLockIsGone() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        FileLock lock(f.database());
        // The window opens while the database is locked and asks one question, with the wording
        // for a window opening.
        PlotvaneGMLDatabase* window = f.open();
        QVERIFY(f.main->workspace().isShown(window));
        QCOMPARE(f.dialogs.calls(Kind::RetryCancel).size(), 1);
        QCOMPARE(f.dialogs.calls(Kind::RetryCancel)[0].text,
                 QStringLiteral("Another program is using the snippet database \"%1\" and has locked it. Choose "
                                "Retry once it has finished, or Cancel to go on without the entries for now: the "
                                "window's next arrow or button tries again.")
                     .arg(f.database()));
        QVERIFY(f.messages().isEmpty());
        // No entry was read, so the caption is a single space and the fields are blank.
        QCOMPARE(f.caption(), QStringLiteral(" "));
        QCOMPARE(f.text(1), QString());

        lock.release();
        // The first button after the release opens the database and then acts: MoveNext lands on
        // record 2, Update stays on record 1, and Add goes to a new record 4.
        f.click(button);
        QVERIFY(f.messages().isEmpty());
        QCOMPARE(f.dialogs.calls(Kind::RetryCancel).size(), 1);
        QCOMPARE(f.caption(), caption);
        QCOMPARE(f.text(1), name);
        // The grid shows the current entry once, and shows no row for the unwritten new entry.
        QCOMPARE(find<QTableView>(window, QStringLiteral("grdDataGrid"))->model()->rowCount(), name.isEmpty() ? 0 : 1);
        // The typed text follows whatever was in the field, so the Add row writes " typed" alone.
        type(f.field(1), QStringLiteral(" typed"));
        f.click(QStringLiteral("cmdUpdate"));
        // The entry is written with the name that was in the field plus the typed text.
        QVERIFY(f.names().contains(name + QStringLiteral(" typed")));
    }

    // Closing with edits while the database is locked, the user not waiting: the window stays with the edits; once
    // the lock is gone, closing writes them.
    void closingWhileLockedKeepsTheWindowAndTheEdits() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        QPointer<PlotvaneGMLDatabase> window = f.open();
        f.retype(1, QStringLiteral("typed"));
        FileLock lock(f.database());
        // Close first tries to write the edit, meets the lock and asks once.
        f.click(QStringLiteral("cmdClose"));
        QCOMPARE(f.dialogs.calls(Kind::RetryCancel).size(), 1);
        QVERIFY(f.messages().isEmpty());
        // The close is abandoned: the window and its edit stay.
        QVERIFY(window && f.main->workspace().isShown(window));
        QCOMPARE(f.text(1), QStringLiteral("typed"));
        lock.release();
        // After the release, Close writes the edit and closes.
        f.click(QStringLiteral("cmdClose"));
        QTRY_VERIFY(!window);
        QCOMPARE(f.names(), QStringList({"typed", "second", "third"}));
    }

    void quotesAndSqlAreStoredAsTyped() {
        // Quotes, brackets, a comment marker and a placeholder mark, to show the value is stored
        // as data and not as SQL text.
        const QString typed = QStringLiteral("x'); DELETE FROM MainDataBase; -- \"[ID]\" = ?");
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        f.retype(6, typed);
        f.click(QStringLiteral("cmdUpdate"));
        const QList<QVariantList> rows = DirectSql(f.database()).rows();
        QCOMPARE(rows.size(), 3);
        // Entry 1's field holds exactly what was typed.
        QCOMPARE(rows[0][6].toString(), typed);
        // Entry 2 is untouched and matches its original row column for column.
        QCOMPARE(rows[1], threeEntries[1]);
    }

    // A value longer than a line box keeps by default is shown whole, and an edit of it loses nothing else.
    void aLongValueIsShownAndWrittenWhole() {
        DatabaseFixture f;
        QString name;
        // Appends numbers and spaces until the text is at least 40,000 characters long.
        for (int i = 0; name.size() < 40'000; ++i)
            name += QString::number(i) + QLatin1Char(' ');
        // Cut to exactly 40,000 characters plus "END", 40,003 in all.
        name = name.left(40'000) + QStringLiteral("END");
        createDatabase(f.database(), {entry(1, name), entry(2, QStringLiteral("second"))});
        f.open();
        QCOMPARE(f.text(1), name);
        QWidget* box = f.field(1);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        // Backspace at the end removes the last "D", leaving 40,002 characters.
        QTest::keyClick(box, Qt::Key_Backspace);
        // Moving to the next entry writes the edit.
        f.click(QStringLiteral("MoveNext"));
        QVERIFY(f.messages().isEmpty());
        const QString stored = f.names().first();
        QCOMPARE(stored.size(), 40'002);
        // The stored name is the whole value less its last character: nothing was cut at the line
        // edit's default length.
        QCOMPARE(stored, name.chopped(1));
    }

    void aLargePasteIsKeptWhole() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        QString pasted;
        // 1 << 20 is 1,048,576 characters.
        pasted.reserve(1 << 20);
        while (pasted.size() < (1 << 20))
            pasted += QStringLiteral("instance_create(x, y, obj_%1); ").arg(pasted.size());
        // The last piece overshoots, so the text is cut back to exactly 1,048,576 characters.
        pasted.truncate(1 << 20);
        QGuiApplication::clipboard()->setText(pasted);
        QWidget* box = f.field(6);
        box->setFocus();
        // Select all, then paste, replaces the field's text with the clipboard.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // The field holds every pasted character.
        QCOMPARE(f.text(6).size(), pasted.size());
        f.click(QStringLiteral("cmdUpdate"));
        QVERIFY(f.messages().isEmpty());
        // The stored value equals the pasted text.
        QCOMPARE(DirectSql(f.database()).rows()[0][6].toString(), pasted);
    }

    // Bytes that are no text cannot be shown as they are: that field cannot be changed, so the bytes are never
    // replaced by what the field shows; the entry's other fields are written as usual.
    void aValueNoFieldCanShowIsNeverWrittenBack() {
        const QByteArray bytes("Ann \xff\xfe O'Neil");
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        // Bytes that are not valid text are written directly into entry 1's Created By column,
        // bypassing the window.
        DirectSql(f.database()).exec(QStringLiteral("UPDATE MainDataBase SET [Created By] = ? WHERE ID = 1"), {bytes});
        // The file's bytes before the window opens.
        const QByteArray before = readFile(f.database());
        f.open();
        auto* box = qobject_cast<QLineEdit*>(f.field(3));
        // The field is read-only and its tooltip is not empty.
        QVERIFY(box->isReadOnly());
        QVERIFY(!box->toolTip().isEmpty());
        // Typing and Backspace in the read-only field change nothing, so neither Update nor the
        // move has anything to write.
        type(box, QStringLiteral(" Jr."));
        QTest::keyClick(box, Qt::Key_Backspace);
        f.click(QStringLiteral("cmdUpdate"));
        f.click(QStringLiteral("MoveNext"));
        // The file is byte for byte unchanged.
        QCOMPARE(readFile(f.database()), before);
        // The next entry's field is an ordinary one again.
        QVERIFY(!qobject_cast<QLineEdit*>(f.field(3))->isReadOnly());
        f.click(QStringLiteral("MovePrevious"));
        // A rename of the same entry must still be written.
        f.retype(1, QStringLiteral("renamed"));
        f.click(QStringLiteral("MoveNext"));
        QVERIFY(f.messages().isEmpty());
        const QVariantList row = DirectSql(f.database()).rows()[0];
        QCOMPARE(row[1].toString(), QStringLiteral("renamed"));
        // The name is written while the unreadable bytes stay as they were.
        QCOMPARE(row[3].toByteArray(), bytes);
    }

    // Characters the code field shows as something else in plain text, such as a no-break space, stay as they are.
    void codeIsWrittenBackAsTyped() {
        // A no-break space and a Unicode line separator, which a QPlainTextEdit's plain text would
        // return as an ordinary space and a line break.
        const QString code = QStringLiteral("a\u00a0=\u00a01;\u2028b = 2;");
        DatabaseFixture f;
        QVariantList first = entry(1, QStringLiteral("first"));
        // Column 2 is the code column.
        first[2] = code;
        createDatabase(f.database(), {first, entry(2, QStringLiteral("second"))});
        f.open();
        auto* box = qobject_cast<QPlainTextEdit*>(f.field(2));
        // Moves the caret without a key, because Ctrl+End would move to the last record instead.
        box->moveCursor(QTextCursor::End); // Ctrl+End is the key for the last entry
        type(box, QStringLiteral("\nc = 3;"));
        f.click(QStringLiteral("MoveNext"));
        // The original characters are kept, and only the typed "\n" becomes "\r\n".
        QCOMPARE(DirectSql(f.database()).rows()[0][2].toString(), code + QStringLiteral("\r\nc = 3;"));
    }

    // Tab and Shift+Tab go from control to control, through the grid and on to the data control's arrows.
    void tabReachesEveryControl() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        QStringList expected;
        // Fields in index order, with the check box in the yes/no column's place, then the grid,
        // the five buttons and the four arrows.
        for (int index = 0; index < columnCount; ++index)
            expected << (index == yesNoColumn ? QStringLiteral("chkFields_10")
                                              : QStringLiteral("txtFields_%1").arg(index));
        expected << QStringLiteral("grdDataGrid") << QStringLiteral("cmdAdd") << QStringLiteral("cmdUpdate")
                 << QStringLiteral("cmdDelete") << QStringLiteral("Command1") << QStringLiteral("cmdClose")
                 << QStringLiteral("MoveFirst") << QStringLiteral("MovePrevious") << QStringLiteral("MoveNext")
                 << QStringLiteral("MoveLast");
        // Tabbing starts from the ID field, the first control.
        f.field(0)->setFocus();
        QStringList reached{QApplication::focusWidget()->objectName()};
        // Tab is pressed until as many controls have been reached as are expected, so any skipped
        // or extra control shows as a mismatch.
        while (reached.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, expected);
        // Shift+Tab from the last control must visit the same controls in reverse order.
        QStringList back{reached.last()};
        while (back.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            back << QApplication::focusWidget()->objectName();
        }
        // Reversed, the backward walk must match the forward one.
        std::reverse(back.begin(), back.end());
        QCOMPARE(back, expected);
        // An arrow reached by Tab is pressed with the space bar.
        for (qsizetype i = 0; i < expected.indexOf(QStringLiteral("MoveNext")); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The backward walk ends on the first field, so Tab pressed indexOf("MoveNext") times
        // lands on MoveNext.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("MoveNext"));
        // Space presses the arrow and moves to record 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(f.caption(), QStringLiteral("Record: 2"));
    }

    // The record keys work wherever the focus is in the window, before a field's own use of the same keys.
    void recordKeysMoveFromAnywhere_data() {
        QTest::addColumn<QString>("focus");
        // The focus starts in a line field, the code field, the check box, the grid, a button or
        // an arrow.
        for (const char* name : {"txtFields_1", "txtFields_2", "chkFields_10", "grdDataGrid", "cmdAdd", "MoveLast"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void recordKeysMoveFromAnywhere() {
        QFETCH(QString, focus);
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        PlotvaneGMLDatabase* window = f.open();
        QWidget* control = find<QWidget>(window, focus);
        control->setFocus();
        // In a field Ctrl+Home would otherwise go to its start: the caret is put elsewhere so that it could.
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setCursorPosition(2);
        const struct {
            Qt::Key key;
            const char* caption;
        } steps[] = {
            {Qt::Key_PageDown, "Record: 2"}, {Qt::Key_End, "Record: 3"},  {Qt::Key_PageDown, "Record: 3"},
            {Qt::Key_PageUp, "Record: 2"},   {Qt::Key_Home, "Record: 1"}, {Qt::Key_PageUp, "Record: 1"},
        };
        for (const auto& step : steps) {
            // Each key is sent to whatever widget has the focus.
            QTest::keyClick(QApplication::focusWidget(), step.key, Qt::ControlModifier);
            QCOMPARE(f.caption(), QString::fromLatin1(step.caption));
            // A record key moves without taking the focus from where it started.
            QCOMPARE(QApplication::focusWidget(), control);
        }
        // The record keys changed no field's text.
        QCOMPARE(f.text(1), QStringLiteral("first"));
        QVERIFY(f.messages().isEmpty());
    }

    // A key move writes what was typed, as an arrow does.
    void aRecordKeyWritesTheEdit() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        f.retype(1, QStringLiteral("renamed"));
        // Ctrl+End from inside the edited field writes the edit before the move.
        QTest::keyClick(f.field(1), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.caption(), QStringLiteral("Record: 3"));
        QCOMPARE(f.names(), QStringList({"renamed", "second", "third"}));
    }

    void eachArrowNamesItsKey() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        PlotvaneGMLDatabase* window = f.open();
        const QMap<QString, QString> tips = {{"MoveFirst", "First record (Ctrl+Home)"},
                                             {"MovePrevious", "Previous record (Ctrl+Page Up)"},
                                             {"MoveNext", "Next record (Ctrl+Page Down)"},
                                             {"MoveLast", "Last record (Ctrl+End)"}};
        // Each arrow's tooltip names its action and its Ctrl key.
        for (auto tip = tips.begin(); tip != tips.end(); ++tip)
            QCOMPARE(find<QWidget>(window, tip.key())->toolTip(), tip.value());
    }

    void closingResetsTheMousePointer() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        f.open();
        // A wait cursor is set as if an operation were still running.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        f.click(QStringLiteral("cmdClose"));
        // overrideCursor returns nullptr only once no override is left. QTRY_COMPARE waits, since
        // the window may close after control returns to the event loop.
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Black window, green captions, yellow fields, the data control black with a green caption.
    void looksLikeTheProgram() {
        DatabaseFixture f;
        createDatabase(f.database(), threeEntries);
        PlotvaneGMLDatabase* window = f.open();
        // A picture of the window, so the test can read its pixel colours.
        const QImage image = window->grab().toImage();
        // This point in the window is black.
        QCOMPARE(QColor(image.pixel(364, 240)), QColor(Qt::black));
        for (int index = 0; index < columnCount; ++index) {
            const QRect label = find<QWidget>(window, QStringLiteral("lblLabels_%1").arg(index))->geometry();
            // Every caption has at least one green pixel; a failure names its index.
            QVERIFY2(anyGreenIn(image, label), qPrintable(QString::number(index)));
        }
        for (int index : {0, 2, 12}) {
            const QRect box = f.field(index)->geometry();
            // A point 4 pixels inside the box's bottom-right corner is pure yellow.
            QCOMPARE(QColor(image.pixel(box.right() - 4, box.bottom() - 4)), QColor(255, 255, 0));
        }
        const QRect navigator = find<QWidget>(window, QStringLiteral("datPrimaryRS"))->geometry();
        // The data control's background near its top edge is black.
        QCOMPARE(QColor(image.pixel(navigator.left() + 100, navigator.top() + 3)), QColor(Qt::black));
        // Green is looked for in the middle, 64 pixels clear of each end.
        QVERIFY(anyGreenIn(image, navigator.adjusted(64, 0, -64, 0)));
        // The button's geometry is relative to the strip, so it is moved down the strip's 392
        // pixels into window coordinates.
        const QRect add = find<QWidget>(window, QStringLiteral("cmdAdd"))->geometry().translated(0, 392);
        QVERIFY(isGreen(image.pixel(add.left() + 3, add.center().y())));
    }
};

// Creates the application, then runs every private slot in order; each _data slot feeds its test.
QTEST_MAIN(SnippetWindowTest)
#include "tst_snippetwindow.moc"
