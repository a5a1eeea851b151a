// Document windows, the document kinds and the File commands, driven through the main window's menu.

#include "DocumentText.h"
#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "WhenDialogShows.h"
#include "platform/QtDialogs.h"
#include "rtf/Rtf.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Gathers the captions of the fixture's document windows in the order documentWindows returns
// them, so a test can check the whole set of numbered captions in one comparison.
QStringList captions(const ShellFixture& f) {
    QStringList found;
    for (frmDocument* document : f.documentWindows())
        found << document->windowTitle();
    return found;
}

} // namespace

// Each private slot is a Qt Test case, and a slot ending in _data supplies its rows. Every case
// builds its own ShellFixture. Answers queued with f.dialogs.answer are used in the order the
// commands ask: a file name for the file dialog first, then any Yes or No for a question that
// follows.
class DocumentsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a document kind tag with three things: the folder made below the program
    // folder for that kind, and the description and pattern of the Save dialog's filter. The row
    // names are plain numbers, so a failure message gives the row number and not the tag.
    void saveOffersTheKindsFolderAndFilter_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("1") << "SFStoryDrivenGames"
                           << "Story Driven Game Stories"
                           << "Story Driven Games Stories (*.sdgs)"
                           << "*.sdgs";
        QTest::newRow("2") << "DesignDoc"
                           << "Design Documents"
                           << "Design Documents (*.dsgndoc)"
                           << "*.dsgndoc";
        QTest::newRow("3") << "GPlan"
                           << "Game Plan Files"
                           << "Game Plan Files (*.gpln)"
                           << "*.gpln";
        QTest::newRow("4") << "DistPrepRep"
                           << "Distribution Preparation Reports"
                           << "Distribution Preparation Reports (*.distpr)"
                           << "*.distpr";
        QTest::newRow("5") << "tutmagifyg"
                           << "Making and Gathering Images Tutorial Files"
                           << "Making & Gathering Images Tutorial Files (*.tutmgi)"
                           << "*.tutmgi";
        QTest::newRow("6") << "tutmcsam"
                           << "Cut-Scene_Movie Tutorial Files"
                           << "CutScene_Movie Tutorial Files (*.csmt)"
                           << "*.csmt";
        QTest::newRow("7") << "tutsprite"
                           << "Sprite Making Tutorial Files"
                           << "Sprite Making Tutorial Files (*.spritemt)"
                           << "*.spritemt";
        QTest::newRow("8") << "tuttex"
                           << "Texture Making Tutorial Files"
                           << "Texture Making Tutorial Files (*.texmt)"
                           << "*.texmt";
        QTest::newRow("9") << "tuttod"
                           << "Tools of Drama Tutorial Files"
                           << "Tools of Drama Tutorial Files (*.tuttodt)"
                           << "*.tutodt";
    }
    // Hands off a default document with some text, sets the kind, and checks that File Save
    // creates the kind's folder before the dialog opens. It then shows that an unknown kind leaves
    // File Open on the same folder and filter.
    void saveOffersTheKindsFolderAndFilter() {
        QFETCH(QString, tag);
        QFETCH(QString, folder);
        QFETCH(QString, description);
        QFETCH(QString, pattern);
        ShellFixture f;
        f.main->setDefaultDocumentText(QStringLiteral("text"));
        f.main->showDefaultDocument();
        f.main->setDocumentKind(tag);

        // The expected folder ends in a slash. For example, a program folder /p and the folder
        // "Design Documents" give "/p/Design Documents/".
        const QString expectedFolder = f.programFolder() + "/" + folder + "/";
        // The folder must be absent here, so that the check after the save proves the Save command
        // created it.
        QVERIFY(!QDir(expectedFolder).exists());
        f.trigger("mnuFileSave");
        // The scripted dialogs record each call, so last() is the call the Save command just made.
        const ScriptedDialogs::Call save = f.dialogs.last();
        QCOMPARE(save.kind, Kind::SaveFile);
        QCOMPARE(save.title, QStringLiteral("Save"));
        QCOMPARE(save.file.initialFolder, expectedFolder);
        // The description and the pattern are compared separately, each exactly as the row spells
        // it, so a row's two values need not name the same extension.
        QCOMPARE(save.file.filter.description, description);
        QCOMPARE(save.file.filter.pattern, pattern);
        QVERIFY(QDir(expectedFolder).exists()); // made before the dialog opened

        // A kind that matches no tag (tags compare case-sensitively) keeps the previous folder and filter.
        f.main->setDocumentKind(tag.toUpper());
        f.trigger("mnuFileOpen");
        // Checking the title shows this is a new Open call and not the earlier Save call read
        // again.
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Open"));
        QCOMPARE(f.dialogs.last().file.initialFolder, expectedFolder);
        QCOMPARE(f.dialogs.last().file.filter.pattern, pattern);
    }

    // A fresh numbered window with no kind ever set gets a Save As dialog with an empty folder and
    // an empty filter. The count of one shows that New itself opened no dialog.
    void beforeAnyHandOffSaveAsHasNeitherFolderNorFilter() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        f.trigger("mnuFileSaveAs");
        QCOMPARE(f.dialogs.calls().size(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Save As"));
        QCOMPARE(f.dialogs.last().file.initialFolder, QString());
        QCOMPARE(f.dialogs.last().file.filter.pattern, QString());
        QCOMPARE(f.main->documentKind(), QString());
    }

    // The menu item, the toolbar button and Ctrl+N all draw from one window counter. Closing every
    // window does not reset it, so the next New is captioned "Document 4" and not "Document 1".
    void numberedWindowsCountOnAfterClosing() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        f.trigger("tbToolBar_New");
        QTest::keyClick(f.main.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(captions(f), QStringList({"Document 1", "Document 2", "Document 3"}));
        // The newest numbered window's frame is maximized, and it becomes the active document.
        QVERIFY(Workspace::frameOf(f.documentWindows().last())->isMaximized());
        QCOMPARE(f.main->activeDocument(), f.documentWindows().last());

        f.main->clientArea()->closeAllSubWindows();
        // QTRY_VERIFY keeps running the event loop until the list is empty, because the closed
        // windows can go away only after pending events are handled.
        QTRY_VERIFY(f.documentWindows().isEmpty());
        f.trigger("mnuFileNew");
        QCOMPARE(captions(f), QStringList({"Document 4"}));
    }

    // With no active document, Open first creates "Document 1". Cancelling the file dialog, which
    // is scripted as an empty answer, leaves that window open and empty and raises no message box.
    void openWithoutAWindowCreatesOneThatStaysWhenCancelled() {
        ShellFixture f;
        QVERIFY(!f.main->activeDocument());
        f.dialogs.answer(QString()); // cancel
        f.trigger("mnuFileOpen");
        QCOMPARE(f.dialogs.calls(Kind::OpenFile).size(), 1);
        QCOMPARE(captions(f), QStringList({"Document 1"}));
        QCOMPARE(f.main->activeDocument()->rtfText()->text(), QString());
        QVERIFY(f.dialogs.calls(Kind::MessageBox).isEmpty());
    }

    // A plain QWidget, added to the workspace and made active, is a window with no document behind
    // it. Save and Save As then open no dialog and leave its title alone, while Open creates a
    // numbered window of its own.
    void commandsOnAWindowThatIsNoDocument() {
        ShellFixture f;
        auto* tool = new QWidget;
        tool->setObjectName(QStringLiteral("tool"));
        f.main->workspace().add(tool);
        f.main->workspace().showMaximized(tool);
        QCOMPARE(f.main->workspace().activeWindow(), tool);

        f.trigger("mnuFileSave");
        f.trigger("mnuFileSaveAs");
        QVERIFY(f.dialogs.calls().isEmpty());
        QCOMPARE(tool->windowTitle(), QString());

        f.trigger("mnuFileOpen"); // opens into a new numbered window instead
        QCOMPARE(captions(f), QStringList({"Document 1"}));
    }

    // The assertions after reopening expect the text that typeFormattedText entered. That text has
    // two paragraphs, the first centred, with "bold" in bold and "slanted" italic and underlined.
    void saveWritesRtfThatReadsBackWithItsAttributes() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        typeFormattedText(f, document->rtfText());

        const QString path = f.dir.filePath(QStringLiteral("story.rtf"));
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        // A successful save sets the caption to the full path that was answered.
        QCOMPARE(document->windowTitle(), path);
        QVERIFY(f.dialogs.calls(Kind::MessageBox).isEmpty());

        // Saving again asks for a name again, proposing the last one.
        f.trigger("tbToolBar_Save");
        // A second SaveFile call counted here shows that the second Save went through the dialog
        // again.
        QCOMPARE(f.dialogs.calls(Kind::SaveFile).size(), 2);
        QCOMPARE(f.dialogs.last().file.proposedPath, path);

        // Opening into a new window proves the formatting comes from the file on disk and not from
        // the window that saved it.
        f.trigger("mnuFileNew");
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        frmDocument* reopened = f.main->activeDocument();
        QVERIFY(reopened != document);
        QCOMPARE(reopened->windowTitle(), path);
        const QTextDocument* text = reopened->rtfText()->document();
        // The offsets are traced on "Plain bold slanted": 0 is the P of "Plain", 6 is the b of
        // "bold", and 11 is the s of "slanted".
        QCOMPARE(text->toPlainText(), QStringLiteral("Plain bold slanted\nand right"));
        // Only the horizontal part of the alignment is compared, because the alignment value can
        // also carry vertical flags.
        QCOMPARE(text->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(formatAt(text, 0).fontWeight(), int(QFont::Normal));
        QCOMPARE(formatAt(text, 6).fontWeight(), int(QFont::Bold));
        QVERIFY(!formatAt(text, 6).fontItalic());
        QVERIFY(formatAt(text, 11).fontItalic());
        QVERIFY(formatAt(text, 11).fontUnderline());
        QCOMPARE(formatAt(text, 11).fontWeight(), int(QFont::Normal));
    }

    // Installed for the whole machine, the program folder is not the user's to write: the kind folders are made
    // below the per-user data folder instead, and the user saves there.
    void kindFoldersGoToTheUserDataFolderWhenTheProgramFolderIsNotWritable_data() {
        QTest::addColumn<QString>("programFolder"); // below the test's folder
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("besideTheProgram");
        // In the writable row the kind folder goes beside the program. In the read-only row the
        // program folder keeps only owner read and execute. In the last row mkpath cannot create a
        // folder below the regular file "file", so the program folder never exists.
        QTest::newRow("writable") << "Plotvane" << false << true;
        QTest::newRow("read-only") << "Plotvane" << true << false;
        QTest::newRow("below a file") << "file/Plotvane" << false << false;
    }
    // Builds a throwaway machine layout and points the per-user data folder into it. It then saves
    // a DesignDoc and checks where the kind folder and the file ended up.
    void kindFoldersGoToTheUserDataFolderWhenTheProgramFolderIsNotWritable() {
        QFETCH(QString, programFolder);
        QFETCH(bool, readOnly);
        QFETCH(bool, besideTheProgram);
        // Permission bits do not stop the superuser, so the read-only row could not fail as
        // intended and is skipped.
        if (readOnly && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir machine;
        // The entry named "file" is a regular file. The "below a file" row puts the program path
        // under it.
        QVERIFY(writeFile(machine.filePath(QStringLiteral("file")), "a file, not a folder"));
        const QString program = machine.filePath(programFolder);
        // For the "below a file" row this mkpath fails, and its result is deliberately not
        // checked.
        QDir().mkpath(program);
        if (readOnly)
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        const QString dataHome = machine.filePath(QStringLiteral("data"));
        // QStandardPaths on Linux takes the per-user data folder from XDG_DATA_HOME. Redirecting
        // it keeps the test out of the real home folder.
        const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        // The guard is declared after machine, so it runs first on exit. It restores the variable
        // and gives write permission back, so QTemporaryDir can then delete the folder.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", previousDataHome);
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        ShellFixture f(program);
        f.main->setDocumentKind(QStringLiteral("DesignDoc"));
        f.trigger("mnuFileNew");
        QTest::keyClicks(f.main->activeDocument()->rtfText(), QStringLiteral("Level one"));
        // For example, with dataHome "/t/data" the fallback folder is the program-named folder
        // below "/t/data", followed by "/Design Documents/".
        const QString expectedFolder = (besideTheProgram ? program : dataHome + QStringLiteral("/Plotvane")) +
                                       QStringLiteral("/Design Documents/");
        const QString path = expectedFolder + QStringLiteral("first.dsgndoc");
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");

        QCOMPARE(f.dialogs.last().file.initialFolder, expectedFolder);
        QVERIFY(QFile::exists(path));
        // The data folder is created only when it is used. So the writable row also proves nothing
        // was made there, and the other rows prove nothing was made beside the program.
        QCOMPARE(QDir(dataHome).exists(), !besideTheProgram);
        QCOMPARE(QDir(program + QStringLiteral("/Design Documents")).exists(), besideTheProgram);
    }

    // A name typed without an extension is written exactly as given. "plan" stays "plan" and does
    // not become "plan.gpln".
    void aNameWithoutExtensionIsSavedWithout() {
        ShellFixture f;
        f.main->setDocumentKind(QStringLiteral("GPlan"));
        f.trigger("mnuFileNew");
        const QString path = f.programFolder() + QStringLiteral("/Game Plan Files/plan");
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral(".gpln")));
    }

    // Save As in the dialog the user sees, giving a name with a double quote: the file gets exactly that name.
    void aNameWithAQuoteIsSavedUnderThatName() {
        QtDialogs qtDialogs;
        ShellFixture f(&qtDialogs);
        f.main->setDocumentKind(QStringLiteral("GPlan"));
        f.trigger("mnuFileNew");
        QTest::keyClicks(f.main->activeDocument()->rtfText(), QStringLiteral("Level one"));
        const QString folder = f.programFolder() + QStringLiteral("/Game Plan Files");
        // The callback runs when the modal dialog appears. It finds the name box by Qt's object
        // name fileNameEdit, inserts the name and presses Return to accept.
        whenDialogShows([](QWidget* modal) {
            auto* box = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (box) {
                box->insert(QStringLiteral("a\"b.gpln")); // pasted into the name box
                QTest::keyClick(box, Qt::Key_Return);
            }
            // If the dialog is still visible, for example because no name box was found, rejecting
            // it lets the modal loop return so the test does not hang.
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        f.trigger("mnuFileSaveAs");
        const QString path = QDir(folder).filePath(QStringLiteral("a\"b.gpln"));
        QCOMPARE(f.main->activeDocument()->windowTitle(), path);
        // Only one file is in the folder, so the name was not escaped, split or altered on the
        // way.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("a\"b.gpln")});
        QTextDocument reread;
        QVERIFY(rtf::read(readFile(path), reread));
        QCOMPARE(reread.toPlainText(), QStringLiteral("Level one"));
    }

    // A null QByteArray means nothing is written, so the "missing" file does not exist.
    // QByteArray("") is empty but not null, so the "empty" row writes a file of zero bytes.
    void badFilesLeaveTheWindowAsItWas_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // written first unless null
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.rtf" << QByteArray() << "could not be opened";
        QTest::newRow("not rtf") << "notes.txt" << QByteArray("just some words\n") << "could not be opened";
        QTest::newRow("empty") << "empty.rtf" << QByteArray("") << "could not be opened";
    }
    void badFilesLeaveTheWindowAsItWas() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        ShellFixture f;
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        typeFormattedText(f, document->rtfText());
        const QString path = f.dir.filePath(file);
        if (!content.isNull())
            QVERIFY(writeFile(path, content));

        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        // Exactly one message box appears, and its text must name both the path and the reason.
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        const QString message = f.dialogs.last().text;
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
        // The window keeps its caption, its text and its bold run, so a failed open changes
        // nothing.
        QCOMPARE(document->windowTitle(), QStringLiteral("Document 1"));
        QCOMPARE(document->rtfText()->toPlainText(), QStringLiteral("Plain bold slanted\nand right"));
        QCOMPARE(formatAt(document->rtfText()->document(), 6).fontWeight(), int(QFont::Bold));
    }

    void aFailedSaveKeepsTheCaptionAndTheOldFile() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        QTest::keyClicks(document->rtfText(), QStringLiteral("new text"));

        // A folder where the file should be cannot be replaced by a file.
        const QString folder = f.dir.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(folder));
        // The answered save path is an existing folder, so the write cannot create a file there.
        f.dialogs.answer(folder);
        f.trigger("mnuFileSave");
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        QVERIFY(f.dialogs.last().text.contains(folder));
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("could not be saved")));
        QCOMPARE(document->windowTitle(), QStringLiteral("Document 1"));
        // The folder is still a folder after the failed save, so it was not removed or replaced.
        QVERIFY(QFileInfo(folder).isDir());

        // A file in a folder that does not exist either: nothing is left behind.
        const QString nowhere = f.dir.filePath(QStringLiteral("no such folder/file.rtf"));
        f.dialogs.answer(nowhere);
        f.trigger("mnuFileSave");
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 2);
        // A second message box is counted, and no file was created at the path in the missing
        // folder.
        QVERIFY(!QFile::exists(nowhere));
        QCOMPARE(document->windowTitle(), QStringLiteral("Document 1"));
    }

    // A save that the disk cuts short leaves the file that was there, says what happened and keeps the caption.
    void aSaveCutShortKeepsTheOldFile_data() {
        QTest::addColumn<double>("share"); // of the new file's size that fits before writes fail
        QTest::newRow("a few bytes") << 0.0005;
        QTest::newRow("half") << 0.5;
        QTest::newRow("all but the last bytes") << 0.999;
    }
    // Ten thousand CRLF-joined lines make the RTF large, so each share of its saveRtf size is a
    // distinct point partway through the write.
    void aSaveCutShortKeepsTheOldFile() {
        QFETCH(double, share);
        ShellFixture f;
        QStringList lines;
        for (int i = 1; i <= 10000; ++i)
            lines << QStringLiteral("Paragraph %1 of the long document").arg(i);
        f.main->setDefaultDocumentText(lines.join(QStringLiteral("\r\n")));
        f.main->showDefaultDocument();
        frmDocument* document = f.main->activeDocument();
        const qint64 size = document->saveRtf().size();

        const QString folder = f.dir.filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/story.rtf");
        // This good content is what must survive. Its bytes are compared unchanged after the
        // failed save.
        const QByteArray good = "{\\rtf1 The good file.}";
        QVERIFY(writeFile(path, good));

        f.dialogs.answer(path);
        {
            // While limit is in scope, writes beyond the cap fail. For example, share 0.5 of a
            // 600000-byte RTF caps the file at 300000 bytes. The block ends the limit before the
            // assertions run.
            FileSizeLimit limit(rlim_t(double(size) * share));
            // Checking active() makes sure the test cannot pass merely because no limit was in
            // force.
            QVERIFY(limit.active());
            f.trigger("mnuFileSaveAs");
        }
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        const QString message = f.dialogs.last().text;
        QVERIFY2(message.contains(QStringLiteral("\"") + path + QStringLiteral("\" could not be saved")),
                 qPrintable(message));
        // The message must include the system's text for EFBIG, the error a write past the
        // file-size limit reports.
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(message));
        // The default document keeps its initial caption "frmDocument", because the save failed.
        QCOMPARE(document->windowTitle(), QStringLiteral("frmDocument"));
        QCOMPARE(readFile(path), good);
        // Hidden entries are listed as well, so any leftover temporary file, even one whose name
        // starts with a dot, would make this comparison fail.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"story.rtf"}));

        // Once there is room again the same save goes through.
        f.dialogs.answer(path);
        f.trigger("mnuFileSaveAs");
        // The message box count stays at one, so the second save reported no error.
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        QCOMPARE(document->windowTitle(), path);
        f.trigger("mnuFileNew");
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        // Reading the file back into a fresh window gives the same CRLF-joined text, so the large
        // save is complete.
        QCOMPARE(f.main->activeDocument()->rtfText()->text(), lines.join(QStringLiteral("\r\n")));
    }

    // Opening files one after another into the same window keeps only the last in memory.
    void openingAgainFreesTheDocumentItReplaces() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        // A QPointer turns null when its QTextDocument is destroyed, which is how the test sees
        // that a replaced document was freed.
        QList<QPointer<QTextDocument>> replaced;
        for (int i = 1; i <= 4; ++i) {
            const QString path = f.dir.filePath(QStringLiteral("file%1.rtf").arg(i));
            // Each file is a minimal RTF whose text is "File 1", "File 2" and so on up to "File
            // 4".
            QVERIFY(writeFile(path, "{\\rtf1 File " + QByteArray::number(i) + "}"));
            // The current document is recorded before Open replaces it.
            replaced << document->rtfText()->document();
            f.dialogs.answer(path);
            f.trigger("mnuFileOpen");
            QCOMPARE(f.main->activeDocument(), document);
            QCOMPARE(document->rtfText()->text(), QStringLiteral("File %1").arg(i));
        }
        for (const QPointer<QTextDocument>& earlier : replaced)
            QVERIFY(earlier.isNull());
        QVERIFY(document->rtfText()->document());

        // A file that cannot be read replaces nothing, so nothing is freed.
        QPointer<QTextDocument> current = document->rtfText()->document();
        f.dialogs.answer(f.dir.filePath(QStringLiteral("missing.rtf")));
        f.trigger("mnuFileOpen");
        // A failed open keeps the very same QTextDocument object, not merely equal text.
        QCOMPARE(document->rtfText()->document(), current.data());
        QCOMPARE(document->rtfText()->text(), QStringLiteral("File 4"));
    }

    // What is not a regular file, or is too big to be a document, is refused before anything is read from it.
    void refusesWhatIsNoDocumentFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // "/dev/zero" is used as the path directly. The other rows create their entry in the
        // fixture's folder under an .rtf name.
        QTest::newRow("named pipe") << "pipe"
                                    << "it is not a regular file";
        QTest::newRow("endless device") << "/dev/zero"
                                        << "it is not a regular file";
        QTest::newRow("folder") << "folder"
                                << "it is not a regular file";
        QTest::newRow("just over 256 MB") << "big"
                                          << "it is larger than 256 MB";
    }
    void refusesWhatIsNoDocumentFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ShellFixture f;
        QString path = kind;
        if (kind == QLatin1String("pipe")) {
            path = f.dir.filePath(QStringLiteral("pipe.rtf"));
            // Opening a named pipe for reading blocks until a writer appears. The test finishes
            // only because the pipe is refused before anything is read from it.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            path = f.dir.filePath(QStringLiteral("folder.rtf"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("big")) {
            path = f.dir.filePath(QStringLiteral("big.rtf"));
            QVERIFY(writeFile(path, "{\\rtf1 big}"));
            // 256 × 1024 × 1024 + 1 = 268435457 bytes, one byte over the limit the message names.
            QVERIFY(QFile::resize(path, qint64(256) * 1024 * 1024 + 1)); // sparse: takes no room on disk
        }
        QVERIFY(QFileInfo::exists(path));
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        QTest::keyClicks(document->rtfText(), QStringLiteral("kept"));

        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        QCOMPARE(f.dialogs.calls(Kind::MessageBox).size(), 1);
        // The whole message is compared, so its wording, quotes and final full stop are fixed.
        QCOMPARE(f.dialogs.last().text, QStringLiteral("The file \"%1\" could not be opened: %2.").arg(path, reason));
        QCOMPARE(document->windowTitle(), QStringLiteral("Document 1"));
        QCOMPARE(document->rtfText()->text(), QStringLiteral("kept"));
    }

    // Characters that have no key of their own, pasted or typed through an input method, survive a save.
    void unusualCharactersSurviveSaveAndReopen() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        RichTextBox* box = document->rtfText();
        // The pasted text holds form feed, vertical tab, escape, NUL, \x01, \x1f, DEL and U+0085.
        // None of these can be typed with an ordinary key.
        const QString pasted = QStringLiteral("page\fbreak, vertical\vtab, escape\x1b, null") + QChar(0) +
                               QStringLiteral(" and the rest\x01\x1f\x7f\u0085.");
        QTest::keyClicks(box, QStringLiteral("typed "));
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // This key event has no key code, only U+FFFC as its text, the way an input method
        // delivers a character.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(QChar::ObjectReplacementCharacter),
                            Qt::NoModifier);
        const QString expected = QStringLiteral("typed ") + pasted + QChar::ObjectReplacementCharacter;
        // toRawText is used because it returns the document's characters without the conversions
        // toPlainText may apply.
        QCOMPARE(box->document()->toRawText(), expected);

        const QString path = f.dir.filePath(QStringLiteral("odd.rtf"));
        f.dialogs.answer(path);
        f.trigger("mnuFileSaveAs");
        f.trigger("mnuFileNew");
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        QVERIFY(f.dialogs.calls(Kind::MessageBox).isEmpty());
        QVERIFY(f.main->activeDocument() != document);
        QCOMPARE(f.main->activeDocument()->rtfText()->document()->toRawText(), expected);
    }

    // Saving over the file a document was read from, when that file held what the window cannot show, asks first.
    void savingOverAFileWithHiddenContentAsks_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("saveAs"); // "same", "same by another name", "other"
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("lost"); // in the question, empty when none is asked
        QTest::addColumn<bool>("saved");
        // The rich content has a footnote group and a picture group, which the question names as
        // "footnotes and pictures".
        const QByteArray rich = "{\\rtf1 Text{\\footnote note}{\\pict\\pngblip 00}}";
        QTest::newRow("No cancels the save") << rich << "same"
                                             << "no"
                                             << "footnotes and pictures" << false;
        QTest::newRow("Yes saves") << rich << "same"
                                   << "yes"
                                   << "footnotes and pictures" << true;
        // A path through "notes/../notes" is the same file, so the question is still asked even
        // though the name differs.
        QTest::newRow("the same file by another name") << rich << "same by another name"
                                                       << "no"
                                                       << "footnotes and pictures" << false;
        QTest::newRow("three kinds") << QByteArray("{\\rtf1 Text{\\header h}{\\object x}"
                                                   "{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt !}}}")
                                     << "same"
                                     << "yes"
                                     << "headers and footers, objects and link targets" << true;
        // Saving to a different file asks nothing, so no answer is queued for this row.
        QTest::newRow("another file") << rich << "other"
                                      << ""
                                      << "" << true;
        // An info group with a title does not count as lost content, so no question is asked.
        QTest::newRow("nothing left out") << QByteArray("{\\rtf1 Text{\\info{\\title T}}}") << "same"
                                          << ""
                                          << "" << true;
    }
    void savingOverAFileWithHiddenContentAsks() {
        QFETCH(QByteArray, content);
        QFETCH(QString, saveAs);
        QFETCH(QString, answer);
        QFETCH(QString, lost);
        QFETCH(bool, saved);
        ShellFixture f;
        // The notes folder must exist so that the ".." path resolves to the file that was read.
        QVERIFY(QDir().mkpath(f.dir.filePath(QStringLiteral("notes"))));
        const QString path = f.dir.filePath(QStringLiteral("notes/from elsewhere.rtf"));
        QVERIFY(writeFile(path, content));
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        frmDocument* document = f.main->activeDocument();
        QTest::keyClicks(document->rtfText(), QStringLiteral("More "));
        const QString title = document->windowTitle();

        QString target = path;
        if (saveAs == QLatin1String("same by another name"))
            target = f.dir.filePath(QStringLiteral("notes/../notes/from elsewhere.rtf"));
        else if (saveAs == QLatin1String("other"))
            target = f.dir.filePath(QStringLiteral("notes/copy.rtf"));
        f.dialogs.answer(target);
        // A Yes or No answer is queued only when a question is expected, after the file name it
        // follows.
        if (!answer.isEmpty())
            f.dialogs.answer(answer);
        f.trigger("mnuFileSave");

        const QList<ScriptedDialogs::Call> questions = f.dialogs.calls(Kind::Question);
        if (lost.isEmpty()) {
            QVERIFY(questions.isEmpty());
        } else {
            QCOMPARE(questions.size(), 1);
            // The question quotes the target as it was answered, including any "/../" in it.
            QCOMPARE(questions.first().text, QStringLiteral("This document came with %1 that Plotvane cannot keep. "
                                                            "Saving over \"%2\" will remove them. Save anyway?")
                                                 .arg(lost, target));
            QCOMPARE(questions.first().title, QString());
        }
        // No queued answer is left unused, so every scripted reply was asked for.
        QCOMPARE(f.dialogs.pendingAnswers(), 0);
        QVERIFY(f.dialogs.calls(Kind::MessageBox).isEmpty());
        // The caption changes to the target only when the save went through.
        QCOMPARE(document->windowTitle(), saved ? target : title);
        QTextDocument onDisk;
        QVERIFY(rtf::read(readFile(target), onDisk).ok);
        // "More " was typed at the start, before "Text", so a saved file begins with "More Text".
        QCOMPARE(onDisk.toPlainText().startsWith(QLatin1String("More Text")), saved);
    }

    // Once the user said Yes the file holds nothing more to lose; text put in the window afresh was not read from it.
    void theQuestionComesOnceAndOnlyForWhatWasRead() {
        ShellFixture f;
        const QString path = f.dir.filePath(QStringLiteral("rich.rtf"));
        QVERIFY(writeFile(path, "{\\rtf1 Text{\\footnote note}}"));
        // The default document is active, so Open reads into it, and its text becomes the file's
        // text, "Text".
        f.main->showDefaultDocument();
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Text"));

        f.dialogs.answer(path);
        f.dialogs.answer(QStringLiteral("yes"));
        f.trigger("mnuFileSave");
        // The first Save asks once and is answered Yes. The second Save of the same file adds a
        // SaveFile call but no further question.
        QCOMPARE(f.dialogs.calls(Kind::Question).size(), 1);
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        QCOMPARE(f.dialogs.calls(Kind::Question).size(), 1);
        QCOMPARE(f.dialogs.calls(Kind::SaveFile).size(), 2);

        // The file is rewritten with a footnote and opened again. The generated text set
        // afterwards then replaces the window's text, so nothing in the window was read from the
        // file and Save asks nothing.
        QVERIFY(writeFile(path, "{\\rtf1 Text{\\footnote note}}"));
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        f.main->setDefaultDocumentText(QStringLiteral("A generated document"));
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        QCOMPARE(f.dialogs.calls(Kind::Question).size(), 1);
        QCOMPARE(f.main->defaultDocument()->windowTitle(), path);
    }

    // Close, with a numbered window active, empties only the default document's text. The test
    // checks that the default document's caption, the numbered window's text, the active window,
    // the kind and both windows all stay as they were.
    void closeEmptiesOnlyTheDefaultDocument() {
        ShellFixture f;
        f.main->setDocumentKind(QStringLiteral("GPlan"));
        f.main->setDefaultDocumentText(QStringLiteral("generated\r\nplan"));
        f.main->showDefaultDocument();
        frmDocument* byDefault = f.main->defaultDocument();
        // A path-like caption set by hand shows that Close does not reset the caption.
        byDefault->setWindowTitle(QStringLiteral("/somewhere/plan.gpln"));
        f.trigger("mnuFileNew");
        frmDocument* numbered = f.main->activeDocument();
        QTest::keyClicks(numbered->rtfText(), QStringLiteral("keep me"));

        f.trigger("mnuFileClose");
        QCOMPARE(f.main->defaultDocumentText(), QString());
        QCOMPARE(byDefault->windowTitle(), QStringLiteral("/somewhere/plan.gpln"));
        QCOMPARE(numbered->rtfText()->text(), QStringLiteral("keep me"));
        QCOMPARE(f.main->activeDocument(), numbered);
        QCOMPARE(f.main->documentKind(), QStringLiteral("GPlan"));
        QCOMPARE(f.documentWindows().size(), 2);
    }

    // Close with no windows creates the default document but leaves it hidden. It is found by the
    // object name "frmDocument".
    void closeCreatesTheDefaultDocumentIfNeeded() {
        ShellFixture f;
        f.trigger("mnuFileClose");
        frmDocument* created = f.main->workspace().find<frmDocument>(QStringLiteral("frmDocument"));
        QVERIFY(created);
        QVERIFY(!f.main->workspace().isShown(created));
    }

    void handOffReplacesTextButNotTheCaption() {
        ShellFixture f;
        f.main->showDefaultDocument();
        frmDocument* document = f.main->activeDocument();
        // The default document is captioned "frmDocument" until a save gives it a path.
        QCOMPARE(document->windowTitle(), QStringLiteral("frmDocument"));
        typeFormattedText(f, document->rtfText());
        const QString path = f.dir.filePath(QStringLiteral("saved.rtf"));
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        QCOMPARE(document->windowTitle(), path);

        f.main->hideDefaultDocument();
        QVERIFY(!f.main->workspace().isShown(document));
        f.main->setDefaultDocumentText(QStringLiteral("Line one\r\nLine two\r\n"));
        f.main->showDefaultDocument();
        f.main->setDocumentKind(QStringLiteral("DistPrepRep"));

        QCOMPARE(f.main->activeDocument(), document);
        QCOMPARE(document->windowTitle(), path);
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Line one\r\nLine two\r\n"));
        // "Line one\r\nLine two\r\n" makes three blocks: the two lines and the empty block after
        // the final line break.
        QCOMPARE(document->rtfText()->document()->blockCount(), 3);
        // The new text is plain: nothing of the old bold, underline or centring survives.
        for (int position : {0, 6, 11}) {
            QCOMPARE(formatAt(document->rtfText()->document(), position).fontWeight(), int(QFont::Normal));
            QVERIFY(!formatAt(document->rtfText()->document(), position).fontUnderline());
        }
        // The first block falls back to left alignment, so the centring from before the hand-off
        // is gone.
        QCOMPARE(document->rtfText()->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        QCOMPARE(f.main->documentKind(), QStringLiteral("DistPrepRep"));
    }

    // The "no" answer declines saving the generated text when the frame is closed. Afterwards
    // defaultDocument() yields a window with the default caption and empty text.
    void theDefaultDocumentComesBackEmptyAfterTheUserClosedIt() {
        ShellFixture f;
        f.main->setDefaultDocumentText(QStringLiteral("first"));
        f.main->showDefaultDocument();
        QPointer<frmDocument> first = f.main->defaultDocument();
        f.dialogs.answer(QStringLiteral("no")); // the generated text goes unsaved
        Workspace::frameOf(first)->close();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(f.main->defaultDocumentText(), QString());
        QCOMPARE(f.main->defaultDocument()->windowTitle(), QStringLiteral("frmDocument"));
    }

    // New after a hand-off keeps the handed-off kind, so Save As offers that kind's folder and
    // filter.
    void newKeepsTheKindOfTheLastHandOff() {
        ShellFixture f;
        f.main->setDefaultDocumentText(QStringLiteral("notes"));
        f.main->showDefaultDocument();
        f.main->setDocumentKind(QStringLiteral("tuttod"));
        f.trigger("mnuFileNew");
        QCOMPARE(f.main->documentKind(), QStringLiteral("tuttod"));
        f.trigger("mnuFileSaveAs");
        QCOMPARE(f.dialogs.last().file.initialFolder,
                 f.programFolder() + QStringLiteral("/Tools of Drama Tutorial Files/"));
        QCOMPARE(f.dialogs.last().file.filter.description, QStringLiteral("Tools of Drama Tutorial Files (*.tuttodt)"));
        QCOMPARE(f.dialogs.last().file.filter.pattern, QStringLiteral("*.tutodt"));
    }

    void theTextBoxKeepsItsMarginsAndWrapWidth() {
        ShellFixture f;
        frmDocument* document = f.main->CreateDocumentWindow();
        auto* frame = Workspace::frameOf(document);
        frame->showNormal();
        frame->resize(500, 400);
        // The frame's resize reaches the document only through events, so the test polls until its
        // width grows.
        QTRY_VERIFY(document->width() > 300);
        const QRect box = document->rtfText()->geometry();
        // The box sits 7 px from the top left and 6 px from the right and bottom. For example, a
        // document 400 px wide gives a box 387 px wide that wraps at 360 px.
        QCOMPARE(box.topLeft(), QPoint(7, 7));
        QCOMPARE(box.size(), QSize(document->width() - 13, document->height() - 13));
        QCOMPARE(document->rtfText()->lineWrapMode(), QTextEdit::FixedPixelWidth);
        QCOMPARE(document->rtfText()->lineWrapColumnOrWidth(), box.width() - 27);

        document->resize(10, 10); // too small for the margins: the box stays where it was
        QCOMPARE(document->rtfText()->geometry(), box);
    }
};

// QTEST_MAIN creates the application object and runs every slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DocumentsTest)
#include "tst_documents.moc"
