// The menu form driven as a user drives it: where its buttons are, what they open, what they leave behind.

#include "ControlTable.h"
#include "Find.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "core/DocumentKinds.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"
#include "wizards/CADD.h"
#include "wizards/PYGFD.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Looked up afresh by name on every call, not kept, so a test that closes the menu form and brings
// it back with Show Menu reaches the new form.
Form1* menu(const ShellFixture& f) {
    return f.main->workspace().find<Form1>(QStringLiteral("Form1"));
}

// A left-button press and release on the named push button of the current menu form, so the
// button's clicked signal fires as it does for a user.
void click(const ShellFixture& f, const QString& button) {
    QTest::mouseClick(find<QPushButton>(menu(f), button), Qt::LeftButton);
}

// The object names of the widgets inside the main window's frames, in the area's subwindow list
// order. Tests compare it with exact lists, so any extra window, hidden or not, makes them fail.
QStringList childWindows(const ShellFixture& f) {
    QStringList names;
    for (QMdiSubWindow* frame : f.main->clientArea()->subWindowList())
        names << frame->widget()->objectName();
    return names;
}

// A key press as the user makes it: it goes to whatever has the keyboard focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

// Each test builds its own ShellFixture, so each one starts from a freshly started main window
// with the menu form in it. Nothing carries over from one test to the next.
class MenuFormTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests, so the program's look is already set on the application when
    // each fixture makes its windows.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void menuIsShownMaximisedAtStartUp() {
        ShellFixture f;
        QVERIFY(shownMaximisedInFront(f, menu(f)));
        QCOMPARE(menu(f)->windowTitle(), QStringLiteral("Menu"));
        QCOMPARE(childWindows(f), QStringList{QStringLiteral("Form1")}); // no document window yet
    }

    void buttonsSitAtTheirPlaces_data() {
        using enum Control::Kind;
        // Each row gives a name, a kind, a rectangle as x, y, width and height, and a caption. The
        // left column is at x 8 and 337 wide, the right one at x 360 and 305 wide, with rows 40
        // apart from y 8 to 328. Command12 and Command13 are 33 tall. Command19 spans both
        // columns, from x 8 to 665 (8 + 657, the same as 360 + 305).
        addControlRows({
            {"Command1", Button, {8, 8, 337, 25}, "Create A Design Document"},
            {"Command2", Button, {8, 48, 337, 25}, "Tutorial On Making Sprites"},
            {"Command3", Button, {8, 88, 337, 25}, "Tutorial On Making Textures"},
            {"Command4", Button, {8, 128, 337, 25}, "Tutorial On Making And Gathering Images For Your Game"},
            {"Command5", Button, {8, 168, 337, 25}, "Tutorial On Making Cut-Scenes and Movies For Your Game"},
            {"Command6", Button, {8, 208, 337, 25}, "Create A Story For Story-Driven-Games"},
            {"Command7", Button, {8, 248, 337, 25}, "Plan Your Game"},
            {"Command8", Button, {8, 288, 337, 25}, "Preparing Your Game For Distribution"},
            {"Command17", Button, {8, 328, 337, 25}, "Tutorial On The Tools Of Drama"},
            {"Command9", Button, {360, 8, 305, 25}, "Open A Design Document"},
            {"Command10", Button, {360, 48, 305, 25}, "Open Your Notes On Making Sprites"},
            {"Command11", Button, {360, 88, 305, 25}, "Open Your Notes On Making Textures"},
            {"Command12", Button, {360, 128, 305, 33}, "Open Your Notes On Making And Gathering Images For Your Game"},
            {"Command13", Button, {360, 168, 305, 33}, "Open Your Notes On Making Cut-Scenes And Movies For Your Game"},
            {"Command14", Button, {360, 208, 305, 25}, "Open A Story For Story-Driven-Games"},
            {"Command15", Button, {360, 248, 305, 25}, "Open A Plan For Your Game"},
            {"Command16", Button, {360, 288, 305, 25}, "Open A Distribution Preparation Report"},
            {"Command18", Button, {360, 328, 305, 25}, "Open Your Notes On The Tools Of Drama"},
            {"Command19", Button, {8, 360, 657, 25}, "Plotvane GML Code Database"},
        });
    }
    // Each button at its place, its whole caption inside its face, on as many lines as it needs.
    void buttonsSitAtTheirPlaces() {
        QFETCH(Control, control);
        ShellFixture f;
        checkControl(menu(f), control);
    }

    // A further row of the window list gets a button of its own, a full-width row below Command19, with the designed
    // buttons where they were: in full view on the menu as the program shows it, next after Command19 for the
    // keyboard, and doing what its row says.
    void aFurtherButtonIsInView() {
        // A copy of the program's window list, so a row can be added without touching the list the
        // program itself uses.
        std::vector<Form1::Button> list(Form1::windowList().begin(), Form1::windowList().end());
        // One more than the highest button number in the list; if the designed rows end at 19, the
        // new row is 20 and its button is Command20.
        int next = 0;
        for (const Form1::Button& row : list)
            next = std::max(next, row.number + 1);
        list.push_back({next, "Open Your Game Plan Again", Form1::Action::PrepareDocument, {}, kindTag::gamePlan});
        ShellFixture f; // the form's buttons lead to `list`, which outlives it
        // The close only deletes the form later, so the test waits for the QPointer to clear
        // before it asks the workspace for a Form1 under the same name.
        QPointer<Form1> designed = menu(f);
        Workspace::frameOf(designed)->close();
        QTRY_VERIFY(designed.isNull());
        auto* form = f.main->workspace().instance<Form1>(QStringLiteral("Form1"),
                                                         [&f, &list] { return new Form1(*f.main, list); });
        f.main->workspace().showMaximized(form);

        // The new button and the one numbered just before it, for example Command20 and Command19.
        auto* added = find<QPushButton>(form, QStringLiteral("Command") + QString::number(next));
        auto* above = find<QPushButton>(form, QStringLiteral("Command") + QString::number(next - 1));
        // The designed last button keeps its designed rectangle, so adding a row moved nothing.
        QCOMPARE(find<QPushButton>(form, QStringLiteral("Command19"))->geometry(), QRect(8, 360, 657, 25));
        QCOMPARE(added->text(), QStringLiteral("Open Your Game Plan Again"));
        QCOMPARE(added->x(), 8);
        QCOMPARE(added->width(), 657);
        // QRect::bottom is top + height - 1. For Command19 that is 360 + 25 - 1 = 384, so the new
        // button must start at y 385 or lower.
        for (QPushButton* button : form->findChildren<QPushButton*>())
            QVERIFY2(button == added || added->y() > button->geometry().bottom(), qPrintable(button->objectName()));
        // Its whole face is visible: not cut off by the form's edge and not covered by another
        // widget.
        QCOMPARE(added->visibleRegion(), QRegion(added->rect()));

        // Tab from the button before it must land on the new one, so it comes next after Command19
        // for the keyboard.
        above->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), added);
        // Return on the new button runs its row's PrepareDocument action: the menu hides, and the
        // default document comes up with the row's kind.
        press(Qt::Key_Return);
        QVERIFY(!f.main->workspace().isShown(form));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->documentKind(), QString::fromLatin1(kindTag::gamePlan));
    }

    void keyboardFollowsTheButtonNumbers() {
        ShellFixture f;
        find<QWidget>(menu(f), QStringLiteral("Command1"))->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Starts from Command1 and presses Tab 18 times, collecting 19 names. Command17 sits at
        // the bottom of the left column but must come after Command16 at the right, not after
        // Command8.
        while (visited.size() < 19) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QStringList expected;
        for (int n = 1; n <= 19; ++n)
            expected << QStringLiteral("Command") + QString::number(n);
        QCOMPARE(visited, expected);
    }

    // Enter, on the main keyboard or the keypad, presses the focused button: on the menu form and on a wizard page.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The main keyboard sends Key_Return; the keypad sends Key_Enter with the keypad modifier.
        // The key is stored as an int in its column.
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ShellFixture f;
        // Enter on the menu form's Command1 must open the first design page.
        find<QPushButton>(menu(f), QStringLiteral("Command1"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key(key), modifiers);
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        CADD* page = f.main->workspace().find<CADD>(QStringLiteral("CADD"));
        QVERIFY(shownMaximisedInFront(f, page));

        // The CADD page has its own Command1. Enter on it must lead on to the next page, CADD2.
        find<QPushButton>(page, QStringLiteral("Command1"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key(key), modifiers);
        QVERIFY(shownMaximisedInFront(f, f.main->workspace().find<QWidget>(QStringLiteral("CADD2"))));
    }

    // In a dialog Enter keeps its usual meaning: the focused button is pressed once, the default one not at all.
    void enterInADialogPressesTheFocusedButtonOnce() {
        ShellFixture f;
        // A child of the main window, so Enter is tried in a dialog that sits inside the program.
        // A count of exactly one click and zero clicks catches both a doubled press and the
        // default button taking it.
        QDialog dialog(f.main.get());
        auto* byDefault = new QPushButton(QStringLiteral("OK"), &dialog);
        byDefault->setDefault(true);
        auto* other = new QPushButton(QStringLiteral("Other"), &dialog);
        // Moved down so the two buttons do not lie on top of each other.
        other->move(0, 40);
        QSignalSpy defaultPressed(byDefault, &QPushButton::clicked);
        QSignalSpy otherPressed(other, &QPushButton::clicked);
        dialog.show();
        // Keyboard focus only lands in the active window. Without waiting, focusWidget could be
        // some other widget or none, and the key would go astray.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        other->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QCOMPARE(otherPressed.count(), 1);
        QCOMPARE(defaultPressed.count(), 0);
    }

    // Show Menu gives the keyboard focus back to the button the user last used; the first one before any was used.
    void showMenuGivesTheFocusBackToTheButtonLastUsed_data() {
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("focused");
        // An empty name means no button is clicked first. Command1 opens a tool page; Command9 and
        // Command18 fill the default document.
        QTest::newRow("none yet") << QString() << QStringLiteral("Command1");
        QTest::newRow("a tool") << QStringLiteral("Command1") << QStringLiteral("Command1");
        QTest::newRow("a document") << QStringLiteral("Command9") << QStringLiteral("Command9");
        QTest::newRow("a document, lower down") << QStringLiteral("Command18") << QStringLiteral("Command18");
    }
    void showMenuGivesTheFocusBackToTheButtonLastUsed() {
        QFETCH(QString, used);
        QFETCH(QString, focused);
        ShellFixture f;
        // At start-up the focus is already on Command1.
        QCOMPARE(QApplication::focusWidget(), find<QPushButton>(menu(f), QStringLiteral("Command1")));
        if (!used.isEmpty())
            click(f, used);
        f.trigger("mnuSM");
        // QTRY_COMPARE, since the focus may arrive only after queued events have run.
        QTRY_COMPARE(QApplication::focusWidget(), find<QPushButton>(menu(f), focused));
        // It stays there once the event loop has run.
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), find<QPushButton>(menu(f), focused));
    }

    void buttonsAreGreenOnBlack() {
        ShellFixture f;
        const QImage image = menu(f)->grab().toImage();
        QCOMPARE(QColor(image.pixel(350, 200)), QColor(Qt::black)); // between the columns
        // Top-left margin, above and left of Command1, which starts at (8, 8).
        QCOMPARE(QColor(image.pixel(4, 4)), QColor(Qt::black));
        for (QPushButton* button : menu(f)->findChildren<QPushButton*>()) {
            // Inside the raised edge, outside the focus rectangle and the caption.
            const QPoint face = button->geometry().topLeft() + QPoint(3, button->height() / 2);
            // Pure green, red 0, green 255, blue 0. For Command1 at (8, 8) and 25 tall, the point
            // sampled is (11, 20).
            QVERIFY2(QColor(image.pixel(face)) == QColor(0, 255, 0), qPrintable(button->objectName()));
        }
    }

    void createADesignDocumentOpensItsFirstPage() {
        ShellFixture f;
        click(f, QStringLiteral("Command1"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QVERIFY(menu(f)); // hidden, not closed
        QVERIFY(shownMaximisedInFront(f, f.main->workspace().find<CADD>(QStringLiteral("CADD"))));
    }

    void preparingYourGameOpensTheDistributionWindow() {
        ShellFixture f;
        click(f, QStringLiteral("Command8"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QVERIFY(menu(f)); // hidden, not closed
        QVERIFY(shownMaximisedInFront(f, f.main->workspace().find<PYGFD>(QStringLiteral("PYGFD"))));
        // Opening the distribution window leaves the document kind unset.
        QCOMPARE(f.main->documentKind(), QString());
    }

    // Each wizard's button hides the menu and opens the wizard's first window, maximised in front.
    void wizardButtonsOpenTheirFirstWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        // Each row gives the button, the object name of the wizard's first window, and that
        // window's expected title.
        QTest::newRow("Command6") << QStringLiteral("Command6") << QStringLiteral("CASFSDG")
                                  << QStringLiteral("Create A Story For Story-Driven-Games");
        QTest::newRow("Command7") << QStringLiteral("Command7") << QStringLiteral("PYG")
                                  << QStringLiteral("Plan Your Game");
    }
    void wizardButtonsOpenTheirFirstWindow() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        ShellFixture f;
        click(f, button);
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QWidget* opened = f.main->workspace().find<QWidget>(window);
        QVERIFY(shownMaximisedInFront(f, opened));
        QCOMPARE(opened->windowTitle(), caption);
        // Only the menu form, now hidden, and the wizard's first window exist; no later page is
        // made ahead of time.
        QCOMPARE(childWindows(f), QStringList({QStringLiteral("Form1"), window}));
    }

    // A tool opened again comes back as the user left it, maximised even when the user had restored or minimised it.
    void toolComesBackMaximisedWithItsEntries_data() {
        // No maximised row: the check that follows needs the frame to be out of the maximised
        // state first.
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("restored") << Qt::WindowNoState;
        QTest::newRow("minimised") << Qt::WindowMinimized;
    }
    void toolComesBackMaximisedWithItsEntries() {
        QFETCH(Qt::WindowState, state);
        ShellFixture f;
        click(f, QStringLiteral("Command1"));
        QPointer<CADD> page = f.main->workspace().find<CADD>(QStringLiteral("CADD"));
        // Typed text, so the page that comes back can be shown to be the same one, with its
        // entries kept.
        QTest::keyClicks(find<QLineEdit>(page, QStringLiteral("Text1")), QStringLiteral("Sky Raft"));
        Workspace::frameOf(page)->setWindowState(state);
        QVERIFY(!Workspace::frameOf(page)->isMaximized());

        f.trigger("mnuSM");
        QVERIFY(shownMaximisedInFront(f, menu(f)));
        click(f, QStringLiteral("Command1"));
        // The same object as before, and the QPointer still holds it, so the tool was reused, not
        // remade.
        QCOMPARE(f.main->workspace().find<CADD>(QStringLiteral("CADD")), page.data());
        QVERIFY(shownMaximisedInFront(f, page));
        QCOMPARE(find<QLineEdit>(page, QStringLiteral("Text1"))->text(), QStringLiteral("Sky Raft"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
    }

    // Whatever the default document window held is dropped, unsaved or not, and the kind is the button's.
    void prepareDocumentEmptiesTheWindowAndSetsTheKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Command9") << QStringLiteral("Command9") << QStringLiteral("DesignDoc");
        QTest::newRow("Command10") << QStringLiteral("Command10") << QStringLiteral("tutsprite");
        QTest::newRow("Command11") << QStringLiteral("Command11") << QStringLiteral("tuttex");
        QTest::newRow("Command12") << QStringLiteral("Command12") << QStringLiteral("tutmagifyg");
        QTest::newRow("Command13") << QStringLiteral("Command13") << QStringLiteral("tutmcsam");
        QTest::newRow("Command14") << QStringLiteral("Command14") << QStringLiteral("SFStoryDrivenGames");
        QTest::newRow("Command15") << QStringLiteral("Command15") << QStringLiteral("GPlan");
        QTest::newRow("Command16") << QStringLiteral("Command16") << QStringLiteral("DistPrepRep");
        QTest::newRow("Command18") << QStringLiteral("Command18") << QStringLiteral("tuttod");
    }
    void prepareDocumentEmptiesTheWindowAndSetsTheKind() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        ShellFixture f;
        // The starting kind always differs from the row's kind, so only the click can have set it:
        // GPlan for each row but the GPlan row, which starts at tuttod.
        f.main->setDocumentKind(QStringLiteral("GPlan") == kind ? QStringLiteral("tuttod") : QStringLiteral("GPlan"));
        f.main->setDefaultDocumentText(QStringLiteral("unsaved\r\nnotes"));
        f.main->showDefaultDocument();
        // Typing leaves the text unsaved and adds an edit that undo can take back.
        QTest::keyClicks(f.main->defaultDocument()->rtfText(), QStringLiteral(" and more"));
        f.trigger("mnuSM");
        QVERIFY(!f.main->workspace().isShown(f.main->defaultDocument()));
        // The text as it stands, including the typed words, to compare with after Ctrl+Z.
        const QString before = f.main->defaultDocumentText();

        click(f, name);
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->activeDocument(), f.main->defaultDocument());
        QCOMPARE(f.main->defaultDocumentText(), QString());
        // Emptying the window also sets its title back to frmDocument.
        QCOMPARE(f.main->defaultDocument()->windowTitle(), QStringLiteral("frmDocument"));
        QCOMPARE(f.main->documentKind(), kind);
        QVERIFY(f.dialogs.calls().isEmpty()); // nothing asked, no file dialog

        // Not lost for good: Ctrl+Z in the document brings the text back.
        QTest::keyClick(f.main->defaultDocument()->rtfText(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.main->defaultDocumentText(), before);
    }

    void openADesignDocumentThenFileOpenOffersItsFolder() {
        ShellFixture f;
        click(f, QStringLiteral("Command9"));
        f.trigger("mnuFileOpen"); // cancelled
        // Exactly one dialog was asked for, the open-file one. The folder and filter it was given
        // come from the design document kind that Command9 set.
        QCOMPARE(f.dialogs.calls().size(), 1);
        const ScriptedDialogs::Call& asked = f.dialogs.last();
        QCOMPARE(asked.kind, Kind::OpenFile);
        QCOMPARE(asked.file.initialFolder, f.programFolder() + QStringLiteral("/Design Documents/"));
        QCOMPARE(asked.file.filter.description, QStringLiteral("Design Documents (*.dsgndoc)"));
        QCOMPARE(asked.file.filter.pattern, QStringLiteral("*.dsgndoc"));
    }

    // Recovery reopens a page by its name: every window of the window list can be reopened, and a name the program
    // does not know opens nothing.
    void everyPageCanBeReopenedByItsName_data() {
        QTest::addColumn<QString>("name");
        // The rows come from the program's own window keys, so a key added there is tested without
        // a change here.
        for (const QString& name : Form1::windowKeys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyPageCanBeReopenedByItsName() {
        QFETCH(QString, name);
        ShellFixture f;
        QWidget* page = Form1::openWindow(*f.main, name);
        QVERIFY(page);
        QCOMPARE(page->objectName(), name);
        // Asking again gives back the same widget, not a second window. The name with an X added
        // gives none.
        QCOMPARE(Form1::openWindow(*f.main, name), page);
        QVERIFY(!Form1::openWindow(*f.main, name + QStringLiteral("X")));
    }

    void showMenuBringsTheMenuBack() {
        ShellFixture f;
        click(f, QStringLiteral("Command9"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        f.trigger("mnuSM");
        QVERIFY(shownMaximisedInFront(f, menu(f)));
        // Show Menu hides the document but keeps the kind that Command9 set.
        QVERIFY(!f.main->workspace().isShown(f.main->defaultDocument()));
        QCOMPARE(f.main->documentKind(), QStringLiteral("DesignDoc"));
    }

    void menuClosedByTheUserComesBackWithShowMenu() {
        ShellFixture f;
        QPointer<Form1> first = menu(f);
        Workspace::frameOf(first)->close();
        QTRY_VERIFY(first.isNull());
        f.trigger("mnuSM");
        QVERIFY(shownMaximisedInFront(f, menu(f)));
        // Exactly one menu form exists after it is brought back, and its buttons still work.
        QCOMPARE(childWindows(f).count(QStringLiteral("Form1")), 1);
        click(f, QStringLiteral("Command1"));
        QVERIFY(shownMaximisedInFront(f, f.main->workspace().find<CADD>(QStringLiteral("CADD"))));
    }
};

// QTEST_MAIN makes the main function, which creates the QApplication and runs the slots. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MenuFormTest)
#include "tst_menuform.moc"
