// The distribution preparation window driven as a user drives it: from the menu form through the ten steps to the
// report in the document window, then File > Save and File > Open.

#include "ControlTable.h"
#include "Find.h"
#include "Golden.h"
#include "ShellFixture.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/UpDown.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"
#include "wizards/PYGFD.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// The exact text of the first question that Command1 asks. The tests compare it character for
// character, so any change to the window's wording must be copied here.
const QString namePrompt = QStringLiteral("Enter Your Name:");
// The second question that Command1 asks. The report tests expect its answer to be added once to
// the cost for each place: 5 turns 35.99 into 40.99, and a cancelled box adds nothing.
const QString shopCostPrompt =
    QStringLiteral("Please enter the cost as numbers and decimals only (one dot only) of how much it will cost to have "
                   "you game in the shop:");
// The question asked by Command2, the Quick Change beside the quantity for initial distribution.
const QString quantityPrompt = QStringLiteral("Please enter the new quantity for initial distribution:");
// The question asked by Command3, the Quick Change beside the number of copies.
const QString copiesPrompt =
    QStringLiteral("Please enter the new number of copies that re going to this place for distribution:");

// Looks up the menu form by its object name in the main window's workspace. This is used both to
// click its buttons and to check that the menu has been hidden.
Form1* menu(const ShellFixture& f) {
    return f.main->workspace().find<Form1>(QStringLiteral("Form1"));
}

// Looks up the window afresh each time instead of keeping a pointer. The tests can then compare
// the result with an earlier pointer, to prove that one instance is hidden and shown again rather
// than rebuilt.
PYGFD* window(const ShellFixture& f) {
    return f.main->workspace().find<PYGFD>(QStringLiteral("PYGFD"));
}

// "Preparing Your Game For Distribution" on the menu form.
PYGFD* openWindow(const ShellFixture& f) {
    // Clicks the menu's button with the mouse and then searches the workspace for the window. The
    // window is therefore found only if that click put it there.
    QTest::mouseClick(find<QPushButton>(menu(f), QStringLiteral("Command8")), Qt::LeftButton);
    return window(f);
}

// A click on the up or down arrow of the spin buttons `name`.
void spin(QWidget* root, const QString& name, int step, int times = 1) {
    // The sign of `step` picks the arrow: any step of zero or below clicks the down arrow. `times`
    // repeats the click, so spin(root, "UpDown1", +1, 10) presses up ten times and leaves a count
    // of 10.
    UpDown* arrows = find<UpDown>(root, name);
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(step > 0 ? arrows->upArrow() : arrows->downArrow(), Qt::LeftButton);
}

// Types `text` into the box `name` as keystrokes; each LF is the Return key.
void type(QWidget* root, const QString& name, const QString& text) {
    // The namespace qualification is needed. An unqualified call would find this three-argument
    // overload first and fail to compile, because no argument type brings plotvane::test into
    // lookup.
    plotvane::test::type(find<QWidget>(root, name), text);
}

