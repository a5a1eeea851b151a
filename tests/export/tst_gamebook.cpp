// File > Export Game Book: the window listing the game's documents, and the book it writes, read back with
// pdftotext and checked with qpdf.

#include "DocumentText.h"
#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "book/frmBible.h"
#include "core/DocumentKinds.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// `count` numbered paragraphs, enough for several pages.
QStringList manyParagraphs(const QString& name, int count) {
    QStringList paragraphs;
    for (int i = 1; i <= count; ++i)
        paragraphs
            << QStringLiteral("%1 paragraph %2 goes on for a while so that the page fills up sooner.").arg(name).arg(i);
    return paragraphs;
}

struct Game {
    QString root;
    // Writes a document of a kind folder; returns its path.
    QString add(const QString& folder, const QString& file, const QByteArray& content) const {
        const QString path = root + QLatin1Char('/') + folder + QLatin1Char('/') + file;
        return writeFile(path, content) ? path : QString();
    }
};

// A small game: two design documents (the newer names the game), a long story, a plan, a report, notes on sprites
// and on drama, and a game plan that is not RTF at all.
void makeGame(const ShellFixture& f) {
    const Game game{f.programFolder()};
    const QString older = game.add("Design Documents", "Beta Design.dsgndoc",
                                   rtfOf({"DESIGN DOCUMENT", "Name of Game:", "Old Name", "Beta body"}));
    QFile file(older);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    game.add("Design Documents", "Alpha Design.dsgndoc",
             rtfOf({"DESIGN DOCUMENT", "Name of Game:", "Star Quest", "Alpha {\\b bold} body"}));
    game.add("Story Driven Game Stories", "The Tale.sdgs", rtfOf(manyParagraphs("Tale", 150)));
    game.add("Game Plan Files", "Plan.gpln", rtfOf({"Plan body"}));
    game.add("Game Plan Files", "Broken.gpln", "this is not a document");
    game.add("Distribution Preparation Reports", "Report.distpr", rtfOf({"Report body"}));
    game.add("Sprite Making Tutorial Files", "Sprites.spritemt", rtfOf({"Sprites body"}));
    game.add("Tools of Drama Tutorial Files", "Drama.tutodt", rtfOf({"Drama body"}));
    game.add("Tools of Drama Tutorial Files", "Ignored.tuttodt", rtfOf({"Ignored body"})); // not the kind's pattern
}

frmBible* openBible(ShellFixture& f) {
    f.trigger("mnuFileExportBible");
    return f.main->workspace().find<frmBible>(QStringLiteral("frmBible"));
}

QTreeWidgetItem* itemNamed(QTreeWidget* list, const QString& name) {
    const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The user unticks a document with the keyboard: moves to it and presses Space.
void untick(QTreeWidget* list, const QString& name) {
    QTreeWidgetItem* item = itemNamed(list, name);
    QVERIFY(item);
    list->setFocus();
    list->setCurrentItem(item);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(item->checkState(0), Qt::Unchecked);
}

// Exports to `path` and waits until the window is done.
bool exportBook(ShellFixture& f, frmBible* bible, const QString& path) {
    QSignalSpy finished(bible, &frmBible::finished);
    f.dialogs.answer(path);
    click(bible, QStringLiteral("cmdBibleExport"));
    return finished.wait(120000);
}

QStringList pdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The lines of a page that hold anything, trimmed: whether pdftotext puts blank lines between lines of different
// sizes depends on the fonts' heights.
QStringList filledLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The fonts a PDF's text is drawn in, as pdffonts names them (without the subset's tag).
QStringList pdfFonts(const QString& path) {
    QStringList fonts;
    const QStringList lines = output(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    for (const QString& line : lines.mid(2)) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            fonts << name.section(QLatin1Char('+'), -1);
    }
    return fonts;
}

