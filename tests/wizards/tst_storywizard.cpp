// The story wizard driven as a user drives it: from the menu form to the story in the document window, then
// File > Save and File > Open.

#include "ControlTable.h"
#include "Golden.h"
#include "SaveAndOpen.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "wizards/CASFSDG.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Drives the story page as a user would, through a ShellFixture: each test opens the page with the
// menu form's Command6 button, types into the six rich text boxes, queues answers on the scripted
// dialogs and clicks Command1. Then it inspects the default document's text and kind, and which
// windows the workspace shows. Answers must be queued before the click, because both input boxes
// are asked during it; generate keeps that order, author first and story name second. Expected
// texts come from golden files or are built from runs of "\r\n", and the last test passes the
// result to saveThenOpen.
const QString authorPrompt = QStringLiteral("Enter Your Name:");
// Compared word for word with the second input box's text, so its wording and spelling must match
// what the page asks.
const QString storyNamePrompt = QStringLiteral(
    "Please enter the name of the story that you are about to start to create. If you don't want to name this story "
    "with it's own name just enter the name of the game that this story is for and then click the OK button or push "
    "the enter button on your keyboard.");

// Looked up by object name; the tests use it to check that the menu form stays hidden while the
// story page or the document is in front.
Form1* menu(const ShellFixture& f) {
    return f.main->workspace().find<Form1>(QStringLiteral("Form1"));
}

// Looked up afresh on every call rather than cached, so after the user closes the page the lookup
// finds the new page that Command6 creates.
CASFSDG* storyPage(const ShellFixture& f) {
    return f.main->workspace().find<CASFSDG>(QStringLiteral("CASFSDG"));
}

// The menu form's "Create A Story For Story-Driven-Games".
CASFSDG* openStoryPage(const ShellFixture& f) {
    // When the page already exists, hidden by generate or by mnuSM, this gives back the same
    // object rather than a new one, as generatingTwiceGivesEmptyParts checks.
    click(menu(f), QStringLiteral("Command6"));
    return storyPage(f);
}

// Boxes are named RichTextBox1 to RichTextBox6, so n runs from 1 to 6; for example, n = 3 finds
// "RichTextBox3".
RichTextBox* box(const QWidget* page, int n) {
    return find<RichTextBox>(page, QStringLiteral("RichTextBox") + QString::number(n));
}

// Types the parts of the golden "filled" story, with their line breaks.
void fillEveryBox(const QWidget* page) {
    // Typed with plain "\n", while the boxes read back and the golden text use "\r\n";
    // pageKeepsItsTextUntilClosed shows one "\n" coming back as "\r\n".
    const QStringList parts = {QStringLiteral("Fog rolls over the harbour.\nA bell rings twice."),
                               QStringLiteral("RichTextBox2"),
                               QStringLiteral("\nafter an empty line"),
                               QStringLiteral("RichTextBox4"),
                               QStringLiteral("RichTextBox5"),
                               QStringLiteral("ends with a line break\n")};
    for (int n = 1; n <= 6; ++n)
        type(box(page, n), parts[n - 1]);
}

// "Generate Your Story", answering the two input boxes with `author` and `storyName` (an empty text is Cancel).
void generate(ShellFixture& f, const QString& author, const QString& storyName) {
    // The first queued answer goes to the author prompt and the second to the story name prompt;
    // an empty answer stands for Cancel.
    f.dialogs.answer(author);
    f.dialogs.answer(storyName);
    click(storyPage(f), QStringLiteral("Command1"));
}

} // namespace

