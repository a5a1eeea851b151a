// Closing: the main window ends the program only when every child window agrees to close, and nothing typed or
// generated goes without the user's word.

#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "rtf/Rtf.h"
#include "shell/RecoveryJournal.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTextDocument>
#include <QWindow>

#include <functional>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// A child window that refuses to close while `refusing` is set, as the database window does when what was typed
// into it cannot be written.
class Refusing : public QWidget {
public:
    bool refusing = true;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (refusing)
            event->ignore();
        else
            event->accept();
    }
};

// Closes the main window the way `how` names: "exit" is File > Exit, "close box" the window system's close button.
void closeMainWindow(ShellFixture& f, const QString& how) {
    if (how == QLatin1String("exit"))
        f.trigger("mnuFileExit");
    else
        f.main->windowHandle()->close();
}

// Lets the windows that were closed go, so that a test sees which are left.
void letClosedWindowsGo() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes a document window with its own close box.
void closeWindow(frmDocument* document) {
    Workspace::frameOf(document)->close();
    letClosedWindowsGo();
}

// The plain text of a saved document file, or a null text when there is no such file.
QString savedText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    return rtf::read(file.readAll(), document) ? document.toPlainText() : QStringLiteral("(not RTF)");
}

// A file opened into a new numbered window.
frmDocument* openFile(ShellFixture& f, const QString& name, const QByteArray& rtf) {
    const QString path = f.dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    f.trigger("mnuFileNew");
    f.dialogs.answer(path);
    f.trigger("mnuFileOpen");
    return f.main->activeDocument();
}

// The sprite tutorial's "Save Your Notes": the notes become the default document window's text, never saved.
void generateFromTheSpriteTutorial(ShellFixture& f, const QString& notes) {
    f.trigger("mnuSM");
    click(find<QWidget>(f.main.get(), "Form1"), "Command2");
    QWidget* tutorial = find<QWidget>(f.main.get(), "tutsprite");
    type(tutorial->findChild<RichTextBox*>(), notes);
    click(tutorial, "Command1");
}

using Step = std::function<void(ShellFixture&)>;

} // namespace