// The contents page's entries: name to page number.
QMap<QString, int> contentsEntries(const QString& page) {
    QMap<QString, int> entries;
    static const QRegularExpression entry(QStringLiteral("^\\s*(\\S.*?) \\.{3,}\\s*(\\d+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    auto it = entry.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        entries.insert(match.captured(1), match.captured(2).toInt());
    }
    return entries;
}

// The number in the page's footer: its last line that holds anything.
int footerNumber(const QString& page) {
    const QStringList lines = page.trimmed().split(QLatin1Char('\n'));
    return lines.isEmpty() ? -1 : lines.last().trimmed().toInt();
}

} // namespace

class GameBookTest : public QObject {
    Q_OBJECT

private slots:
    // The window lists the kind folders' documents by kind in the book's order and by name, all ticked, and offers
    // the game's name from the newest design document as the title.
    void theWindowListsTheGame() {
        ShellFixture f;
        makeGame(f);
        frmBible* bible = openBible(f);
        QVERIFY(shownMaximisedInFront(f, bible));
        auto* list = find<QTreeWidget>(bible, QStringLiteral("lstBibleDocuments"));
        QStringList shown;
        for (int g = 0; g < list->topLevelItemCount(); ++g) {
            const QTreeWidgetItem* group = list->topLevelItem(g);
            QStringList names;
            for (int i = 0; i < group->childCount(); ++i) {
                names << group->child(i)->text(0);
                QCOMPARE(group->child(i)->checkState(0), Qt::Checked);
            }
            shown << group->text(0) + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        }
        QCOMPARE(shown,
                 QStringList({"Design Documents: Alpha Design, Beta Design", "Story Driven Game Stories: The Tale",
                              "Game Plan Files: Broken, Plan", "Distribution Preparation Reports: Report",
                              "Sprite Making Tutorial Files: Sprites", "Tools of Drama Tutorial Files: Drama"}));
        QCOMPARE(find<QLineEdit>(bible, QStringLiteral("txtBibleTitle"))->text(), QStringLiteral("Star Quest"));
        QVERIFY(!bible->findChild<QPushButton*>(QStringLiteral("cmdBibleCancel"))->isEnabled());
    }

    // A document of each kind the program has: every kind's folder is in the list, and so in the book.
    void theWindowListsEveryKind() {
        ShellFixture f;
        const Game game{f.programFolder()};
        QStringList folders;
        for (const DocumentKind& kind : documentKinds()) {
            QVERIFY(!game.add(kind.folder, QStringLiteral("Notes") + kind.filterPattern.mid(1), rtfOf({"Notes"}))
                         .isEmpty());
            folders << kind.folder;
        }
        auto* list = find<QTreeWidget>(openBible(f), QStringLiteral("lstBibleDocuments"));
        QStringList shown;
        for (int g = 0; g < list->topLevelItemCount(); ++g)
            shown << list->topLevelItem(g)->text(0);
        shown.sort();
        folders.sort();
        QCOMPARE(shown, folders);
    }

    void withoutADesignDocumentTheTitleIsMyGame() {
        ShellFixture f;
        QVERIFY(Game{f.programFolder()}.add("Game Plan Files", "Plan.gpln", rtfOf({"Plan body"})).size());
        frmBible* bible = openBible(f);
        QCOMPARE(find<QLineEdit>(bible, QStringLiteral("txtBibleTitle"))->text(), QStringLiteral("My Game"));
    }

