// Recovery copies: what the user typed and did not save is copied into the recovery folder a while after typing
// pauses, the copy goes when there is nothing left to lose, and what a run that did not end left behind is offered
// back at the next start.

#include "Files.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "rtf/Rtf.h"
#include "shell/RecoveryJournal.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QClipboard>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Long enough for a copy written after the pause in typing, on a slow machine.
constexpr int copyTimeout = 10000;

QJsonObject sidecarOf(const QString& copy) {
    return QJsonDocument::fromJson(readFile(copy.chopped(4) + QStringLiteral(".json"))).object();
}

// The document copies this run has on disk.
QStringList documentCopies(const ShellFixture& f) {
    return filesBelow(f.main->journal()->runFolder(), QStringLiteral("*.rtf"));
}

void pasteRtf(RichTextBox* box, const QByteArray& rtf) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtf);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// A run that did not end: the folder of a journal that was alive, with its lock, as the program leaves it when it is
// killed. (The lock names this process; a lock of a process that no longer runs is taken over the same way.)
QString leaveAsCrashed(const QString& runFolder, const QString& recoveryFolder, const char* name = "run-crashed") {
    const QString target = recoveryFolder + QLatin1Char('/') + QLatin1String(name);
    QDir().mkpath(target);
    for (const QString& file : QDir(runFolder).entryList(QDir::Files))
        QFile::copy(runFolder + QLatin1Char('/') + file, target + QLatin1Char('/') + file);
    return target;
}

// A run that did not end after `text` was typed into a new document window and copied, left in `after`'s recovery
// folder. Empty if the copy was never written.
QString crashedWithADocument(const ShellFixture& after, const QString& text) {
    ShellFixture before;
    before.trigger("mnuFileNew");
    type(before.main->activeDocument()->rtfText(), text);
    QElapsedTimer waited;
    waited.start();
    while (documentCopies(before).isEmpty() && waited.elapsed() < copyTimeout)
        QTest::qWait(50);
    if (documentCopies(before).isEmpty())
        return {};
    return leaveAsCrashed(before.main->journal()->runFolder(), after.recoveryFolder());
}