class ClosingTest : public QObject {
    Q_OBJECT

private slots:
    // A child window that refuses to close keeps the program open with every window and all that was typed into
    // them, whichever order the windows were opened in; once it agrees, the program ends.
    void aWindowThatRefusesKeepsTheProgramOpen_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("File > Exit") << "exit";
        QTest::newRow("close box") << "close box";
    }
    void aWindowThatRefusesKeepsTheProgramOpen() {
        QFETCH(QString, how);
        ShellFixture f;
        click(find<QWidget>(f.main.get(), "Form1"), "Command1");
        QPointer<QLineEdit> typedInto = find<QLineEdit>(f.main.get(), "Text2");
        type(typedInto, QStringLiteral("A history"));
        f.trigger("mnuFileNew");
        QPointer<frmDocument> document = f.main->activeDocument();
        type(document->rtfText(), QStringLiteral("Chapter one"));
        QPointer<Refusing> refusing = new Refusing;
        refusing->setObjectName(QStringLiteral("refusing"));
        f.main->workspace().add(refusing);
        f.main->workspace().show(refusing);
        f.trigger("mnuFileNew"); // opened after the window that refuses
        QPointer<frmDocument> later = f.main->activeDocument();
        type(later->rtfText(), QStringLiteral("Chapter two"));
        const int windows = int(f.main->clientArea()->subWindowList().size());
        QSignalSpy ended(f.main.get(), &frmMain::programEnded);

        closeMainWindow(f, how);
        letClosedWindowsGo();
        QCOMPARE(ended.count(), 0);
        QVERIFY(f.main->isVisible());
        QCOMPARE(f.main->clientArea()->subWindowList().size(), windows);
        QVERIFY(typedInto && document && later && refusing);
        QCOMPARE(typedInto->text(), QStringLiteral("A history"));
        QCOMPARE(document->rtfText()->text(), QStringLiteral("Chapter one"));
        QCOMPARE(later->rtfText()->text(), QStringLiteral("Chapter two"));
        // Nothing was asked about the documents: the program could not end anyway.
        QVERIFY(f.dialogs.calls().isEmpty());

        refusing->refusing = false;
        f.dialogs.answer(QStringLiteral("no")); // the documents go unsaved
        closeMainWindow(f, how);
        QCOMPARE(ended.count(), 1);
    }

    // A document window's close box, with text never saved, asks; Yes saves as File > Save does, and the window
    // stays when that save does not happen.
    void aDocumentsCloseBoxAsksFirst_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("saveAs"); // the name given in the Save dialog, below the kind's folder
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message"); // the start of the message shown, if any
        QTest::newRow("Yes saves, then closes") << "yes"
                                                << "plan.gpln" << true << "";
        QTest::newRow("Yes, the save cancelled") << "yes"
                                                 << "" << false << "";
        QTest::newRow("Yes, the save failed") << "yes"
                                              << "no such folder/plan.gpln" << false << "The file \"";
        QTest::newRow("No discards") << "no"
                                     << "" << true << "";
        QTest::newRow("Cancel keeps the window") << "cancel"
                                                 << "" << false << "";
    }
    void aDocumentsCloseBoxAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closed);
        QFETCH(QString, message);
        ShellFixture f;
        f.main->setDocumentKind(QStringLiteral("GPlan"));
        f.trigger("mnuFileNew");
        f.trigger("mnuFileNew");
        QPointer<frmDocument> document = f.main->activeDocument();
        type(document->rtfText(), QStringLiteral("Level one"));
        const QString folder = f.programFolder() + QStringLiteral("/Game Plan Files/");
        f.dialogs.answer(answer);
        if (answer == QLatin1String("yes"))
            f.dialogs.answer(saveAs.isEmpty() ? QString() : folder + saveAs);

        closeWindow(document);
        QCOMPARE(f.dialogs.pendingAnswers(), 0);
        const ScriptedDialogs::Call question = f.dialogs.calls().first();
        QCOMPARE(question.kind, Kind::YesNoCancel);
        QCOMPARE(question.text, QStringLiteral("Do you want to save the changes to \"Document 2\"?"));
        QCOMPARE(question.title, QString());
        QCOMPARE(question.defaultText, QStringLiteral("yes"));
        if (answer == QLatin1String("yes")) {
            const ScriptedDialogs::Call save = f.dialogs.calls().at(1);
            QCOMPARE(save.kind, Kind::SaveFile);
            QCOMPARE(save.title, QStringLiteral("Save"));
            QCOMPARE(save.file.initialFolder, folder);
            QCOMPARE(save.file.filter.pattern, QStringLiteral("*.gpln"));
        }
        const QList<ScriptedDialogs::Call> messages = f.dialogs.calls(Kind::MessageBox);
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(messages.first().text.startsWith(message), qPrintable(messages.first().text));

        QCOMPARE(document.isNull(), closed);
        QCOMPARE(savedText(folder + saveAs), closed && !saveAs.isEmpty() ? QStringLiteral("Level one") : QString());
        if (!closed) {
            QCOMPARE(document->rtfText()->text(), QStringLiteral("Level one"));
            QCOMPARE(document->windowTitle(), QStringLiteral("Document 2"));
            QVERIFY(frmMain::isUnsaved(*document));
        }
    }

    // What the default document window holds counts as unsaved when it was typed or generated and never saved, not
    // when the program emptied it.
    void whatCountsAsUnsaved_data() {
        QTest::addColumn<Step>("before");
        QTest::addColumn<bool>("asks");
        QTest::newRow("typed into") << Step([](ShellFixture& f) {
            f.main->showDefaultDocument();
            type(f.main->defaultDocument()->rtfText(), QStringLiteral("typed"));
        }) << true;
        QTest::newRow("generated") << Step([](ShellFixture& f) {
            generateFromTheSpriteTutorial(f, QStringLiteral("Keep sprites small"));
        }) << true;
        QTest::newRow("generated, then saved") << Step([](ShellFixture& f) {
            generateFromTheSpriteTutorial(f, QStringLiteral("Keep sprites small"));
            f.dialogs.answer(f.dir.filePath(QStringLiteral("notes.spritemt")));
            f.trigger("mnuFileSave");
        }) << false;
        QTest::newRow("generated, then emptied by File > Close") << Step([](ShellFixture& f) {
            generateFromTheSpriteTutorial(f, QStringLiteral("Keep sprites small"));
            f.trigger("mnuFileClose");
        }) << false;
        QTest::newRow("File > Close undone") << Step([](ShellFixture& f) {
            generateFromTheSpriteTutorial(f, QStringLiteral("Keep sprites small"));
            f.trigger("mnuFileClose");
            QTest::keyClick(f.main->defaultDocument()->rtfText(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Keep sprites small"));
        }) << true;
        QTest::newRow("generated, then emptied by a menu button") << Step([](ShellFixture& f) {
            generateFromTheSpriteTutorial(f, QStringLiteral("Keep sprites small"));
            f.trigger("mnuSM");
            click(find<QWidget>(f.main.get(), "Form1"), "Command9");
        }) << false;
        QTest::newRow("a file opened into it") << Step([](ShellFixture& f) {
            const QString path = f.dir.filePath(QStringLiteral("opened.rtf"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1 Opened}");
            file.close();
            f.main->showDefaultDocument();
            f.dialogs.answer(path);
            f.trigger("mnuFileOpen");
            QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Opened"));
        }) << false;
    }
    void whatCountsAsUnsaved() {
        QFETCH(Step, before);
        QFETCH(bool, asks);
        ShellFixture f;
        before(f);
        if (QTest::currentTestFailed())
            return;
        f.main->showDefaultDocument();
        QPointer<frmDocument> document = f.main->defaultDocument();
        const int calls = int(f.dialogs.calls().size());
        closeWindow(document); // Cancel, if asked
        QCOMPARE(f.dialogs.calls().size() - calls, asks ? 1 : 0);
        QCOMPARE(document.isNull(), !asks);
    }

    // File > Exit and the close box ask once for every window holding what was never saved, the default document
    // window hidden by a generator included; Yes saves them one after the other.
    void closingTheProgramAsksOnceForAllUnsavedWindows_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QStringList>("saved"); // the files written, in the order of the windows
        const QStringList all = {"one.rtf", "three.rtf", "notes.rtf"};
        QTest::newRow("Yes saves each") << "exit" << QStringList{"yes", "one.rtf", "three.rtf", "notes.rtf"} << true
                                        << all;
        QTest::newRow("Yes, close box") << "close box" << QStringList{"yes", "one.rtf", "three.rtf", "notes.rtf"}
                                        << true << all;
        QTest::newRow("Yes stops at a cancelled save")
            << "exit" << QStringList{"yes", "one.rtf", ""} << false << QStringList{"one.rtf"};
        QTest::newRow("Yes stops at a failed save")
            << "exit" << QStringList{"yes", "missing/one.rtf"} << false << QStringList{};
        QTest::newRow("No discards all") << "exit" << QStringList{"no"} << true << QStringList{};
        QTest::newRow("Cancel closes nothing") << "close box" << QStringList{"cancel"} << false << QStringList{};
    }
    void closingTheProgramAsksOnceForAllUnsavedWindows() {
        QFETCH(QString, how);
        QFETCH(QStringList, answers);
        QFETCH(bool, ended);
        QFETCH(QStringList, saved);
        ShellFixture f;
        f.trigger("mnuFileNew");
        type(f.main->activeDocument()->rtfText(), QStringLiteral("First"));
        frmDocument* opened = openFile(f, QStringLiteral("opened.rtf"), "{\\rtf1 Opened, not changed}");
        f.trigger("mnuFileNew");
        type(f.main->activeDocument()->rtfText(), QStringLiteral("Third"));
        generateFromTheSpriteTutorial(f, QStringLiteral("Notes"));
        f.trigger("mnuSM"); // hides the default document window
        QList<QPointer<frmDocument>> windows;
        for (frmDocument* document : f.documentWindows())
            windows.append(document);
        QCOMPARE(windows.size(), 4);
        QCOMPARE(windows[1], opened);
        QVERIFY(!f.main->workspace().isShown(windows[3]));
        f.dialogs.clear();
        for (const QString& answer : answers)
            f.dialogs.answer(answer.endsWith(QLatin1String(".rtf")) ? f.dir.filePath(answer) : answer);
        QSignalSpy programEnded(f.main.get(), &frmMain::programEnded);

        closeMainWindow(f, how);
        letClosedWindowsGo();
        QCOMPARE(f.dialogs.pendingAnswers(), 0);
        const ScriptedDialogs::Call question = f.dialogs.calls().first();
        QCOMPARE(question.kind, Kind::YesNoCancel);
        QCOMPARE(question.text, QStringLiteral("3 documents have unsaved changes: Document 1, Document 3, frmDocument. "
                                               "Do you want to save them?"));
        QCOMPARE(f.dialogs.calls(Kind::YesNoCancel).size(), 1);
        for (const ScriptedDialogs::Call& save : f.dialogs.calls(Kind::SaveFile))
            QCOMPARE(save.title, QStringLiteral("Save"));
        QCOMPARE(f.dialogs.calls(Kind::SaveFile).size(), answers.size() - 1);
        QCOMPARE(programEnded.count(), ended ? 1 : 0);

        const QStringList files = {"one.rtf", "three.rtf", "notes.rtf"};
        const QStringList texts = {"First", "Third", "Notes"};
        const QList<int> unsaved = {0, 2, 3}; // the windows asked about
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(savedText(f.dir.filePath(files[i])), saved.contains(files[i]) ? texts[i] : QString());
            const QPointer<frmDocument>& window = windows[unsaved[i]];
            QCOMPARE(window.isNull(), ended);
            if (!ended) {
                QCOMPARE(window->rtfText()->text(), texts[i]);
                QCOMPARE(frmMain::isUnsaved(*window), !saved.contains(files[i]));
            }
        }
        QCOMPARE(windows[1].isNull(), ended);
        QCOMPARE(f.main->isVisible(), !ended);
    }

    // With one such window, the question names it as its own close box does.
    void oneUnsavedWindowIsAskedAboutByName() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        f.trigger("mnuFileNew");
        type(f.main->activeDocument()->rtfText(), QStringLiteral("Only this"));
        QSignalSpy programEnded(f.main.get(), &frmMain::programEnded);
        f.dialogs.answer(QStringLiteral("no"));
        f.trigger("mnuFileExit");
        QCOMPARE(f.dialogs.calls().size(), 1);
        QCOMPARE(f.dialogs.last().kind, Kind::YesNoCancel);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Do you want to save the changes to \"Document 2\"?"));
        QCOMPARE(programEnded.count(), 1);
    }

    // Text typed into a wizard page or a tutorial and not yet made into a document is work: closing the program asks
    // about it in the one question, beside the unsaved documents, naming each page by its title. No discards it all,
    // Cancel keeps it all, Yes saves the documents and brings a page holding the text back to the front.
    void closingTheProgramAsksAboutTextTypedIntoPages_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("wizard");   // "A history" typed into the design wizard's first page
        QTest::addColumn<bool>("tutorial"); // "Keep them small" typed into the sprite tutorial's notes
        QTest::addColumn<bool>("document"); // "Level one" typed into a new document window
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("question"); // empty: nothing is asked
        QTest::addColumn<bool>("ended");
        const QString tutorialOnly =
            QStringLiteral("The text you typed into \"Tutorial On Making Sprites\" is not in a "
                           "document yet. Do you want to go back to it?");
        const QString all = QStringLiteral(
            "\"Document 1\" has unsaved changes, and the text you typed into \"Create A Design Document Stage 1\" and "
            "\"Tutorial On Making Sprites\" is not in a document yet. Do you want to save the changes and go back to "
            "the text?");
        QTest::newRow("a tutorial's notes, No discards them")
            << "exit" << false << true << false << QStringList{"no"} << tutorialOnly << true;
        QTest::newRow("a tutorial's notes, Cancel keeps them")
            << "close box" << false << true << false << QStringList{"cancel"} << tutorialOnly << false;
        QTest::newRow("a tutorial's notes, Yes goes back to them")
            << "exit" << false << true << false << QStringList{"yes"} << tutorialOnly << false;
        QTest::newRow("pages and a document, No discards all")
            << "close box" << true << true << true << QStringList{"no"} << all << true;
        QTest::newRow("pages and a document, Cancel keeps all")
            << "exit" << true << true << true << QStringList{"cancel"} << all << false;
        QTest::newRow("pages and a document, Yes saves it and goes back")
            << "exit" << true << true << true << QStringList{"yes", "level.rtf"} << all << false;
        QTest::newRow("a wizard page alone")
            << "exit" << true << false << false << QStringList{"no"}
            << "The text you typed into \"Create A Design Document Stage 1\" is not in a document yet. Do you want "
               "to go back to it?"
            << true;
    }
    void closingTheProgramAsksAboutTextTypedIntoPages() {
        QFETCH(QString, how);
        QFETCH(bool, wizard);
        QFETCH(bool, tutorial);
        QFETCH(bool, document);
        QFETCH(QStringList, answers);
        QFETCH(QString, question);
        QFETCH(bool, ended);
        ShellFixture f;
        QPointer<QLineEdit> history;
        QPointer<RichTextBox> notes;
        QPointer<frmDocument> level;
        if (wizard) {
            f.trigger("mnuSM");
            click(find<QWidget>(f.main.get(), "Form1"), "Command1");
            history = find<QLineEdit>(find<QWidget>(f.main.get(), "CADD"), "Text2");
            type(history, QStringLiteral("A history"));
        }
        if (tutorial) {
            f.trigger("mnuSM");
            click(find<QWidget>(f.main.get(), "Form1"), "Command2");
            notes = find<RichTextBox>(find<QWidget>(f.main.get(), "tutsprite"), "RichTextBox2");
            type(notes, QStringLiteral("Keep them small"));
        }
        if (document) {
            f.trigger("mnuFileNew");
            level = f.main->activeDocument();
            type(level->rtfText(), QStringLiteral("Level one"));
        }
        for (const QString& answer : answers)
            f.dialogs.answer(answer.endsWith(QLatin1String(".rtf")) ? f.dir.filePath(answer) : answer);
        QSignalSpy programEnded(f.main.get(), &frmMain::programEnded);

        closeMainWindow(f, how);
        letClosedWindowsGo();
        QCOMPARE(f.dialogs.calls(Kind::YesNoCancel).size(), 1);
        QCOMPARE(f.dialogs.calls().first().text, question);
        QCOMPARE(programEnded.count(), ended ? 1 : 0);
        QCOMPARE(f.main->isVisible(), !ended);
        if (ended)
            return;
        // Nothing typed was lost; Yes saved the document and shows a page holding the text.
        if (wizard)
            QCOMPARE(history->text(), QStringLiteral("A history"));
        if (tutorial)
            QCOMPARE(notes->toPlainText(), QStringLiteral("Keep them small"));
        if (document)
            QCOMPARE(level->rtfText()->text(), QStringLiteral("Level one"));
        if (answers.first() == QLatin1String("yes")) {
            if (document)
                QCOMPARE(savedText(f.dir.filePath(QStringLiteral("level.rtf"))), QStringLiteral("Level one"));
            QVERIFY(shownMaximisedInFront(f, find<QWidget>(f.main.get(), tutorial ? "tutsprite" : "CADD")));
        }
    }

    // Text the user typed and then deleted, or text a page was given by the program, is nothing to ask about.
    void pagesWithoutTypedTextAreNotAskedAbout() {
        ShellFixture f;
        f.trigger("mnuSM");
        click(find<QWidget>(f.main.get(), "Form1"), "Command2");
        auto* notes = find<RichTextBox>(find<QWidget>(f.main.get(), "tutsprite"), "RichTextBox2");
        type(notes, QStringLiteral("x"));
        QTest::keyClick(notes, Qt::Key_Backspace);
        QSignalSpy programEnded(f.main.get(), &frmMain::programEnded);
        f.trigger("mnuFileExit");
        QVERIFY(f.dialogs.calls().isEmpty());
        QCOMPARE(programEnded.count(), 1);
    }

    // Cancelling the end of the program keeps the recovery copies of the windows kept; a normal end removes them.
    void cancellingTheEndKeepsTheRecoveryCopies() {
        ShellFixture f;
        f.trigger("mnuFileNew");
        type(f.main->activeDocument()->rtfText(), QStringLiteral("Keep me"));
        const QString run = f.main->journal()->runFolder();
        const auto copies = [&run] { return QDir(run).entryList({QStringLiteral("*.rtf")}, QDir::Files); };
        QTRY_COMPARE_WITH_TIMEOUT(copies().size(), 1, 10000);

        f.dialogs.answer(QStringLiteral("cancel"));
        f.trigger("mnuFileExit");
        QTest::qWait(100); // anything the journal's thread was told to do is done
        QCOMPARE(copies().size(), 1);
        QVERIFY(f.main->isVisible());

        f.dialogs.answer(QStringLiteral("no"));
        f.trigger("mnuFileExit");
        f.main.reset();
        QVERIFY(!QFileInfo::exists(run));
    }
};

QTEST_MAIN(ClosingTest)
#include "tst_closing.moc"