// Picks `medium` from the combo box's drop-down list with the mouse.
void pick(QWidget* root, const QString& medium) {
    // Reads the combo box by its fixed object name, so `root` must hold exactly one Combo1.
    auto* combo = find<QComboBox>(root, QStringLiteral("Combo1"));
    // findText matches exactly and with case by default. A medium that is spelled differently from
    // the list entry gives -1 and fails the check below, with the medium named in the message.
    const int index = combo->findText(medium);
    QVERIFY2(index >= 0, qPrintable(medium));
    // The drop-down is opened and clicked rather than set by index, so the selection reaches the
    // window the way a mouse pick does. pickedMediumNamesThePrice shows that typed text does not
    // update the price caption.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The popup opens asynchronously, and QTRY_VERIFY polls until it is visible. Without the wait,
    // visualRect could be taken from a list that has not been laid out yet.
    QTRY_VERIFY(list->isVisible());
    const QRect item = list->visualRect(combo->model()->index(index, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // The test waits for the popup to close so that the next keystrokes or clicks land in the
    // window and not in the list.
    QTRY_VERIFY(!list->isVisible());
}

// The two counts, Text1 and Label13, are labels according to the control table in spite of their
// names, so they are read here and not through boxText.
QString caption(QWidget* root, const QString& name) {
    return find<QLabel>(root, name)->text();
}

// Covers the three kinds of entry used in the window: line edits, the editable combo box (its
// current text, picked or typed) and the rich text box.
QString boxText(QWidget* root, const QString& name) {
    QWidget* widget = find<QWidget>(root, name);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return qobject_cast<plotvane::RichTextBox*>(widget)->text();
}

// Everything the user can have entered: the boxes and the two counts.
QStringList entries(QWidget* root) {
    // A fixed order of nine entries: the seven boxes, then Text1 and Label13. For a freshly opened
    // window this gives {"", "", "", "", "", "$", "", "0", "0"}, where the "$" is Text5's starting
    // text.
    QStringList all;
    for (const char* name : {"Combo1", "Text2", "Text3", "Text4", "RichTextBox1", "Text5", "Text6"})
        all << boxText(root, QString::fromLatin1(name));
    // The two counts come last, in the same order as the expected lists in the tests.
    all << caption(root, QStringLiteral("Text1")) << caption(root, QStringLiteral("Label13"));
    return all;
}

// Step 2.5's caption for a medium. For an empty medium the result has two spaces between "per" and
// "(", which is what the window shows at load.
QString priceCaption(const QString& medium) {
    return QStringLiteral("2.5. Price per ") + medium + QStringLiteral(" (Do NOT use '$' for calculation reasons):");
}

// The worked example as a user enters it: CD, 10 by Quick Change (which fills in the packaging), 0.99 a unit,
// 1.5 a package, two copies by the up arrow, a price and a shop.
void fillTheExample(ShellFixture& f, PYGFD* shown) {
    // Goes through the drop-down so that Label3 names the CD.
    pick(shown, QStringLiteral("CD"));
    // The dialogs are scripted, so the answer must be queued before the click that opens the input
    // box. This 10 becomes both Text1 and, through the quantity link, Text3.
    f.dialogs.answer(QStringLiteral("10"));
    click(shown, QStringLiteral("Command2"));
    // Text2 and Text4 start empty, so the typed text is their whole content.
    type(shown, QStringLiteral("Text2"), QStringLiteral("0.99"));
    type(shown, QStringLiteral("Text4"), QStringLiteral("1.5"));
    // Each LF is sent as Return, so the rich text box ends up with three lines.
    type(shown, QStringLiteral("RichTextBox1"),
         QStringLiteral("Two shops in town:\nGames Corner and\nthe market stall"));
    // Two up clicks from 0 make two copies. In the report's cost these multiply the quantity: 10 x
    // 2 = 20.
    spin(shown, QStringLiteral("UpDown2"), +1, 2);
    // Text5 already holds "$", so typing appends and the box reads "$12.50".
    type(shown, QStringLiteral("Text5"), QStringLiteral("12.50"));
    type(shown, QStringLiteral("Text6"), QStringLiteral("Games Corner"));
}

} // namespace

// Each test creates its own ShellFixture, so no window, queued answer or document text carries
// over from one test to the next.
class DistributionWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The look is applied once for the whole application. windowIsBlackGreenAndYellow depends on
    // it. QTEST_MAIN creates a QApplication when widgets are linked, so the cast finds one.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void windowHoldsItsControls_data() {
        // One row per control, giving its object name, its kind, its place in the window and its
        // caption where it has one.
        QTest::addColumn<Control>("control");
        using enum Control::Kind;
        // Rows are named after the control, so a failure report names the control directly.
        const auto row = [](const char* name, Control::Kind kind, QRect place, const QString& text = {}) {
            QTest::newRow(name) << Control{name, kind, place, text};
        };
        row("Line1", Line, {280, 8, 1, 457});
        row("Label1", Label, {8, 8, 0, 0}, "1. What is Your Distribution Medium? Select one:");
        row("Combo1", ComboBox, {8, 28, 241, 21});
        row("Label2", Label, {8, 64, 0, 0}, "2. Quantity for Initial Distribution:");
        row("Text1", Label, {8, 84, 65, 25}, "0");
        row("UpDown1", Spin, {76, 84, 16, 25});
        row("Command2", Button, {100, 84, 97, 25}, "Quick Change");
        // Label3 is checked with its load-time caption, which has no medium in it.
        row("Label3", WrappedLabel, {8, 120, 264, 28}, priceCaption({}));
        row("Text2", TextBox, {8, 152, 241, 21});
        row("Label4", Label, {8, 192, 0, 0}, "3. Put it on the medium that you chose!");
        row("Label5", Label, {8, 220, 0, 0}, "4. Design the packaging!");
        row("Label6", WrappedLabel, {24, 240, 248, 28},
            "* I suggest any top-notch (top quality) imaging or drawing program or software package.");
        row("Label7", Label, {8, 284, 0, 0}, "5. Cost the packaging:");
        row("Label8", Label, {8, 308, 0, 0}, "QTY for inital Distribution:");
        row("Text3", TextBox, {152, 304, 57, 21});
        row("Label9", Label, {24, 340, 0, 0}, "*Price per package (packaging cost only):");
        row("Label10", Label, {8, 360, 0, 0}, " (Do NOT use '$' for calculation reasons!)");
        row("Text4", TextBox, {8, 380, 241, 21});
        row("Label11", Label, {296, 8, 0, 0}, "6. Where and how are you going to distribute your game:");
        row("RichTextBox1", RichText, {296, 28, 281, 97});
        row("Label12", Label, {296, 136, 0, 0}, "7. How many copies are going to this place for distribution:");
        row("Label13", Label, {296, 156, 65, 25}, "0");
        row("UpDown2", Spin, {364, 156, 16, 25});
        row("Command3", Button, {388, 156, 97, 25}, "Quick Change");
        row("Label14", Label, {296, 192, 0, 0}, "8. The price of your game (This has to be reasonable):");
        // Text5 is the only box that starts with text.
        row("Text5", TextBox, {296, 212, 281, 21}, "$");
        row("Label15", WrappedLabel, {296, 244, 281, 52},
            "9. Who's going to take it shops or on your distribution method: * Please note that the cost for each "
            "place that your going to distribute your game to will be automatically calculated!");
        row("Text6", TextBox, {296, 302, 281, 21});
        row("Label16", WrappedLabel, {296, 334, 281, 52},
            "10. Click the button below and then your Distribution Preparation report will be generated. Then go and "
            "distribute your game as according to the distribution report!");
        row("Command1", Button, {296, 392, 281, 33}, "Generate Distribution Preparation Report");
    }
    void windowHoldsItsControls() {
        // Each row opens a fresh window, so one control's failure cannot hide another's.
        QFETCH(Control, control);
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        checkControl(shown, control);
        // A failed check inside checkControl returns only from checkControl. Stopping here keeps
        // the code below from looking up a control that may not exist.
        if (QTest::currentTestFailed())
            return;
        QWidget* widget = find<QWidget>(shown, control.name);
        // Nothing reaches past the window's designed area.
        QVERIFY2(QRect(0, 0, 586, 474).contains(widget->geometry()), qPrintable(widget->objectName()));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // The box must be editable, because a user may type a medium of their own;
            // pickedMediumNamesThePrice relies on this.
            QVERIFY(combo->isEditable());
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // The list must hold exactly these eight media in this order.
            // pickedMediumNamesThePrice also checks that the count stays at 8 after a medium is
            // typed.
            QCOMPARE(items, QStringList({"3 1/2\" Floppy", "CD", "DVD", "Web (Online)", "USB Memory Stick", "Mini-CD",
                                         "Zip Drives", "Tape Drives"}));
        }
        // Each button's caption fits on one line.
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QVERIFY(button->fontMetrics().horizontalAdvance(control.text) < button->width() - 8);
    }

    void windowOpensFromTheMenu() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        // The window must come up maximised and in front, and the menu that opened it must be
        // hidden.
        QVERIFY(shownMaximisedInFront(f, shown));
        QCOMPARE(shown->windowTitle(), QStringLiteral("Preparing Your Game For Distribution"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        // At load the medium is empty: two blanks in a row.
        QCOMPARE(caption(shown, QStringLiteral("Label3")),
                 QStringLiteral("2.5. Price per  (Do NOT use '$' for calculation reasons):"));
        // Opening must not ask or tell the user anything.
        QVERIFY(f.dialogs.calls().isEmpty());
    }

    void keyboardGoesDownEachColumn() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        const QStringList order = {"Combo1",       "Command2", "Text2", "Text3", "Text4",
                                   "RichTextBox1", "Command3", "Text5", "Text6", "Command1"};
        // Focus starts on the first control. Each pass records the focused widget and then presses
        // Tab, so ten passes visit ten controls. The last Tab's destination is not checked.
        find<QWidget>(shown, order.first())->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            // The focus widget is read anew each pass because Tab moves it.
            QWidget* focused = QApplication::focusWidget();
            // The combo box's text field stands for the combo box.
            visited << (qobject_cast<QComboBox*>(focused->parentWidget()) ? focused->parentWidget() : focused)
                           ->objectName();
            // The key goes to the focused widget itself, as a real keystroke would. The counts and
            // spin buttons are expected never to receive focus.
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(visited, order);
    }

    // Each arrow click steps the count by one, without bounds; the quantity for initial distribution also goes into
    // the quantity of packaging.
    void spinButtonsStepTheCounts_data() {
        // Each row gives the arrows, the direction, the number of clicks, and the three texts
        // expected afterwards.
        QTest::addColumn<QString>("arrows");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("Text1");
        QTest::addColumn<QString>("Text3");
        QTest::addColumn<QString>("Label13");
        // Text3 follows Text1, so three up clicks leave both reading 3.
        QTest::newRow("UpDown1 up three times") << "UpDown1" << +1 << 3 << "3"
                                                << "3"
                                                << "0";
        // No lower bound: one down click from 0 gives -1 in both texts.
        QTest::newRow("UpDown1 down from 0") << "UpDown1" << -1 << 1 << "-1"
                                             << "-1"
                                             << "0";
        // UpDown2 changes only Label13. Text3 keeps its empty starting text and Text1 stays at 0.
        QTest::newRow("UpDown2 up twice") << "UpDown2" << +1 << 2 << "0"
                                          << ""
                                          << "2";
        // Label13 also goes below zero with no bound.
        QTest::newRow("UpDown2 down from 0") << "UpDown2" << -1 << 1 << "0"
                                             << ""
                                             << "-1";
    }
    void spinButtonsStepTheCounts() {
        QFETCH(QString, arrows);
        QFETCH(int, step);
        QFETCH(int, clicks);
        QFETCH(QString, Text1);
        QFETCH(QString, Text3);
        QFETCH(QString, Label13);
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        spin(shown, arrows, step, clicks);
        QCOMPARE(caption(shown, QStringLiteral("Text1")), Text1);
        QCOMPARE(boxText(shown, QStringLiteral("Text3")), Text3);
        QCOMPARE(caption(shown, QStringLiteral("Label13")), Label13);
        // Stepping a count that holds a number opens no dialog.
        QVERIFY(f.dialogs.calls().isEmpty());
    }

    // The quantity of packaging follows every change of the quantity for initial distribution, but what the user
    // types into it is not copied back.
    void packagingFollowsTheQuantityUntilOverwritten() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        // One click makes Text1 and Text3 both read 1.
        spin(shown, QStringLiteral("UpDown1"), +1);
        auto* packaging = find<QLineEdit>(shown, QStringLiteral("Text3"));
        // Selecting first makes the typed 500 replace the 1 instead of being appended to it.
        packaging->selectAll();
        type(shown, QStringLiteral("Text3"), QStringLiteral("500"));
        QCOMPARE(packaging->text(), QStringLiteral("500"));
        // The typed quantity of packaging does not flow back to Text1.
        QCOMPARE(caption(shown, QStringLiteral("Text1")), QStringLiteral("1"));
        spin(shown, QStringLiteral("UpDown1"), +1);
        // The next step overwrites the 500: Text1 becomes 2 and Text3 follows it.
        QCOMPARE(packaging->text(), QStringLiteral("2"));
        f.dialogs.answer(QStringLiteral("2.5"));
        // Quick Change is another way of changing the quantity, and Text3 follows it too.
        click(shown, QStringLiteral("Command2"));
        QCOMPARE(packaging->text(), QStringLiteral("2.5"));
        spin(shown, QStringLiteral("UpDown1"), +1);
        // The step adds one to a count that is not a whole number: 2.5 + 1 = 3.5, and Text3
        // follows again.
        QCOMPARE(caption(shown, QStringLiteral("Text1")), QStringLiteral("3.5"));
        QCOMPARE(packaging->text(), QStringLiteral("3.5"));
    }

    // Quick Change: the answer becomes the count exactly as typed; a cancelled box gives an empty count.
    void quickChangeSetsTheCountAsTyped_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("Text1");
        QTest::addColumn<QString>("Text3");
        QTest::addColumn<QString>("Label13");
        // Each row gives the button, the queued answer, the expected prompt and the three texts
        // expected afterwards.
        QTest::newRow("quantity") << "Command2"
                                  << "250" << quantityPrompt << "250"
                                  << "250"
                                  << "0";
        // The answer is not checked when it is entered, so "a few" becomes the count. The
        // objection comes only when the count is stepped or used in the report.
        QTest::newRow("quantity, not a number") << "Command2"
                                                << "a few" << quantityPrompt << "a few"
                                                << "a few"
                                                << "0";
        // An empty answer queues nothing, which the test treats as a cancelled box. The count then
        // becomes empty, and so does Text3, which follows it.
        QTest::newRow("quantity, cancelled") << "Command2"
                                             << "" << quantityPrompt << ""
                                             << ""
                                             << "0";
        // Spaces are kept as typed. Command3 changes only Label13, so Text1 and Text3 keep their
        // starting values.
        QTest::newRow("copies") << "Command3"
                                << " 12 " << copiesPrompt << "0"
                                << ""
                                << " 12 ";
        QTest::newRow("copies, cancelled") << "Command3"
                                           << "" << copiesPrompt << "0"
                                           << ""
                                           << "";
    }
    void quickChangeSetsTheCountAsTyped() {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, prompt);
        QFETCH(QString, Text1);
        QFETCH(QString, Text3);
        QFETCH(QString, Label13);
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        // A cancelled box is modelled by queuing no answer at all.
        if (!answer.isEmpty())
            f.dialogs.answer(answer);
        click(shown, button);
        // Exactly one input box is expected, with an empty title and no default text.
        QCOMPARE(f.dialogs.calls().size(), 1);
        const ScriptedDialogs::Call& asked = f.dialogs.last();
        QCOMPARE(asked.kind, Kind::InputBox);
        QCOMPARE(asked.text, prompt);
        QCOMPARE(asked.title, QString());
        QCOMPARE(asked.defaultText, QString());
        QCOMPARE(caption(shown, QStringLiteral("Text1")), Text1);
        QCOMPARE(boxText(shown, QStringLiteral("Text3")), Text3);
        QCOMPARE(caption(shown, QStringLiteral("Label13")), Label13);
    }

    // A count that is not a number cannot be stepped: the user is told so, and the count stays.
    void countThatIsNotANumberIsNotStepped_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("arrows");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        // Each row gives the Quick Change that sets the bad count, the answer, the arrows stepped
        // and the message expected. The message quotes the text it found.
        QTest::newRow("quantity up") << "Command2"
                                     << "lots"
                                     << "UpDown1" << +1
                                     << "The quantity for initial distribution cannot be stepped because it is not a "
                                        "number (it reads \"lots\"). Use Quick Change to enter a number.";
        // An empty count gets its own wording, "it is empty", instead of a quoted empty string.
        QTest::newRow("copies down, empty")
            << "Command3"
            << ""
            << "UpDown2" << -1
            << "The number of copies for this place cannot be stepped because it is not a number (it is empty). Use "
               "Quick Change to enter a number.";
        // "-1e999" is out of range, so the message says the count is too large rather than not a
        // number, and asks for a smaller number.
        QTest::newRow("copies, too large")
            << "Command3"
            << "-1e999"
            << "UpDown2" << +1
            << "The number of copies for this place cannot be stepped because it is too large (it reads \"-1e999\"). "
               "Use Quick Change to enter a smaller number.";
    }
    void countThatIsNotANumberIsNotStepped() {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        QFETCH(QString, arrows);
        QFETCH(int, step);
        QFETCH(QString, message);
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        // For the empty row nothing is queued, so the Quick Change is cancelled and the copies
        // count is left empty.
        if (!answer.isEmpty())
            f.dialogs.answer(answer);
        click(shown, button);
        // The entries are taken after the Quick Change and before the step, so the comparison
        // below isolates the step itself.
        const QStringList before = entries(shown);
        spin(shown, arrows, step);
        // Two dialogs in all: the Quick Change input box and then the message box that refuses the
        // step.
        QCOMPARE(f.dialogs.calls().size(), 2);
        const ScriptedDialogs::Call& told = f.dialogs.last();
        QCOMPARE(told.kind, Kind::MessageBox);
        QCOMPARE(told.text, message);
        QCOMPARE(told.title, QString());
        // A refused step must leave all nine entries exactly as they were.
        QCOMPARE(entries(shown), before);
    }

    // Picking a medium from the list names it in step 2.5; typing one of one's own does not, but the report uses it.
    void pickedMediumNamesThePrice() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        pick(shown, QStringLiteral("CD"));
        QCOMPARE(boxText(shown, QStringLiteral("Combo1")), QStringLiteral("CD"));
        // The picked medium is placed into the step 2.5 caption.
        QCOMPARE(caption(shown, QStringLiteral("Label3")), priceCaption(QStringLiteral("CD")));
        pick(shown, QStringLiteral("USB Memory Stick"));
        QCOMPARE(caption(shown, QStringLiteral("Label3")), priceCaption(QStringLiteral("USB Memory Stick")));
        // The longest medium's caption still fits on its two lines.
        auto* price = find<QLabel>(shown, QStringLiteral("Label3"));
        // Label3 is a wrapped label with a fixed height, and the caption for the longest medium
        // must need no more height than it has at its own width.
        QVERIFY(price->heightForWidth(price->width()) <= price->height());

        auto* combo = find<QComboBox>(shown, QStringLiteral("Combo1"));
        // Selecting the combo box's line edit makes the typed medium replace "USB Memory Stick".
        combo->lineEdit()->selectAll();
        type(shown, QStringLiteral("Combo1"), QStringLiteral("Carrier Pigeon"));
        QCOMPARE(boxText(shown, QStringLiteral("Combo1")), QStringLiteral("Carrier Pigeon"));
        // Typing does not change the caption, which still names the last medium that was picked.
        QCOMPARE(caption(shown, QStringLiteral("Label3")), priceCaption(QStringLiteral("USB Memory Stick")));
        QCOMPARE(combo->count(), 8); // the typed medium does not join the list

        // Text3 and Text4 get numbers because an empty quantity of packaging makes the report be
        // refused. No answers are queued, so both questions are cancelled and the report is still
        // written.
        type(shown, QStringLiteral("Text3"), QStringLiteral("1"));
        type(shown, QStringLiteral("Text4"), QStringLiteral("1"));
        click(shown, QStringLiteral("Command1"));
        const QStringList lines = f.main->defaultDocumentText().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(4), QStringLiteral("Distribution Medium: Carrier Pigeon"));
        // Text2 is empty here, so the price line ends in a bare "$".
        QCOMPARE(lines.at(8), QStringLiteral("Price Per Carrier Pigeon: $"));
    }

    void reportHandsOverAndClearsTheWindow() {
        ShellFixture f;
        // Earlier document text, so that the golden comparison proves the report replaces it.
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document"));
        PYGFD* shown = openWindow(f);
        fillTheExample(f, shown);
        // Quick Change filled the quantity of packaging without anything being typed into it.
        QCOMPARE(boxText(shown, QStringLiteral("Text3")), QStringLiteral("10"));
        // The calls made while filling are cleared, so the count below covers only the report's
        // questions.
        f.dialogs.clear();
        // Answers are used in queue order: the name first, then the shop cost.
        f.dialogs.answer(QStringLiteral("Ann Author"));
        f.dialogs.answer(QStringLiteral("5"));
        click(shown, QStringLiteral("Command1"));

        // Two questions, in order, each with the program's title and no default text.
        QCOMPARE(f.dialogs.calls().size(), 2);
        QCOMPARE(f.dialogs.calls().at(0).text, namePrompt);
        QCOMPARE(f.dialogs.calls().at(1).text, shopCostPrompt);
        for (const ScriptedDialogs::Call& asked : f.dialogs.calls()) {
            QCOMPARE(asked.kind, Kind::InputBox);
            QCOMPARE(asked.title, QString());
            QCOMPARE(asked.defaultText, QString());
        }

        // 10 x 1.5 + 0.99 + 5 + 10 x 2
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("distributionreport/example.txt")));
        // The report appears in the default document, maximised, in front and active, marked with
        // the kind "DistPrepRep", while the menu stays hidden.
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->activeDocument(), f.main->defaultDocument());
        QCOMPARE(f.main->documentKind(), QStringLiteral("DistPrepRep"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));

        // Hidden, not closed, and cleared: the price of the game now holds a dollar sign and a blank.
        QCOMPARE(window(f), shown);
        QVERIFY(!f.main->workspace().isShown(shown));
        // After a report the price of the game reads "$ " (a dollar sign and a space), unlike the
        // plain "$" it has at load. Every other entry is cleared, and the counts are back to 0.
        QCOMPARE(entries(shown), QStringList({"", "", "", "", "", "$ ", "", "0", "0"}));
        // The combo box is left with no current item, not merely with empty text.
        QCOMPARE(find<QComboBox>(shown, QStringLiteral("Combo1"))->currentIndex(), -1);

        // The next showing presents the cleared window; a second report shows the price box as it now is.
        f.trigger("mnuSM");
        // Show Menu and then the menu button bring back the same hidden window.
        QCOMPARE(openWindow(f), shown);
        QVERIFY(shownMaximisedInFront(f, shown));
        // The cleared boxes get zeros so that the report is not refused. The cleared copies count
        // of 0 still lets it through.
        type(shown, QStringLiteral("Text3"), QStringLiteral("0"));
        type(shown, QStringLiteral("Text4"), QStringLiteral("0"));
        click(shown, QStringLiteral("Command1"));
        // The second report copies the price box as it now is, so the "$ " left by clearing
        // appears in the report.
        QVERIFY(f.main->defaultDocumentText().contains(QStringLiteral("\r\nThe price of your game: $ \r\n")));
    }

    // The cost line as the user reads it in the report.
    void reportShowsTheCostForEachPlace_data() {
        // Each row gives the price per unit, the shop cost answer, the price per package, and the
        // price and cost lines expected.
        QTest::addColumn<QString>("Text2");
        QTest::addColumn<QString>("shopCost");
        QTest::addColumn<QString>("Text4");
        QTest::addColumn<QString>("priceLine");
        QTest::addColumn<QString>("costLine");
        // The cost line's fixed start. The number follows the "$" directly.
        const QString cost = QStringLiteral("Cost for each place that your going to distribute your game to: $");
        QTest::newRow("worked example") << "0.99"
                                        << "5"
                                        << "1.5"
                                        << "Price Per CD: $0.99" << cost + "40.99";
        // A price per unit with a dollar sign is printed as typed ("$$0.99") but counts as 0 in
        // the cost: 15 + 0 + 5 + 20 = 40.
        QTest::newRow("price per unit with a dollar sign") << "$0.99"
                                                           << "5"
                                                           << "1.5"
                                                           << "Price Per CD: $$0.99" << cost + "40";
        // The shop cost "5.5.5" is expected to count as 5.5: 15 + 0.99 + 5.5 + 20 = 41.49.
        QTest::newRow("shop cost 5.5.5") << "0.99"
                                         << "5.5.5"
                                         << "1.5"
                                         << "Price Per CD: $0.99" << cost + "41.49";
        // A cancelled shop cost counts as 0: 15 + 0.99 + 20 = 35.99.
        QTest::newRow("shop cost cancelled") << "0.99"
                                             << ""
                                             << "1.5"
                                             << "Price Per CD: $0.99" << cost + "35.99";
        // 10 x 0.1 + 10 x 2, each product rounded first.
        QTest::newRow("tenths") << ""
                                << ""
                                << "0.1"
                                << "Price Per CD: $" << cost + "21";
    }
    void reportShowsTheCostForEachPlace() {
        QFETCH(QString, Text2);
        QFETCH(QString, shopCost);
        QFETCH(QString, Text4);
        QFETCH(QString, priceLine);
        QFETCH(QString, costLine);
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        pick(shown, QStringLiteral("CD"));
        // Ten up clicks set the quantity to 10, and Text3 follows it to 10.
        spin(shown, QStringLiteral("UpDown1"), +1, 10);
        type(shown, QStringLiteral("Text2"), Text2);
        type(shown, QStringLiteral("Text4"), Text4);
        // Two copies, which add 10 x 2 = 20 to each row's cost.
        spin(shown, QStringLiteral("UpDown2"), +1, 2);
        f.dialogs.answer(QStringLiteral("Ann"));
        f.dialogs.answer(shopCost);
        click(shown, QStringLiteral("Command1"));
        const QStringList lines = f.main->defaultDocumentText().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 23);
        QCOMPARE(lines.at(8), priceLine);
        QCOMPARE(lines.at(22), costLine);
    }

    // 0.1 x 3 counts as 0.3 before anything is added to it. Unrounded, 0.30000000000000004 plus a price per unit of
    // 5E-16 would write as 0.300000000000001.
    void productsAreRoundedBeforeTheyAreAdded() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        // Three clicks give a quantity of 3, and Text3 follows, so packaging costs 3 x 0.1.
        spin(shown, QStringLiteral("UpDown1"), +1, 3);
        type(shown, QStringLiteral("Text4"), QStringLiteral("0.1"));
        // 5E-16 written out in full, typed as the price per unit. No copies and no shop cost are
        // entered, so nothing else is added.
        type(shown, QStringLiteral("Text2"), QStringLiteral("0.0000000000000005"));
        click(shown, QStringLiteral("Command1"));
        // On failure, the last 30 characters of the report are shown.
        QVERIFY2(f.main->defaultDocumentText().endsWith(QStringLiteral("to: $0.3")),
                 qPrintable(f.main->defaultDocumentText().right(30)));
    }

    // No report when the cost cannot be computed: the user is told which entry to put right, and everything stays.
    void badNumbersAreExplained_data() {
        // Each row gives the quantity of packaging, the price per package, an optional answer for
        // the copies Quick Change, and the message expected.
        QTest::addColumn<QString>("Text3");
        QTest::addColumn<QString>("Text4");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("message");
        // An empty entry is described as "you entered nothing" rather than as a quoted empty
        // string.
        QTest::newRow("packaging left empty") << ""
                                              << ""
                                              << ""
                                              << "The quantity of packaging must be a number (you entered nothing).";
        QTest::newRow("quantity of packaging") << "abc"
                                               << "1.5"
                                               << ""
                                               << "The quantity of packaging must be a number (you entered \"abc\").";
        // Unlike the price per unit, which counts as 0 with a dollar sign, a price per package
        // with one is refused.
        QTest::newRow("price per package with a dollar sign")
            << "10"
            << "$1.50"
            << ""
            << "The price per package must be a number (you entered \"$1.50\").";
        // The copies count set by Quick Change is checked only now, when the report is asked for.
        QTest::newRow("copies by Quick Change")
            << "10"
            << "1.5"
            << "two"
            << "The number of copies for this place must be a number (you entered \"two\").";
        // 1e200 times 1e200 is out of the range of a double, so the message names the product and
        // quotes both entries.
        QTest::newRow("too large")
            << "1e200"
            << "1e200"
            << ""
            << "The quantity of packaging times the price per package is too large to calculate with (you entered "
               "\"1e200\" and \"1e200\").";
    }
    void badNumbersAreExplained() {
        QFETCH(QString, Text3);
        QFETCH(QString, Text4);
        QFETCH(QString, copies);
        QFETCH(QString, message);
        ShellFixture f;
        // Earlier document text, so that the test can prove no report was written over it.
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document"));
        PYGFD* shown = openWindow(f);
        pick(shown, QStringLiteral("DVD"));
        type(shown, QStringLiteral("Text2"), QStringLiteral("0.99"));
        type(shown, QStringLiteral("Text3"), Text3);
        type(shown, QStringLiteral("Text4"), Text4);
        type(shown, QStringLiteral("RichTextBox1"), QStringLiteral("online\nand by post"));
        // The copies Quick Change is used only for the row that gives an answer for it.
        if (!copies.isEmpty()) {
            f.dialogs.answer(copies);
            click(shown, QStringLiteral("Command3"));
        }
        type(shown, QStringLiteral("Text6"), QStringLiteral("Games Corner"));
        // The entries are taken after all the typing, so the comparison below tests only the
        // refused report.
        const QStringList before = entries(shown);
        // Clearing drops the Quick Change call, so the three calls below are the name question,
        // the shop cost question and the message.
        f.dialogs.clear();
        f.dialogs.answer(QStringLiteral("Ann"));
        f.dialogs.answer(QStringLiteral("5"));
        click(shown, QStringLiteral("Command1"));

        QCOMPARE(f.dialogs.calls().size(), 3);
        const ScriptedDialogs::Call& told = f.dialogs.last();
        QCOMPARE(told.kind, Kind::MessageBox);
        QCOMPARE(told.text, message);
        QCOMPARE(told.title, QString());
        // The window stays maximised in front for the user to put the entry right.
        QVERIFY(shownMaximisedInFront(f, shown));
        QCOMPARE(entries(shown), before);
        // The default document keeps its text and stays hidden, and no document kind is set.
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("an earlier document"));
        QVERIFY(!f.main->workspace().isShown(f.main->defaultDocument()));
        QCOMPARE(f.main->documentKind(), QString());
    }

    // Straight after opening the window, with both questions cancelled: no report, the window as it was.
    void reportStraightAfterOpeningIsRefused() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        click(shown, QStringLiteral("Command1"));
        // With nothing queued, both questions are cancelled, and the empty quantity of packaging
        // is refused only after they have been asked.
        QCOMPARE(f.dialogs.calls().size(), 3);
        QCOMPARE(f.dialogs.calls().at(0).text, namePrompt);
        QCOMPARE(f.dialogs.calls().at(1).text, shopCostPrompt);
        QCOMPARE(f.dialogs.last().kind, Kind::MessageBox);
        QCOMPARE(f.dialogs.last().text,
                 QStringLiteral("The quantity of packaging must be a number (you entered nothing)."));
        QVERIFY(shownMaximisedInFront(f, shown));
        // The plain "$" shows that nothing was cleared, unlike the "$ " after a report.
        QCOMPARE(entries(shown), QStringList({"", "", "", "", "", "$", "", "0", "0"}));
        QCOMPARE(f.main->documentKind(), QString());
    }

    // Entries survive Show Menu; closing the window with its close box discards them.
    void entriesLastUntilTheWindowIsClosed() {
        ShellFixture f;
        // QPointer turns to null when the window is deleted, which is what proves that the close
        // box destroys it rather than hiding it.
        QPointer<PYGFD> first = openWindow(f);
        spin(first, QStringLiteral("UpDown2"), +1);
        type(first, QStringLiteral("Text5"), QStringLiteral("9.99"));
        f.trigger("mnuSM");
        // Show Menu only hides the window, so the same instance returns with its count and price.
        QCOMPARE(openWindow(f), first.data());
        QCOMPARE(caption(first, QStringLiteral("Label13")), QStringLiteral("1"));
        // Typing after the starting "$" gives "$9.99".
        QCOMPARE(boxText(first, QStringLiteral("Text5")), QStringLiteral("$9.99"));

        Workspace::frameOf(first)->close();
        // Deletion after the close can be deferred, so the test polls until the pointer is null.
        QTRY_VERIFY(first.isNull());
        f.trigger("mnuSM");
        PYGFD* again = openWindow(f);
        QVERIFY(shownMaximisedInFront(f, again));
        // The new window starts with every entry at its load-time value and with a caption that
        // names no medium.
        QCOMPARE(entries(again), QStringList({"", "", "", "", "", "$", "", "0", "0"}));
        QCOMPARE(caption(again, QStringLiteral("Label3")), priceCaption({}));
    }

    // From the menu to a saved report: Save offers the reports' folder and filter, and the file opens again with the
    // same text.
    void savedReportOpensAgain() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        fillTheExample(f, shown);
        f.dialogs.answer(QStringLiteral("Ann Author"));
        f.dialogs.answer(QStringLiteral("5"));
        click(shown, QStringLiteral("Command1"));
        const QString report = f.main->defaultDocumentText();

        // The reports' folder sits under the program folder, with a trailing slash, which the
        // dialog's initial folder must match exactly.
        const QString folder = f.programFolder() + QStringLiteral("/Distribution Preparation Reports/");
        const QString path = folder + QStringLiteral("Games Corner.distpr");
        // The queued path answers the save dialog, so the file is written without any user choice.
        f.dialogs.answer(path);
        f.trigger("mnuFileSave");
        const ScriptedDialogs::Call saved = f.dialogs.last();
        QCOMPARE(saved.kind, Kind::SaveFile);
        QCOMPARE(saved.file.initialFolder, folder);
        QCOMPARE(saved.file.filter.description, QStringLiteral("Distribution Preparation Reports (*.distpr)"));
        QCOMPARE(saved.file.filter.pattern, QStringLiteral("*.distpr"));
        // The file must exist on disk, not merely have been offered for saving.
        QVERIFY(QFile::exists(path));

        // Open A Distribution Preparation Report, then File > Open.
        f.trigger("mnuSM");
        // The menu's Command16 is expected to present an empty default document before anything is
        // opened.
        QTest::mouseClick(find<QPushButton>(menu(f), QStringLiteral("Command16")), Qt::LeftButton);
        QCOMPARE(f.main->defaultDocumentText(), QString());
        f.dialogs.answer(path);
        f.trigger("mnuFileOpen");
        QCOMPARE(f.dialogs.last().kind, Kind::OpenFile);
        QCOMPARE(f.dialogs.last().file.initialFolder, folder);
        // The opened file's full path becomes the document window's title.
        QCOMPARE(f.main->defaultDocument()->windowTitle(), path);
        // The reopened text must match the report as generated, CRLFs included.
        QCOMPARE(f.main->defaultDocumentText(), report);
    }

    // What the user sees: black window, green labels, line and buttons, yellow boxes and combo box, a white box.
    void windowIsBlackGreenAndYellow() {
        ShellFixture f;
        PYGFD* shown = openWindow(f);
        // The grab is taken while the window is shown maximised, and the coordinates below are the
        // controls' own geometry inside it.
        const QImage image = shown->grab().toImage();
        // (270, 440) lies below the left column and left of the dividing line at x 280, where only
        // the window's background shows.
        QCOMPARE(QColor(image.pixel(270, 440)), QColor(Qt::black));
        for (QLabel* label : shown->findChildren<QLabel*>())
            QVERIFY2(anyGreenIn(image, label->geometry()), qPrintable(label->objectName()));
        // The line is 1 pixel wide, so its centre pixel is the line itself.
        QVERIFY(isGreen(image.pixel(find<QWidget>(shown, QStringLiteral("Line1"))->geometry().center())));
        for (const char* name : {"Command1", "Command2", "Command3"}) {
            const QRect button = find<QWidget>(shown, QString::fromLatin1(name))->geometry();
            // The buttons are sampled 3 pixels inside their left edge at mid-height, away from
            // their centred captions.
            QVERIFY2(isGreen(image.pixel(button.left() + 3, button.center().y())), name);
        }
        for (const char* name : {"Text2", "Text3", "Text4", "Text6"}) {
            const QRect box = find<QWidget>(shown, QString::fromLatin1(name))->geometry();
            // These boxes are empty, so their centre pixel shows the plain box background.
            QVERIFY2(QColor(image.pixel(box.center())) == QColor(255, 255, 0), name);
        }
        const QRect combo = find<QWidget>(shown, QStringLiteral("Combo1"))->geometry();
        // The combo box is sampled 20 pixels in from its left edge, inside its text field.
        QCOMPARE(QColor(image.pixel(combo.left() + 20, combo.center().y())), QColor(255, 255, 0));
        const QRect richText = find<QWidget>(shown, QStringLiteral("RichTextBox1"))->geometry();
        QCOMPARE(QColor(image.pixel(richText.center())), QColor(Qt::white));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DistributionWindowTest)
#include "tst_distributionwindow.moc"
