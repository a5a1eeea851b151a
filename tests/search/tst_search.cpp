// Edit > Find in All Documents: the search window looks through every document of the kind folders and the open
// windows, names what it cannot read, stops when asked, and opens a result with its match selected.

#include "DocumentText.h"
#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "search/SearchResults.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeView>

#include <unistd.h>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// The search window as the user opens it: Edit > Find in All Documents.
QWidget* openSearch(ShellFixture& f) {
    // The menu action is the only way the test opens the window, so a change to the action's name
    // or to the window's object name shows up here first.
    f.trigger(QStringLiteral("mnuEditFindInDocuments"));
    auto* window = find<QWidget>(f.main.get(), QStringLiteral("frmSearch"));
    return window;
}

// Stop, found also while it is disabled.
QPushButton* stopButton(QWidget* window) {
    // Uses findChild directly, and callers dereference the result without a check, so a window
    // that has lost cmdStop crashes the test instead of failing it.
    return window->findChild<QPushButton*>(QStringLiteral("cmdStop"));
}

// Types `query` and presses Enter, then waits until the search is over.
void searchFor(QWidget* window, const QString& query) {
    auto* box = find<QLineEdit>(window, QStringLiteral("txtQuery"));
    // Several tests search twice in the same window; selecting first makes the new query replace
    // the old one instead of being appended to it.
    box->selectAll();
    type(box, query);
    QTest::keyClick(box, Qt::Key_Return);
    // Stop is enabled only while a search runs, so this polls until the run ends; when Enter
    // starts nothing, as with a broken pattern, Stop is already disabled and the wait returns at
    // once.
    QTRY_VERIFY(!stopButton(window)->isEnabled());
}

QString status(QWidget* window) {
    // Tests compare this text whole, so any wording change to the summary must be matched in the
    // expected strings below.
    return find<QLabel>(window, QStringLiteral("lblSearchStatus"))->text();
}

QTreeView* results(QWidget* window) {
    return find<QTreeView>(window, QStringLiteral("lstResults"));
}

// Opens the first result as the user does: the list given the keyboard, its first row current, then `key`.
void openFirstResult(QWidget* window, Qt::Key key = Qt::Key_Return) {
    QTreeView* list = results(window);
    list->setFocus();
    // Row 0 of the model, not of the sorted list that rows() returns, so callers keep to searches
    // with one result or results that lead to the same place.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, key);
}

// Each row as "name | kind | line", sorted: the workers finish documents in no fixed order.
QStringList rows(QWidget* window) {
    // The cells of each row are read through their display role and joined, giving strings such as
    // "coast.dsgndoc | Design Documents | The lighthouse keeper waits.".
    const QAbstractItemModel* model = results(window)->model();
    QStringList found;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        found << cells.join(QStringLiteral(" | "));
    }
    // Without sorting, equality checks would fail at random whenever two workers finished in a
    // different order.
    found.sort();
    return found;
}

// What the match marked in each row's line is, sorted.
QStringList marked(QWidget* window) {
    const QAbstractItemModel* model = results(window)->model();
    QStringList found;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Error rows such as "Could not be read" carry no mark, so they are left out here; the
        // first test lists four rows but only three marked words.
        const QModelIndex line = model->index(row, search::Results::LineColumn);
        const QPoint mark = line.data(search::Results::MarkRole).toPoint();
        if (line.data(search::Results::MarkRole).isValid())
            found << line.data().toString().mid(mark.x(), mark.y());
    }
    found.sort();
    return found;
}

// Every file below `folder` with its content, to show that nothing was written.
QStringList contentBelow(const QString& folder) {
    QStringList found;
    for (const QString& path : filesBelow(folder))
        found << path + QLatin1Char('=') + QString::fromLatin1(readFile(path).toHex());
    return found;
}

} // namespace