    // The book: the cover with the title and the date, the contents with the page each ticked document starts on,
    // the documents in kind order, each from a new page under its kind and name, a number in every footer; the
    // unticked document absent, the unreadable one named; bookmarks for every document; a well-formed PDF.
    void theBookHoldsTheTickedDocuments() {
        ShellFixture f;
        makeGame(f);
        frmBible* bible = openBible(f);
        auto* title = find<QLineEdit>(bible, QStringLiteral("txtBibleTitle"));
        title->selectAll();
        type(title, QStringLiteral("The Star Book"));
        untick(find<QTreeWidget>(bible, QStringLiteral("lstBibleDocuments")), QStringLiteral("Report"));
        const QString path = f.dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(exportBook(f, bible, path));

        const ScriptedDialogs::Call asked = f.dialogs.calls(Kind::SaveFile).value(0);
        QCOMPARE(asked.file.filter.pattern, QStringLiteral("*.pdf"));
        QCOMPARE(QFileInfo(asked.file.proposedPath).fileName(), QStringLiteral("The Star Book.pdf"));
        // The unreadable document is named in a message at the end.
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        QVERIFY2(f.dialogs.last().text.contains(QStringLiteral("Game Plan Files: Broken")),
                 qPrintable(f.dialogs.last().text));

        const QStringList pages = pdfPages(path);
        QVERIFY(pages.size() > 6);
        QVERIFY(pages[0].contains(QStringLiteral("The Star Book")));
        QVERIFY(pages[0].contains(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)));
        QVERIFY(pages[1].contains(QStringLiteral("Contents")));
        QVERIFY(pages[1].contains(QStringLiteral("Broken (left out")));
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(footerNumber(pages[i]), i + 1);

        // Each entry of the contents leads to the page that starts with the document's kind and name.
        const QMap<QString, int> entries = contentsEntries(pages[1]);
        const QStringList expected = {"Alpha Design", "Beta Design", "The Tale", "Plan", "Sprites", "Drama"};
        QCOMPARE(QStringList(entries.keyBegin(), entries.keyEnd()).size(), expected.size());
        int previous = 2;
        for (const QString& name : expected) {
            QVERIFY2(entries.contains(name), qPrintable(name));
            const int page = entries.value(name);
            QVERIFY2(page > previous, qPrintable(name)); // kind order, then name
            previous = page;
            const QStringList lines = filledLines(pages[page - 1]);
            QVERIFY2(lines.size() >= 2 && lines[1] == name, qPrintable(pages[page - 1]));
            QVERIFY(!pages[page - 2].contains(name + QStringLiteral(" body")));
        }
        QVERIFY(pages[entries.value("The Tale") - 1].contains(QStringLiteral("Story Driven Game Stories")));
        QVERIFY(entries.value("Plan") - entries.value("The Tale") > 2); // the tale takes several pages
        const QString all = pages.join(QLatin1Char('\f'));
        QVERIFY(!all.contains(QStringLiteral("Report")));
        QVERIFY(!all.contains(QStringLiteral("Ignored")));
        QVERIFY(all.contains(QStringLiteral("Tale paragraph 150 goes")));

        // Its text drawn in the program's fonts only, whatever else the machine has installed.
        const QStringList fonts = pdfFonts(path);
        QVERIFY(!fonts.isEmpty());
        for (const QString& font : fonts)
            QVERIFY2(font.startsWith(QStringLiteral("Liberation")), qPrintable(fonts.join(QLatin1Char(' '))));