class StoryWizardTest : public QObject {
    Q_OBJECT

private slots:
    // Applies the application look once for every test, so the colour checks in
    // pageIsBlackAndGreen see the program's own palette rather than the platform default.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void menuButtonOpensThePageMaximised() {
        ShellFixture f;
        CASFSDG* page = openStoryPage(f);
        QVERIFY(shownMaximisedInFront(f, page));
        QCOMPARE(page->windowTitle(), QStringLiteral("Create A Story For Story-Driven-Games"));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
    }

    void pageHoldsItsControls_data() {
        QTest::addColumn<Control>("control");
        using enum Control::Kind;
        // Text and tool tip default to empty; a Label sized to its caption is given a place of
        // width and height 0, so only its position is fixed.
        const auto row = [](const char* name, Control::Kind kind, QRect place, const QString& text = {},
                            const QString& toolTip = {}) {
            QTest::newRow(name) << Control{name, kind, place, text, toolTip};
        };
        row("Line1", Line, {408, 8, 1, 449});
        row("Label1", Label, {8, 8, 0, 0}, "1. Set the scene for your story like you would in a novel.");
        row("RichTextBox1", RichText, {8, 32, 385, 65}, {},
            "Start setting the scene. Get the reader/listener in the mood that you want!");
        row("Label2", Label, {8, 112, 0, 0}, "2. Introduce and describe the character like you would in a novel.");
        row("RichTextBox2", RichText, {8, 136, 385, 73}, {},
            "Start to introduce the characters that are in the story just like in real novels!");
        row("Label3", WrappedLabel, {8, 224, 369, 33},
            "3. Start explaining the goals and what has to be done but remember not to say how to do it.");
        row("RichTextBox3", RichText, {8, 264, 385, 73}, {},
            "Start to explain the goals tand tasks that have to be completed in the game!");
        row("Label4", WrappedLabel, {8, 352, 377, 33},
            "4. Just like in a novel start telling the story of the character as the character starts his or her "
            "adventure or expedition.");
        row("RichTextBox4", RichText, {8, 392, 385, 65}, {},
            "Start to tell the story from only one characters point of view. You can do more than one but it's much "
            "harder!");
        row("Label5", WrappedLabel, {424, 8, 313, 33},
            "5. Start explaining the end part of the characters adventure or expedition including the difficulties and "
            "easy things.");
        row("RichTextBox5", RichText, {424, 48, 345, 65}, {},
            "Start the end part of the story and mention the things that you had to overcome!");
        row("Label6", WrappedLabel, {424, 128, 345, 33},
            "6. Create an ending for the story and then if you wish to do a sequal later write the ending so that a "
            "sequal can be made.");
        row("RichTextBox6", RichText, {424, 168, 345, 73}, {},
            "Now write the ending just like you would for a real novel. If it's going to be continued in a sequal of "
            "the "
            "game leave the ending open enough for you to make the sequal.");
        row("Command1", Button, {424, 256, 345, 57}, "Generate Your Story");
    }
    void pageHoldsItsControls() {
        QFETCH(Control, control);
        ShellFixture f;
        CASFSDG* page = openStoryPage(f);
        checkControl(page, control);
        // A failed check inside checkControl does not stop this slot, so it returns here before
        // the extra label check runs.
        if (QTest::currentTestFailed())
            return;
        // A label sized to its caption stays left of the dividing line.
        if (control.kind == Control::Label)
            QVERIFY(find<QWidget>(page, control.name)->geometry().right() < 408);
    }

    void keyboardGoesThroughTheBoxesToTheButton() {
        ShellFixture f;
        CASFSDG* page = openStoryPage(f);
        box(page, 1)->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget()->objectName()};
        // Seven names: the starting box plus six Tab presses, the sixth of which should land on
        // Command1.
        while (visited.size() < 7) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"RichTextBox1", "RichTextBox2", "RichTextBox3", "RichTextBox4", "RichTextBox5",
                                       "RichTextBox6", "Command1"}));
    }

    // What the user sees: black page, green labels, line and button face, white boxes.
    void pageIsBlackAndGreen() {
        ShellFixture f;
        CASFSDG* page = openStoryPage(f);
        const QImage image = page->grab().toImage();
        // Both points are bare background. (400, 440) lies between RichTextBox4's right edge at
        // 393 and the line at 408; (600, 400) lies below Command1, which ends at y 313.
        QCOMPARE(QColor(image.pixel(400, 440)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(600, 400)), QColor(Qt::black));
        for (QLabel* label : page->findChildren<QLabel*>())
            QVERIFY2(anyGreenIn(image, label->geometry()), qPrintable(label->objectName()));
        // Line1 is 1 pixel wide at x 408 and runs from y 8 to 457, so (408, 200) falls on it.
        QVERIFY(isGreen(image.pixel(408, 200))); // the dividing line
        QWidget* button = find<QWidget>(page, QStringLiteral("Command1"));
        // Three pixels inside the button's left edge at mid height, so the sample is on the face
        // rather than on the caption.
        QVERIFY(isGreen(image.pixel(button->geometry().left() + 3, button->geometry().center().y())));
        for (int n = 1; n <= 6; ++n)
            QCOMPARE(QColor(image.pixel(box(page, n)->geometry().center())), QColor(Qt::white));
    }

    void generateHandsTheStoryOverAndEmptiesThePage() {
        ShellFixture f;
        // Seeds an earlier text and kind, so the test shows that generate replaces both rather
        // than leaving them.
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document\r\nof two lines"));
        f.main->setDocumentKind(QStringLiteral("DesignDoc"));
        QPointer<CASFSDG> page = openStoryPage(f);
        fillEveryBox(page);
        generate(f, QStringLiteral("Ann Author"), QStringLiteral("The Lighthouse Keeper"));

        // Two questions in this order, each with the program's own title and no default text.
        const QList<ScriptedDialogs::Call> asked = f.dialogs.calls();
        // Exactly two dialogs: the two input boxes, with no extra message box.
        QCOMPARE(asked.size(), 2);
        QStringList prompts;
        for (const ScriptedDialogs::Call& call : asked) {
            QCOMPARE(call.kind, Kind::InputBox);
            QCOMPARE(call.title, QString());
            QCOMPARE(call.defaultText, QString());
            prompts << call.text;
        }
        QCOMPARE(prompts, QStringList({authorPrompt, storyNamePrompt}));

        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("story/filled.txt")));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->activeDocument(), f.main->defaultDocument());
        QCOMPARE(f.main->documentKind(), QStringLiteral("SFStoryDrivenGames"));
        // The QPointer becomes null if the page is deleted, so a live pointer shows that generate
        // only hid the page.
        QVERIFY(page); // hidden, not closed
        QVERIFY(!f.main->workspace().isShown(page));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        // The boxes are emptied after generating, which is why a second story from the same page
        // has empty parts.
        for (int n = 1; n <= 6; ++n)
            QVERIFY2(box(page, n)->text().isEmpty(), qPrintable(QString::number(n)));
    }

    void bothNamesCancelledWithEveryBoxEmpty() {
        ShellFixture f;
        openStoryPage(f);
        generate(f, QString(), QString());
        QCOMPARE(f.dialogs.calls(Kind::InputBox).size(), 2);
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("story/empty.txt")));
        // With both names cancelled, the name line is empty and "By: " has no author. The 13 line
        // breaks are 3 before the first part plus 2 before each of the other five, all parts being
        // empty.
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("\r\nBy: ") + QStringLiteral("\r\n").repeated(13));
        QCOMPARE(f.main->documentKind(), QStringLiteral("SFStoryDrivenGames"));
    }

    // The second story, from the same page shown again, has the two name lines and empty parts.
    void generatingTwiceGivesEmptyParts() {
        ShellFixture f;
        QPointer<CASFSDG> page = openStoryPage(f);
        fillEveryBox(page);
        generate(f, QStringLiteral("Ann Author"), QStringLiteral("The Lighthouse Keeper"));
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("story/filled.txt")));

        // After mnuSM goes back to the menu, Command6 must give back the very same hidden page.
        f.trigger("mnuSM");
        QCOMPARE(openStoryPage(f), page.data());
        QVERIFY(shownMaximisedInFront(f, page));
        generate(f, QStringLiteral("Bo"), QStringLiteral("Tide"));
        // The same 13 breaks as with every box empty: the first story emptied the boxes, so only
        // the two name lines differ.
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("Tide\r\nBy: Bo") + QStringLiteral("\r\n").repeated(13));
    }

    // A half-written story survives the menu; a page the user closed comes back empty.
    void pageKeepsItsTextUntilClosed() {
        ShellFixture f;
        QPointer<CASFSDG> page = openStoryPage(f);
        type(box(page, 3), QStringLiteral("find the key\nopen the gate"));
        f.trigger("mnuSM");
        QCOMPARE(openStoryPage(f), page.data());
        // Typed text survives hiding the page, read back with "\r\n" line breaks.
        QCOMPARE(box(page, 3)->text(), QStringLiteral("find the key\r\nopen the gate"));

        // Closing the frame deletes the page, but not at once, so QTRY_VERIFY waits until the
        // QPointer goes null.
        Workspace::frameOf(page)->close();
        QTRY_VERIFY(page.isNull());
        f.trigger("mnuSM");
        CASFSDG* again = openStoryPage(f);
        QVERIFY(shownMaximisedInFront(f, again));
        QCOMPARE(box(again, 3)->text(), QString());
        generate(f, QStringLiteral("Ann"), QStringLiteral("Gate"));
        // The new page starts empty, so only the name lines carry text.
        QCOMPARE(f.main->defaultDocumentText(),
                 QStringLiteral("Gate\r\nBy: Ann") + QStringLiteral("\r\n").repeated(13));
    }

    // From the menu to a saved file: Save offers the stories' folder and filter, and the file opens again with the
    // same text.
    void savedStoryOpensAgain() {
        ShellFixture f;
        CASFSDG* page = openStoryPage(f);
        type(box(page, 1), QStringLiteral("Fog rolls in."));
        type(box(page, 6), QStringLiteral("The light goes out.\nThe end."));
        generate(f, QStringLiteral("Ann"), QStringLiteral("The Lighthouse Keeper"));
        const QString story = f.main->defaultDocumentText();
        // Four empty parts between the first and the sixth, each after one empty line.
        QCOMPARE(story, QStringLiteral("The Lighthouse Keeper\r\nBy: Ann\r\n\r\n\r\nFog rolls in.") +
                            QStringLiteral("\r\n").repeated(2 * 5) + QStringLiteral("The light goes out.\r\nThe end."));

        // The expected file name is the story name given to generate with ".sdgs" added; the
        // folder and filter are what Save must offer.
        saveThenOpen(f, QStringLiteral("Story Driven Game Stories"), QStringLiteral("The Lighthouse Keeper.sdgs"),
                     QStringLiteral("Story Driven Games Stories (*.sdgs)"), QStringLiteral("*.sdgs"));
    }
};

QTEST_MAIN(StoryWizardTest)
#include "tst_storywizard.moc"