using Edit = std::function<void(ShellFixture&, RichTextBox*)>;

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    // The copy on disk is the document as File > Save would write it, whatever the user did to it: only the
    // paragraphs a change touches are copied again, so the copy must follow every kind of change.
    void theCopyIsTheDocumentAsSaved_data() {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("typing") << Edit(
            [](ShellFixture&, RichTextBox* box) { type(box, QStringLiteral("Hello world\nSecond line\n\nFourth")); });
        QTest::newRow("paragraphs joined and split") << Edit([](ShellFixture&, RichTextBox* box) {
            type(box, QStringLiteral("One\nTwo\nThree"));
            QTest::keyClick(box, Qt::Key_Up);
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClick(box, Qt::Key_Backspace); // joins Two to One
            QTest::keyClick(box, Qt::Key_Right);
            QTest::keyClick(box, Qt::Key_Return); // splits it again one letter later
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClick(box, Qt::Key_Delete); // joins Three
        });
        QTest::newRow("bold and alignment from the toolbar")
            << Edit([](ShellFixture& f, RichTextBox* box) { typeFormattedText(f, box); });
        QTest::newRow("formatted text pasted in the middle") << Edit([](ShellFixture&, RichTextBox* box) {
            type(box, QStringLiteral("Before after"));
            QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
            pasteRtf(box,
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\par\\pard\\qc {\\b two}\\par\\pard\\qr three }");
        });
        QTest::newRow("undone and redone") << Edit([](ShellFixture& f, RichTextBox* box) {
            typeFormattedText(f, box);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        });
        QTest::newRow("everything replaced") << Edit([](ShellFixture&, RichTextBox* box) {
            type(box, QStringLiteral("First\nSecond\nThird"));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            type(box, QStringLiteral("x"));
        });
        QTest::newRow("a file opened, then edited") << Edit([](ShellFixture& f, RichTextBox* box) {
            f.dialogs.answer(QStringLiteral(PLOTVANE_TEST_DATA "/rtf/lists-and-tables.rtf"));
            f.trigger("mnuFileOpen");
            QCOMPARE(f.main->activeDocument()->rtfText(), box);
            box->moveCursor(QTextCursor::End);
            type(box, QStringLiteral("\nadded"));
            box->moveCursor(QTextCursor::Start);
            QTest::keyClick(box, Qt::Key_Delete);
        });
        // A long file is copied for the journal a slice at a time after it opens; these edits come before that is
        // done: in what is copied, in what is not, and across both.
        QTest::newRow("a long file edited before it is all copied") << Edit([](ShellFixture& f, RichTextBox* box) {
            QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
            for (int i = 0; i < 3000; ++i)
                rtf += "Paragraph " + QByteArray::number(i) + " with a {\\b bold} word\\par\n";
            const QString path = f.dir.filePath(QStringLiteral("long.rtf"));
            QVERIFY(writeFile(path, rtf + "}"));
            f.dialogs.answer(path);
            f.trigger("mnuFileOpen");
            QTest::qWait(10); // the first slices are copied
            box->moveCursor(QTextCursor::Start);
            type(box, QStringLiteral("First\nand "));
            QTextCursor across(box->document()->findBlockByNumber(2));
            across.setPosition(box->document()->findBlockByNumber(2500).position() + 3, QTextCursor::KeepAnchor);
            box->setTextCursor(across);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClick(box, Qt::Key_Backspace); // joins the last paragraph copied to the next
            type(box, QStringLiteral("joined\nsplit"));
            box->moveCursor(QTextCursor::End);
            type(box, QStringLiteral("\nLast"));
            QTest::qWait(10);
            QTest::keyClick(box, Qt::Key_Up);
            type(box, QStringLiteral(" near the end"));
        });
    }

    void theCopyIsTheDocumentAsSaved() {
        QFETCH(Edit, edit);
        ShellFixture f;
        f.trigger("mnuFileNew");
        frmDocument* document = f.main->activeDocument();
        edit(f, document->rtfText());
        if (QTest::currentTestFailed())
            return;

        QTRY_COMPARE_WITH_TIMEOUT(documentCopies(f).size(), 1, copyTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(documentCopies(f).first()), document->saveRtf(), copyTimeout);
        const QJsonObject sidecar = sidecarOf(documentCopies(f).first());
        QCOMPARE(sidecar.value("caption").toString(), document->windowTitle());
    }

    // Nothing is written while the user types on, until typing pauses or has gone on for a while.
    void theCopyWaitsForAPause() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        type(box, QStringLiteral("a"));
        QTest::qWait(ShellFixture::recoveryTiming.pauseMs / 2);
        QVERIFY(documentCopies(f).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(documentCopies(f).size(), 1, copyTimeout);
    }

    // Typing that never pauses long enough still gets its copy, once it has gone on for a while.
    void typingOnGetsACopyAfterTheLongestWait() {
        ShellFixture f;
        RichTextBox* box = f.newDocument();
        QElapsedTimer typing;
        typing.start();
        while (documentCopies(f).isEmpty() && typing.elapsed() < copyTimeout) {
            type(box, QStringLiteral("a"));
            QTest::qWait(ShellFixture::recoveryTiming.pauseMs / 2);
        }
        QCOMPARE(documentCopies(f).size(), 1);
    }

    // A copy goes once its window has nothing left to lose.
    void theCopyGoesWithNothingLeftToLose_data() {
        QTest::addColumn<Edit>("act");
        QTest::newRow("saved") << Edit([](ShellFixture& f, RichTextBox*) {
            f.dialogs.answer(f.dir.filePath(QStringLiteral("saved.rtf")));
            f.trigger("mnuFileSave");
            QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("saved.rtf"))));
        });
        QTest::newRow("closed unsaved") << Edit([](ShellFixture& f, RichTextBox*) {
            f.dialogs.answer(QStringLiteral("no"));
            Workspace::frameOf(f.main->activeDocument())->close();
        });
        QTest::newRow("emptied by File > Close")
            << Edit([](ShellFixture& f, RichTextBox*) { f.trigger("mnuFileClose"); });
        QTest::newRow("emptied by a menu button") << Edit([](ShellFixture& f, RichTextBox*) {
            f.trigger("mnuSM");
            click(find<QWidget>(f.main.get(), "Form1"), "Command9");
        });
        QTest::newRow("typed away") << Edit([](ShellFixture&, RichTextBox* box) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
        });
        QTest::newRow("undone to where it was") << Edit([](ShellFixture&, RichTextBox* box) {
            while (box->document()->isUndoAvailable())
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        });
    }

    void theCopyGoesWithNothingLeftToLose() {
        QFETCH(Edit, act);
        ShellFixture f;
        // The default document window, where generators and File > Close act.
        f.main->showDefaultDocument();
        RichTextBox* box = f.main->defaultDocument()->rtfText();
        type(box, QStringLiteral("Unsaved words"));
        QTRY_COMPARE_WITH_TIMEOUT(documentCopies(f).size(), 1, copyTimeout);
        act(f, box);
        QTRY_VERIFY_WITH_TIMEOUT(filesBelow(f.main->journal()->runFolder(), QStringLiteral("*.*")).isEmpty(),
                                 copyTimeout);
    }

    // The program ending normally leaves nothing in the recovery folder.
    void aNormalEndLeavesNoCopy() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        type(f.main->activeDocument()->rtfText(), QStringLiteral("Unsaved"));
        QTRY_COMPARE_WITH_TIMEOUT(documentCopies(f).size(), 1, copyTimeout);
        QSignalSpy ended(f.main.get(), &frmMain::programEnded);
        f.dialogs.answer(QStringLiteral("no")); // the text goes unsaved
        f.trigger("mnuFileExit");
        QCOMPARE(ended.count(), 1);
        f.main.reset();
        QVERIFY(filesBelow(f.recoveryFolder(), QStringLiteral("*")).isEmpty());
        QVERIFY(QDir(f.recoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }

    // Boxes of wizard pages and tutorials are kept while they hold what the user typed; a generator emptying them
    // takes the copy away (and the document it made is kept instead).
    void typedBoxesAreKeptUntilTheProgramEmptiesThem() {
        ShellFixture f;
        click(find<QWidget>(f.main.get(), "Form1"), "Command2");
        QWidget* tutorial = find<QWidget>(f.main.get(), "tutsprite");
        RichTextBox* notes = tutorial->findChild<RichTextBox*>();
        type(notes, QStringLiteral("Keep sprites small"));
        QTRY_COMPARE_WITH_TIMEOUT(filesBelow(f.main->journal()->runFolder(), QStringLiteral("*.json")).size(), 1,
                                  copyTimeout);
        const QJsonObject sidecar =
            QJsonDocument::fromJson(readFile(filesBelow(f.main->journal()->runFolder(), "*.json").first())).object();
        QCOMPARE(sidecar.value("window").toString(), QStringLiteral("tutsprite"));
        QCOMPARE(sidecar.value("boxes").toObject().toVariantMap(),
                 (QVariantMap{{notes->objectName(), QStringLiteral("Keep sprites small")}}));

        click(tutorial, "Command1"); // "Save Your Notes"
        QTRY_VERIFY_WITH_TIMEOUT(filesBelow(f.main->journal()->runFolder(), QStringLiteral("*.json")).size() == 1 &&
                                     documentCopies(f).size() == 1,
                                 copyTimeout);
        QCOMPARE(sidecarOf(documentCopies(f).first()).value("kind").toString(), QStringLiteral("tutsprite"));
    }

    // After a run that did not end, Yes brings every copy back: documents into new numbered windows with their
    // text and attributes, marked as changed, offering their file on Save; box texts into their pages.
    void yesRestoresEveryCopy() {
        const QString source = QStringLiteral(PLOTVANE_TEST_DATA "/rtf/wordpad.rtf");
        QString crashed;
        QList<QByteArray> expected;
        ShellFixture after;
        {
            ShellFixture before;
            click(find<QWidget>(before.main.get(), "Form1"), "Command1");
            type(find<QLineEdit>(before.main.get(), "Text2"), QStringLiteral("A history"));
            before.trigger("mnuFileNew");
            typeFormattedText(before, before.main->activeDocument()->rtfText());
            // Two windows with the same caption: the same file opened twice, each changed in its own way.
            for (const QString& typed : {QStringLiteral("first "), QStringLiteral("second ")}) {
                before.trigger("mnuFileNew");
                before.dialogs.answer(source);
                before.trigger("mnuFileOpen");
                type(before.main->activeDocument()->rtfText(), typed);
            }
            before.main->setDocumentKind(QStringLiteral("DesignDoc"));
            const QList<frmDocument*> windows = before.documentWindows();
            QCOMPARE(windows.size(), 3);
            QCOMPARE(windows[1]->windowTitle(), windows[2]->windowTitle());
            for (frmDocument* window : windows)
                expected << window->saveRtf();
            QTRY_COMPARE_WITH_TIMEOUT(filesBelow(before.main->journal()->runFolder(), "*.json").size(), 4, copyTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(documentCopies(before).size(), 3, copyTimeout);
            for (int i = 0; i < 3; ++i)
                QTRY_COMPARE_WITH_TIMEOUT(readFile(documentCopies(before)[i]), expected[i], copyTimeout);
            crashed = leaveAsCrashed(before.main->journal()->runFolder(), after.recoveryFolder());
        }

        after.dialogs.answer(QStringLiteral("yes"));
        after.main->offerRecovery();
        QCOMPARE(after.dialogs.calls(Kind::Question).size(), 1);
        QCOMPARE(after.dialogs.last().defaultText, QStringLiteral("yes"));
        QCOMPARE(after.dialogs.last().text, QStringLiteral("Plotvane did not close normally the last time it ran. 4 "
                                                           "unsaved documents were found. Do you want to restore "
                                                           "them?"));
        const QList<frmDocument*> restored = after.documentWindows();
        QCOMPARE(restored.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(restored[i]->windowTitle(), QStringLiteral("Document %1").arg(i + 1));
            QCOMPARE(restored[i]->saveRtf(), expected[i]);
            QVERIFY(restored[i]->rtfText()->document()->isModified());
        }
        const QTextDocument* first = restored[0]->rtfText()->document();
        QCOMPARE(first->toPlainText(), QStringLiteral("Plain bold slanted\nand right"));
        QCOMPARE(first->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(first->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QTextCursor inBold(const_cast<QTextDocument*>(first));
        inBold.setPosition(8);
        QCOMPARE(inBold.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(after.main->documentKind(), QStringLiteral("DesignDoc"));
        QCOMPARE(find<QLineEdit>(after.main.get(), "Text2")->text(), QStringLiteral("A history"));
        QVERIFY(!after.main->workspace().isShown(find<QWidget>(after.main.get(), "CADD")));

        // File > Save in a window whose content came from a file offers that file.
        after.main->workspace().showMaximized(restored[1]);
        after.trigger("mnuFileSave");
        QCOMPARE(after.dialogs.last().kind, Kind::SaveFile);
        QCOMPARE(after.dialogs.last().file.proposedPath, source);

        // The restored windows are kept afresh; what the crashed run left goes.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(crashed), copyTimeout);
        QCOMPARE(filesBelow(after.main->journal()->runFolder(), "*.json").size(), 4);
        QVERIFY(after.dialogs.calls(Kind::MessageBox).isEmpty());
    }

    void noRemovesTheCopies() {
        ShellFixture after;
        const QString crashed = crashedWithADocument(after, QStringLiteral("Gone"));
        QVERIFY(!crashed.isEmpty());
        after.dialogs.answer(QStringLiteral("no"));
        after.main->offerRecovery();
        QCOMPARE(after.dialogs.last().text, QStringLiteral("Plotvane did not close normally the last time it ran. 1 "
                                                           "unsaved document was found. Do you want to restore it?"));
        QVERIFY(after.documentWindows().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(crashed), copyTimeout);

        // Asked once: the next start finds nothing.
        after.main->offerRecovery();
        QCOMPARE(after.dialogs.calls(Kind::Question).size(), 1);
    }

    // Copies that cannot be read are named to the user, who chooses to delete them or to have them moved aside into
    // a folder named in the question; either way the next start asks nothing. The others are restored.
    void unreadableCopiesAreDeletedOrMovedAside_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Yes deletes them") << "yes";
        QTest::newRow("No moves them aside") << "no";
    }
    void unreadableCopiesAreDeletedOrMovedAside() {
        QFETCH(QString, answer);
        ShellFixture after;
        const QString crashed = crashedWithADocument(after, QStringLiteral("Readable"));
        QVERIFY(!crashed.isEmpty());
        const auto write = [&](const QString& name, const QByteArray& data) {
            QVERIFY(writeFile(crashed + QLatin1Char('/') + name, data));
        };
        write("7.json", "not a recovery copy");
        write("8.json", R"({"window": "document", "caption": "Document 3"})"); // its content is missing
        write("9.json", R"({"window": "document", "caption": "Document 4"})");
        write("9.rtf", "Not RTF at all");
        write("10.json", R"({"window": "NoSuchWindow", "boxes": {"Text1": "x"}})");
        const QStringList unreadable = {"7.json", "8.json", "9.json", "9.rtf", "10.json"};
        const QString aside = after.recoveryFolder() + QStringLiteral("/unreadable");

        after.dialogs.answer(QStringLiteral("yes"));
        after.dialogs.answer(answer);
        after.main->offerRecovery();
        const QList<ScriptedDialogs::Call> questions = after.dialogs.calls(Kind::Question);
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions.first().text,
                 QStringLiteral("Plotvane did not close normally the last time it ran. 2 unsaved documents were "
                                "found. Do you want to restore them?"));
        QCOMPARE(after.documentWindows().size(), 1);
        QCOMPARE(after.documentWindows().first()->rtfText()->text(), QStringLiteral("Readable"));
        const QString question = questions.last().text;
        QVERIFY2(question.startsWith(QStringLiteral("These recovery copies could not be read:\r\n\r\n")),
                 qPrintable(question));
        for (const char* named : {"7.json", "8.rtf", "9.rtf", "10.json"})
            QVERIFY2(question.contains(crashed + QLatin1Char('/') + QLatin1String(named)), qPrintable(question));
        QVERIFY2(question.endsWith(QStringLiteral("Do you want to delete them? If you answer No, they are moved to "
                                                  "\"%1\" and not offered again.")
                                       .arg(aside)),
                 qPrintable(question));
        QCOMPARE(questions.last().defaultText, QStringLiteral("no"));
        QVERIFY(after.dialogs.calls(Kind::MessageBox).isEmpty());

        // The crashed run's folder goes with its last copy.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(crashed), copyTimeout);
        const QString setAside = aside + QStringLiteral("/run-crashed/");
        for (const QString& name : unreadable)
            QVERIFY2(QFileInfo::exists(setAside + name) == (answer == QLatin1String("no")), qPrintable(name));
        if (answer == QLatin1String("no"))
            QCOMPARE(readFile(setAside + QStringLiteral("9.rtf")), QByteArray("Not RTF at all"));

        // The next start finds nothing to offer or report.
        after.dialogs.clear();
        after.main->offerRecovery();
        QVERIFY(after.dialogs.calls().isEmpty());
    }

    // When copies cannot be kept, the user is told once in the run, when the first copy falls due, with the folder
    // and the reason; the program goes on.
    void theUserIsToldOnceWhenCopiesCannotBeKept_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("the folder cannot be made") << "file in the way";
        QTest::newRow("the disk is full") << "full disk";
    }
    void theUserIsToldOnceWhenCopiesCannotBeKept() {
        QFETCH(QString, obstacle);
        ShellFixture f;
        std::unique_ptr<FileSizeLimit> limit;
        QString told = QStringLiteral("Unsaved work cannot be protected against a crash: ");
        QString reason;
        if (obstacle == QLatin1String("file in the way")) {
            f.main.reset();
            QVERIFY(QDir(f.dir.filePath(QStringLiteral("state"))).removeRecursively());
            QVERIFY(writeFile(f.dir.filePath(QStringLiteral("state")), "a file where the state folder belongs"));
            f.start();
            QCOMPARE(f.main->journal()->runFolder(), QString());
            told += QStringLiteral("the folder \"") + f.recoveryFolder() + QStringLiteral("/run-");
            reason = QStringLiteral("\" cannot be made: Not a directory.");
        } else {
            told +=
                QStringLiteral("copies cannot be written to the folder \"%1\": ").arg(f.main->journal()->runFolder());
            limit = std::make_unique<FileSizeLimit>(0);
            QVERIFY(limit->active());
            reason = QStringLiteral("File too large.");
        }
        RichTextBox* box = f.newDocument();
        type(box, QStringLiteral("Unsaved words"));
        QVERIFY(f.dialogs.calls().isEmpty()); // not while the user types
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.calls(Kind::MessageBox).size(), 1, copyTimeout);
        const ScriptedDialogs::Call message = f.dialogs.calls(Kind::MessageBox).first();
        QVERIFY2(message.text.startsWith(told) && message.text.endsWith(reason), qPrintable(message.text));
        QCOMPARE(message.title, QString());

        // The program goes on; later copies, of this window or another, fail without another word.
        type(box, QStringLiteral(" and more"));
        click(find<QWidget>(f.main.get(), "Form1"), "Command2");
        type(find<QWidget>(f.main.get(), "tutsprite")->findChild<RichTextBox*>(), QStringLiteral("Notes"));
        QTest::qWait(2 * ShellFixture::recoveryTiming.pauseMs + 500); // both copies fall due
        limit.reset();
        QCOMPARE(f.dialogs.calls().size(), 1);
        QCOMPARE(box->toPlainText(), QStringLiteral("Unsaved words and more"));
    }

    // With nothing left behind, or only the copies of a main window still running, nothing is asked.
    void nothingToRestoreAsksNothing() {
        ShellFixture running;
        running.main->offerRecovery();
        running.trigger("mnuFileNew");
        type(running.main->activeDocument()->rtfText(), QStringLiteral("Still being written"));
        QTRY_COMPARE_WITH_TIMEOUT(documentCopies(running).size(), 1, copyTimeout);

        frmMain second(running.context());
        second.offerRecovery();
        QVERIFY(running.dialogs.calls(Kind::Question).isEmpty());
        QVERIFY(running.dialogs.calls(Kind::MessageBox).isEmpty());
        QCOMPARE(documentCopies(running).size(), 1);
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