        // A well-formed PDF whose bookmarks lead to the same pages.
        const QString check = output(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        QVERIFY2(check.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(check));
        const QString outline =
            output(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), path});
        for (const QString& name : expected)
            QVERIFY2(outline.contains(QStringLiteral("\"title\": \"%1\"").arg(name)), qPrintable(outline));
    }

    // With nothing ticked the user is told so and no file dialog opens.
    void nothingTickedAsksForNoFile() {
        ShellFixture f;
        QVERIFY(Game{f.programFolder()}.add("Game Plan Files", "Plan.gpln", rtfOf({"Plan body"})).size());
        frmBible* bible = openBible(f);
        untick(find<QTreeWidget>(bible, QStringLiteral("lstBibleDocuments")), QStringLiteral("Plan"));
        click(bible, QStringLiteral("cmdBibleExport"));
        QCOMPARE(f.dialogs.calls().size(), 1);
        QCOMPARE(f.dialogs.last().kind, Kind::MessageBox);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Tick the documents to put in the book."));
    }

    // The title names the file offered, a slash in it included; a book that cannot be written is named with the
    // reason, and nothing is left behind.
    void aBookThatCannotBeWrittenLeavesNoFile() {
        ShellFixture f;
        makeGame(f);
        frmBible* bible = openBible(f);
        auto* title = find<QLineEdit>(bible, QStringLiteral("txtBibleTitle"));
        title->selectAll();
        type(title, QStringLiteral("Maps/Plans"));
        const QString path = f.dir.filePath(QStringLiteral("no such folder/book.pdf"));
        QVERIFY(exportBook(f, bible, path));
        QCOMPARE(f.dialogs.calls(Kind::SaveFile).value(0).file.proposedPath,
                 f.programFolder() + QStringLiteral("/Maps-Plans.pdf"));
        const QList<ScriptedDialogs::Call> messages = f.dialogs.calls(Kind::MessageBox);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.startsWith(QStringLiteral("The file \"%1\" could not be written: ").arg(path)),
                 qPrintable(messages[0].text));
        QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("no such folder"))));
        QCOMPARE(find<QProgressBar>(bible, QStringLiteral("prgBibleProgress"))->value(), 0);
    }

    // A window whose document has changes not saved gives the book what it shows, marked unsaved.
    void anUnsavedWindowGoesInAsShown() {
        ShellFixture f;
        makeGame(f);
        f.trigger("mnuFileNew");
        f.dialogs.answer(f.programFolder() + QStringLiteral("/Game Plan Files/Plan.gpln"));
        f.trigger("mnuFileOpen");
        RichTextBox* box = f.main->activeDocument()->rtfText();
        box->moveCursor(QTextCursor::End);
        type(box, QStringLiteral("\nFresh words typed"));
        frmBible* bible = openBible(f);
        const QString path = f.dir.filePath(QStringLiteral("book.pdf"));
        QVERIFY(exportBook(f, bible, path));
        f.dialogs.clear();
        const QString all = pdfPages(path).join(QLatin1Char('\f'));
        QVERIFY(all.contains(QStringLiteral("Plan (unsaved)")));
        QVERIFY(all.contains(QStringLiteral("Fresh words typed")));
        QCOMPARE(box->toPlainText().right(17), QStringLiteral("Fresh words typed"));
    }

    // While the book is made the window goes on working; Cancel, or closing the window, stops it and leaves no file.
    void cancelLeavesNoFile_data() {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Cancel") << false;
        QTest::newRow("window closed") << true;
    }
    void cancelLeavesNoFile() {
        QFETCH(bool, closeWindow);
        ShellFixture f;
        const Game game{f.programFolder()};
        for (int i = 1; i <= 20; ++i)
            QVERIFY(!game.add("Game Plan Files", QStringLiteral("Plan %1.gpln").arg(i),
                              rtfOf(manyParagraphs(QStringLiteral("Plan"), 400)))
                         .isEmpty());
        QPointer<frmBible> bible = openBible(f);
        const QString path = f.dir.filePath(QStringLiteral("book.pdf"));
        QSignalSpy finished(bible.data(), &frmBible::finished);
        f.dialogs.answer(path);
        click(bible, QStringLiteral("cmdBibleExport"));
        // The click came back while the book is being made.
        QVERIFY(bible->working());
        QVERIFY(!bible->findChild<QPushButton*>(QStringLiteral("cmdBibleExport"))->isEnabled());
        auto* progress = find<QProgressBar>(bible, QStringLiteral("prgBibleProgress"));
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 60000);
        if (closeWindow) {
            Workspace::frameOf(bible)->close();
            QTRY_VERIFY(!bible);
        } else {
            click(bible, QStringLiteral("cmdBibleCancel"));
            QVERIFY(finished.wait(60000));
            QVERIFY(!bible->working());
            QVERIFY(find<QPushButton>(bible, QStringLiteral("cmdBibleExport"))->isEnabled());
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("book*")}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(f.dialogs.calls(Kind::MessageBox).isEmpty());
    }
};

QTEST_MAIN(GameBookTest)
#include "tst_gamebook.moc"