// Each test builds its own ShellFixture, so folders, windows and scripted answers from one test do
// not reach the next.
class SearchTest : public QObject {
    Q_OBJECT

private slots:
    void findsInEveryKindFolderAndNamesWhatItCannotRead() {
        ShellFixture f;
        const QString program = f.programFolder();
        const QString data = f.dataFolder();
        // Kind folders below both the program folder and the data folder are searched; the data
        // folder's plan.gpln is among the results.
        QVERIFY(writeFile(program + QStringLiteral("/Design Documents/coast.dsgndoc"),
                          rtfOfText(QStringLiteral("The coast\nThe lighthouse keeper waits."))));
        QVERIFY(writeFile(data + QStringLiteral("/Game Plan Files/plan.gpln"),
                          rtfOfText(QStringLiteral("Build the Lighthouse level first"))));
        // RTF whatever the extension, in a folder below a kind folder too.
        QVERIFY(writeFile(program + QStringLiteral("/Story Driven Game Stories/old/draft.txt"),
                          rtfOfText(QStringLiteral("A LIGHTHOUSE on the rocks"))));
        // Named as unreadable because its content is not RTF, so it counts toward "1 could not be
        // read" and adds no match.
        QVERIFY(writeFile(program + QStringLiteral("/Design Documents/notes.dsgndoc"), "lighthouse, not RTF at all"));
        // Expected in no row at all, unlike notes.dsgndoc, so this file is passed over without
        // being reported.
        QVERIFY(writeFile(program + QStringLiteral("/Design Documents/map.png"), "\x89PNG lighthouse"));
        // Holds the word but sits outside every kind folder, so it must not be listed.
        QVERIFY(writeFile(program + QStringLiteral("/elsewhere.rtf"), rtfOfText(QStringLiteral("lighthouse"))));
        const QStringList before = contentBelow(program) + contentBelow(data);

        QWidget* window = openSearch(f);
        QVERIFY(shownMaximisedInFront(f, window));
        // Checks the results model's signals and indexes for consistency during the whole run,
        // reporting problems as test failures.
        QAbstractItemModelTester tester(results(window)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        searchFor(window, QStringLiteral("lighthouse"));

        QCOMPARE(rows(window), (QStringList{
                                   QStringLiteral("coast.dsgndoc | Design Documents | The lighthouse keeper waits."),
                                   QStringLiteral("draft.txt | Story Driven Game Stories | A LIGHTHOUSE on the rocks"),
                                   QStringLiteral("notes.dsgndoc | Design Documents | Could not be read: not an RTF "
                                                  "document"),
                                   QStringLiteral("plan.gpln | Game Plan Files | Build the Lighthouse level first"),
                               }));
        QCOMPARE(marked(window), (QStringList{QStringLiteral("LIGHTHOUSE"), QStringLiteral("Lighthouse"),
                                              QStringLiteral("lighthouse")}));
        // The unreadable document is left out of "3 searched"; each of the three readable ones
        // holds one match.
        QCOMPARE(status(window), QStringLiteral("3 matches in 3 documents; 3 searched; 1 could not be read"));
        auto* progress = find<QProgressBar>(window, QStringLiteral("prgSearch"));
        QCOMPARE(progress->value(), progress->maximum());
        // Compared with the snapshot taken before the window opened, so searching changed no file.
        QCOMPARE(contentBelow(program) + contentBelow(data), before);
    }

    void aFileTooLargeOrForbiddenIsNamedWithTheReason() {
        ShellFixture f;
        const QString huge = f.programFolder() + QStringLiteral("/Texture Making Tutorial Files/huge.texmt");
        QVERIFY(writeFile(huge, rtfOfText(QStringLiteral("lighthouse"))));
        // 300 MB is above the 256 MB limit named in the expected row.
        QVERIFY(QFile(huge).resize(qint64(300) * 1024 * 1024)); // sparse: takes no room on the disk
        QWidget* window = openSearch(f);
        searchFor(window, QStringLiteral("lighthouse"));
        QCOMPARE(rows(window),
                 QStringList{QStringLiteral("huge.texmt | Texture Making Tutorial Files | Could not be read: it is "
                                            "larger than 256 MB")});
        QCOMPARE(status(window), QStringLiteral("0 matches in 0 documents; 0 searched; 1 could not be read"));

        // Running as root would read the locked file, so the permission half is skipped there.
        if (geteuid() == 0)
            QSKIP("the superuser reads every file");
        const QString locked = f.programFolder() + QStringLiteral("/Game Plan Files/locked.gpln");
        // Created with only QFile::WriteOwner, so it cannot be opened for reading and the expected
        // reason is permission denied.
        QVERIFY(writeFile(locked, rtfOfText(QStringLiteral("lighthouse")), QFile::WriteOwner));
        // The huge file is still reported, so the second search is checked with contains instead
        // of a full comparison.
        searchFor(window, QStringLiteral("lighthouse"));
        QVERIFY(rows(window).contains(
            QStringLiteral("locked.gpln | Game Plan Files | Could not be read: permission denied")));
    }

    // The window hands its choices to the matcher (tst_searchpattern holds the cases of matching itself).
    void theOptionsDecideWhatMatches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QStringList>("matches");
        // With case matched, only the lowercase start of "lighthouses" in the document's text
        // matches "lighthouse".
        QTest::newRow("match case") << "lighthouse" << true << false << false
                                    << QStringList{QStringLiteral("lighthouse")};
        // Whole words drops "lighthouses", leaving the two capitalised words of the first line.
        QTest::newRow("whole words") << "lighthouse" << false << true << false
                                     << QStringList{QStringLiteral("LIGHTHOUSE"), QStringLiteral("Lighthouse")};
        // Case is ignored here, but "Lighthouse " and "LIGHTHOUSE!" fail because the class needs
        // an "s" or "_" after "house".
        QTest::newRow("regex") << "light-?house[s_]" << false << false << true
                               << QStringList{QStringLiteral("light-house_"), QStringLiteral("lighthouses")};
        // Case rules out "Lighthouse", whose last letter is lowercase, and whole words keeps the
        // pattern from matching inside longer words.
        QTest::newRow("regex, case, whole words")
            << "L\\w+E" << true << true << true << QStringList{QStringLiteral("LIGHTHOUSE")};
    }
    void theOptionsDecideWhatMatches() {
        QFETCH(QString, query);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regex);
        QFETCH(QStringList, matches);
        ShellFixture f;
        QVERIFY(writeFile(f.programFolder() + QStringLiteral("/Game Plan Files/words.gpln"),
                          rtfOfText(QStringLiteral("Lighthouse keeper, LIGHTHOUSE!\nlighthouses and light-house_"))));
        QWidget* window = openSearch(f);
        const std::pair<const char*, bool> options[] = {
            {"chkMatchCase", matchCase}, {"chkWholeWords", wholeWords}, {"chkRegex", regex}};
        // Each box is clicked only when it differs from the wanted state, so whatever the defaults
        // are, the options go through the window as a user would set them.
        for (const auto& [name, on] : options) {
            auto* option = find<QCheckBox>(window, QString::fromLatin1(name));
            if (option->isChecked() != on)
                QTest::mouseClick(option, Qt::LeftButton);
        }
        searchFor(window, query);
        // marked() returns a sorted list, so the expected list is sorted too before comparing.
        matches.sort();
        QCOMPARE(marked(window), matches);
    }

    void aBrokenPatternIsToldAndNothingIsSearched() {
        ShellFixture f;
        QVERIFY(writeFile(f.programFolder() + QStringLiteral("/Game Plan Files/words.gpln"),
                          rtfOfText(QStringLiteral("light(house"))));
        QWidget* window = openSearch(f);
        searchFor(window, QStringLiteral("light"));
        // A plain search first leaves one result on the list, so the check below can tell that a
        // failed search kept it.
        QCOMPARE(rows(window).size(), 1);
        click(window, QStringLiteral("chkRegex"));
        // The unclosed bracket makes the pattern invalid; no search starts, so searchFor returns
        // at once.
        searchFor(window, QStringLiteral("light("));
        QVERIFY2(status(window).startsWith(QStringLiteral("The regular expression is not valid: ")),
                 qPrintable(status(window)));
        // The results of the last search stay; nothing new was started.
        QCOMPARE(rows(window).size(), 1);
        QVERIFY(!stopButton(window)->isEnabled());
    }

    // A document whose text PCRE gives up on for the regular expression is named and counted as not searched to the
    // end, with the matches found before that place; never as one without a match.
    void aDocumentTooComplexForThePatternIsNamed() {
        ShellFixture f;
        // A run of 60 "a"s followed by a space gives "(a|aa)+e" an exponential number of ways to
        // split the run before it fails, so the regex engine gives up on this line.
        const QString hard = QString(60, QLatin1Char('a')) + QStringLiteral(" x ae");
        QVERIFY(writeFile(f.programFolder() + QStringLiteral("/Game Plan Files/hard.gpln"),
                          rtfOfText(QStringLiteral("an ae\n") + hard)));
        QVERIFY(writeFile(f.programFolder() + QStringLiteral("/Design Documents/easy.dsgndoc"),
                          rtfOfText(QStringLiteral("aae"))));
        QWidget* window = openSearch(f);
        click(window, QStringLiteral("chkRegex"));
        searchFor(window, QStringLiteral("(a|aa)+e"));
        QCOMPARE(
            rows(window),
            (QStringList{QStringLiteral("easy.dsgndoc | Design Documents | aae"),
                         QStringLiteral("hard.gpln | Game Plan Files | Not searched to the end: the pattern is too "
                                        "complex for its text"),
                         QStringLiteral("hard.gpln | Game Plan Files | an ae")}));
        QCOMPARE(status(window), QStringLiteral("2 matches in 2 documents; 2 searched; the pattern is too complex for "
                                                "1 document (not searched to the end)"));
    }

    void searchesTheOpenWindowsAsTheyStand() {
        ShellFixture f;
        const QString path = f.programFolder() + QStringLiteral("/Design Documents/coast.dsgndoc");
        QVERIFY(writeFile(path, rtfOfText(QStringLiteral("The old beacon"))));
        // The file is open and changed, unsaved: its window's text is searched, not the file.
        f.main->CreateDocumentWindow();
        f.dialogs.answer(path);
        // The scripted dialogs answer the open dialog with the file's path, so File > Open loads
        // coast.dsgndoc into the document area.
        f.trigger(QStringLiteral("mnuFileOpen"));
        RichTextBox* opened = f.main->activeDocument()->rtfText();
        opened->moveCursor(QTextCursor::End);
        // The added text is never saved, so only the window holds the second "beacon".
        type(opened, QStringLiteral(" and the new beacon"));
        // A window never saved has no file and is listed as "Document 2".
        type(f.main->CreateDocumentWindow()->rtfText(), QStringLiteral("A beacon never saved"));

        QWidget* window = openSearch(f);
        searchFor(window, QStringLiteral("beacon"));
        // The coast line holds two matches and is listed once for each; the file on disk is not
        // listed beside its open window.
        QCOMPARE(rows(window), (QStringList{
                                   QStringLiteral("Document 2 | Open window | A beacon never saved"),
                                   QStringLiteral("coast.dsgndoc | Open window | The old beacon and the new beacon"),
                                   QStringLiteral("coast.dsgndoc | Open window | The old beacon and the new beacon"),
                               }));
        QCOMPARE(status(window), QStringLiteral("3 matches in 2 documents; 2 searched"));

        // Unticking open windows makes the search read the files on disk, so only the saved text
        // with one "beacon" is found and the unsaved window drops out.
        click(window, QStringLiteral("chkOpenWindows"));
        searchFor(window, QStringLiteral("beacon"));
        QCOMPARE(rows(window), QStringList{QStringLiteral("coast.dsgndoc | Design Documents | The old beacon")});
    }

    void stopEndsTheSearchAtOnce() {
        ShellFixture f;
        // 300 files of 200 matching lines each gives 60,000 matches, enough that the run is still
        // going when Stop is pressed.
        const QByteArray document = rtfOfText(QStringLiteral("lighthouse\n").repeated(200));
        for (int i = 0; i < 300; ++i)
            QVERIFY(writeFile(f.programFolder() + QStringLiteral("/Game Plan Files/plan%1.gpln").arg(i), document));
        QWidget* window = openSearch(f);
        type(find<QLineEdit>(window, QStringLiteral("txtQuery")), QStringLiteral("lighthouse"));
        click(window, QStringLiteral("cmdSearch"));
        QPushButton* stop = stopButton(window);
        // The status already says Searching right after the click, so the search runs in the
        // background while the test goes on.
        QVERIFY(status(window).startsWith(QStringLiteral("Searching")));
        // The picture of Stop while it is live is kept so the check below can tell that a disabled
        // Stop also looks different.
        const QImage whileSearching = stop->grab().toImage();
        click(window, QStringLiteral("cmdStop"));

        QVERIFY(!stop->isEnabled());
        QVERIFY2(stop->grab().toImage() != whileSearching, "Stop looks the same when there is nothing to stop");
        QVERIFY2(status(window).endsWith(QStringLiteral("; stopped")), qPrintable(status(window)));
        const QStringList shown = rows(window);
        const QString told = status(window);
        // The workers still reading a file finish it, but nothing more reaches the window.
        QTest::qWait(300);
        QCOMPARE(rows(window), shown);
        QCOMPARE(status(window), told);
        // Fewer rows than all 60,000 matches shows the search really ended early.
        QVERIFY(rows(window).size() < 300 * 200);

        // A new search runs to its end.
        searchFor(window, QStringLiteral("lighthouse"));
        // QLocale formats the counts as the window does, with the locale's group separators;
        // 60,000 matches are found but the list stops at 10,000 rows.
        QCOMPARE(status(window), QStringLiteral("%1 matches in 300 documents; 300 searched; the first %2 are listed")
                                     .arg(QLocale().toString(60000), QLocale().toString(10000)));
        QCOMPARE(results(window)->model()->rowCount(), 10000);
    }

    void enterOpensAResultWithTheMatchSelectedAndInView() {
        ShellFixture f;
        QString text;
        // Four hundred paragraphs put the match far below the first screen, so opening it must
        // scroll the view.
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("Paragraph %1 of the plan.\n").arg(i);
        text += QStringLiteral("Here the lighthouse stands.");
        const QString path = f.dataFolder() + QStringLiteral("/Game Plan Files/long.gpln");
        QVERIFY(writeFile(path, rtfOfText(text)));
        // Set to another kind first so the check below proves that opening a game plan result
        // switches the kind.
        f.main->setDocumentKind(QStringLiteral("DesignDoc"));
        QWidget* window = openSearch(f);
        searchFor(window, QStringLiteral("lighthouse"));
        QCOMPARE(rows(window).size(), 1);

        openFirstResult(window);
        frmDocument* opened = f.main->activeDocument();
        QVERIFY(opened);
        QVERIFY(shownMaximisedInFront(f, opened));
        QCOMPARE(opened->windowTitle(), path);
        RichTextBox* box = opened->rtfText();
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("lighthouse"));
        // The selection starts at the match's offset in the plain text, so the RTF round trip
        // keeps plain-text offsets.
        QCOMPARE(box->textCursor().selectionStart(), int(text.indexOf(QStringLiteral("lighthouse"))));
        // Scrolling to the cursor can happen after the open returns, so both view checks poll.
        QTRY_VERIFY(box->verticalScrollBar()->value() > 0);
        QTRY_VERIFY(box->viewport()->rect().contains(box->cursorRect()));
        QVERIFY(box->hasFocus());
        // As the menu form's button for game plans before File > Open: Save offers the game plans' folder.
        QCOMPARE(f.main->documentKind(), QStringLiteral("GPlan"));

        // A double click on the same result brings that window back instead of opening the file again.
        box->moveCursor(QTextCursor::Start);
        // The caret was moved to the start, so the selection checked at the end can only come from
        // the double click.
        const int windows = int(f.documentWindows().size());
        // Brings the search window back in front of the opened document so the list can be
        // clicked.
        f.main->workspace().showMaximized(window);
        QTreeView* list = results(window);
        // Column 2 holds the line text.
        const QRect cell = list->visualRect(list->model()->index(0, 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(int(f.documentWindows().size()), windows);
        QCOMPARE(f.main->activeDocument(), opened);
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("lighthouse"));
    }

    // The file changed after the search: the match is selected where it is now, nearest to where it was; a match
    // that is gone leaves the caret where it was, and the status bar says so.
    void aResultWhoseFileChangedOpensNearItsPlace_data() {
        QTest::addColumn<QString>("now");      // the file's text when the result is opened
        QTest::addColumn<int>("selectedFrom"); // where the selection or caret is
        QTest::addColumn<QString>("selected"); // what is selected
        QTest::addColumn<QString>("message");  // on the status bar
        // Each filler line is 26 characters, so the filler is 520 characters long.
        const QString filler = QStringLiteral("Another line of the plan.\n").repeated(20);
        const QString gone =
            QStringLiteral("\"lighthouse\" is no longer in \"plan.gpln\": it changed after the search.");
        QTest::newRow("moved, found again nearest its place")
            << QStringLiteral("A lighthouse on the cover.\n") + filler + QStringLiteral("Now the lighthouse stands.")
            << int(27 + filler.size() + 8) << QStringLiteral("lighthouse") << QString();
        QTest::newRow("gone") << QStringLiteral("Intro.\n") + filler + QStringLiteral("The tower stands.")
                              << int(7 + filler.size() + 4) << QString() << gone;
        // The old start, 531, lies past the end of the six-character text, so the caret lands at
        // 6, the end of the text.
        QTest::newRow("gone, the file now shorter") << QStringLiteral("Intro.") << 6 << QString() << gone;
    }
    void aResultWhoseFileChangedOpensNearItsPlace() {
        QFETCH(QString, now);
        QFETCH(int, selectedFrom);
        QFETCH(QString, selected);
        QFETCH(QString, message);
        ShellFixture f;
        const QString filler = QStringLiteral("Another line of the plan.\n").repeated(20);
        const QString path = f.dataFolder() + QStringLiteral("/Game Plan Files/plan.gpln");
        QVERIFY(
            writeFile(path, rtfOfText(QStringLiteral("Intro.\n") + filler + QStringLiteral("The lighthouse stands."))));
        QWidget* window = openSearch(f);
        searchFor(window, QStringLiteral("lighthouse"));
        QCOMPARE(rows(window).size(), 1);
        // Rewritten after the search, so the result's remembered place no longer fits the file.
        QVERIFY(writeFile(path, rtfOfText(now)));

        openFirstResult(window);
        frmDocument* opened = f.main->activeDocument();
        QVERIFY(opened);
        QCOMPARE(opened->windowTitle(), path);
        const QTextCursor cursor = opened->rtfText()->textCursor();
        QCOMPARE(cursor.selectedText(), selected);
        QCOMPARE(cursor.selectionStart(), selectedFrom);
        // An empty message is expected when the match is found again, so only a lost match writes
        // to the status bar.
        QCOMPARE(f.main->statusBar()->currentMessage(), message);
        QVERIFY(opened->rtfText()->hasFocus());
    }

    void aResultInAnOpenWindowSelectsItThere() {
        ShellFixture f;
        frmDocument* document = f.main->CreateDocumentWindow();
        type(document->rtfText(), QStringLiteral("First line\nThe keeper's lamp"));
        QWidget* window = openSearch(f);
        searchFor(window, QStringLiteral("lamp"));
        // The keypad Enter opens a result just as Return does.
        openFirstResult(window, Qt::Key_Enter);
        QCOMPARE(f.main->activeDocument(), document);
        QCOMPARE(document->rtfText()->textCursor().selectedText(), QStringLiteral("lamp"));

        // Closed since: the user is told, nothing opens.
        f.main->workspace().showMaximized(window);
        // Marked unmodified so closing the frame asks no question that would stop it.
        document->rtfText()->document()->setModified(false);
        const QPointer<frmDocument> closing = document;
        QVERIFY(Workspace::frameOf(document)->close());
        // Deletion of the window is deferred, so the guarded pointer is polled until it becomes
        // null.
        QTRY_VERIFY(!closing);
        openFirstResult(window);
        // Exactly one message box is shown and no document window opens for the closed one.
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("The window \"Document 1\" has been closed since the search."));
    }

    void theProgramStaysUsableWhileItSearches() {
        ShellFixture f;
        // A hundred files of 2,000 matching lines make a run long enough to type during it.
        const QByteArray document = rtfOfText(QStringLiteral("Lorem ipsum dolor sit amet\n").repeated(2000));
        for (int i = 0; i < 100; ++i)
            QVERIFY(writeFile(f.programFolder() + QStringLiteral("/Design Documents/d%1.dsgndoc").arg(i), document));
        QWidget* window = openSearch(f);
        type(find<QLineEdit>(window, QStringLiteral("txtQuery")), QStringLiteral("amet"));
        click(window, QStringLiteral("cmdSearch"));
        // While it runs the user writes in a new window.
        QPushButton* stop = stopButton(window);
        frmDocument* writing = f.main->CreateDocumentWindow();
        type(writing->rtfText(), QStringLiteral("Still typing"));
        QCOMPARE(writing->rtfText()->toPlainText(), QStringLiteral("Still typing"));
        // Stop still being enabled after the typing shows the typing went through while the search
        // was still running.
        QVERIFY2(stop->isEnabled(), "the search ended before the user was done typing: give it more to read");
        f.main->workspace().showMaximized(window);
        QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 60000);
        // 100 files with 2,000 matches each give 200,000 matches, again cut to 10,000 listed rows.
        QCOMPARE(status(window), QStringLiteral("%1 matches in 100 documents; 100 searched; the first %2 are listed")
                                     .arg(QLocale().toString(200000), QLocale().toString(10000)));
    }
};

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
