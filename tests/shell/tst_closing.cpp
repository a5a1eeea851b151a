// Closing: the main window ends the program only when every child window agrees to close, and nothing typed or
// generated goes without the user's word.

#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QWindow>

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
        closeMainWindow(f, how);
        QCOMPARE(ended.count(), 1);
    }
};

QTEST_MAIN(ClosingTest)
#include "tst_closing.moc"
