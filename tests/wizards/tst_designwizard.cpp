// The design-document wizard driven as a user drives it: from the menu form through the four pages to the built
// document, then File > Save and File > Open.

#include "ControlTable.h"
#include "Golden.h"
#include "Pixels.h"
#include "SaveAndOpen.h"
#include "UserActions.h"
#include "WhenDialogShows.h"
#include "launcher/Form1.h"
#include "platform/QtDialogs.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmDocument.h"
#include "wizards/CADD.h"
#include "wizards/CADD2.h"
#include "wizards/CADD3.h"
#include "wizards/CADD4.h"

#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextBlock>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// The pages in the order their Next buttons lead. openPages walks this list, so the order here is
// the wizard's order.
const QStringList pageNames = {QStringLiteral("CADD"), QStringLiteral("CADD2"), QStringLiteral("CADD3"),
                               QStringLiteral("CADD4")};

// Returns null for a page that has not been created yet. nextShowsTheNextPageOnce and
// pageClosedBeforeTheBuildGivesEmptyTexts rely on this.
QWidget* page(const ShellFixture& f, const QString& name) {
    return f.main->workspace().find<QWidget>(name);
}

// The menu form's "Create A Design Document", then "Next" on each page up to `last`.
void openPages(const ShellFixture& f, const QString& last = QStringLiteral("CADD4")) {
    // The menu form's Command1 opens the first page. The loop then clicks Next on each page before
    // `last`. For example, last = "CADD2" clicks Form1 and then CADD's Next only, while the
    // default clicks three Next buttons. `last` must name a page in pageNames. Otherwise the loop
    // also clicks CADD4's Command1, which builds the document.
    click(f.main->workspace().find<Form1>(QStringLiteral("Form1")), QStringLiteral("Command1"));
    for (const QString& name : pageNames) {
        if (name == last)
            return;
        click(page(f, name), QStringLiteral("Command1"));
    }
}

// The boxes of the four pages, in the order the builder empties them.
QList<QPair<QString, QString>> allBoxes() {
    // The two single-line boxes come first, then the rich text boxes page by page. With the counts
    // below that is 2 + 6 + 6 + 7 + 2 = 23 boxes.
    QList<QPair<QString, QString>> boxes = {{QStringLiteral("CADD"), QStringLiteral("Text1")},
                                            {QStringLiteral("CADD"), QStringLiteral("Text2")}};
    // Each page's rich text boxes are numbered from 1 up to its count. CADD3 has seven boxes,
    // CADD4 only two.
    const QList<QPair<QString, int>> richTextBoxes = {{QStringLiteral("CADD"), 6},
                                                      {QStringLiteral("CADD2"), 6},
                                                      {QStringLiteral("CADD3"), 7},
                                                      {QStringLiteral("CADD4"), 2}};
    for (const auto& [name, count] : richTextBoxes) {
        for (int n = 1; n <= count; ++n)
            boxes.append({name, QStringLiteral("RichTextBox") + QString::number(n)});
    }
    return boxes;
}

// A box is either a QLineEdit (Text1, Text2) or a RichTextBox. The name must be one of these two
// kinds, because any other widget fails the second cast.
QString boxText(const ShellFixture& f, const QString& pageName, const QString& box) {
    QWidget* widget = find<QWidget>(page(f, pageName), box);
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    // RichTextBox::text() gives line breaks as CR LF, which is why the expected texts in these
    // tests use "\r\n" where "\n" was typed.
    return qobject_cast<plotvane::RichTextBox*>(widget)->text();
}

// Fills every box with its own page and name, three of them with line breaks (the golden "filled" document).
void fillEveryBox(const ShellFixture& f) {
    // Each box starts empty, so typing leaves exactly "Page.Box" in it, the same text filledBoxes
    // gives the composer test.
    for (const auto& [pageName, box] : allBoxes())
        type(find<QWidget>(page(f, pageName), box), pageName + QLatin1Char('.') + box);
    // Three boxes are cleared and typed again with line breaks, matching the three multi-line
    // boxes of filledBoxes, so the built document equals filled.txt.
    plotvane::RichTextBox* withBreaks = find<plotvane::RichTextBox>(page(f, QStringLiteral("CADD")), "RichTextBox1");
    withBreaks->clear();
    type(withBreaks, QStringLiteral("First line\nsecond line"));
    withBreaks = find<plotvane::RichTextBox>(page(f, QStringLiteral("CADD2")), "RichTextBox3");
    withBreaks->clear();
    type(withBreaks, QStringLiteral("\nafter an empty line\n\nand another"));
    withBreaks = find<plotvane::RichTextBox>(page(f, QStringLiteral("CADD4")), "RichTextBox2");
    withBreaks->clear();
    type(withBreaks, QStringLiteral("ends with a line break\n"));
}

// Counts the MDI frames whose widget has this object name, so a page opened twice shows as 2.
// Frames without a widget are skipped.
int framesHolding(const ShellFixture& f, const QString& name) {
    int count = 0;
    for (QMdiSubWindow* frame : f.main->clientArea()->subWindowList()) {
        if (frame->widget() && frame->widget()->objectName() == name)
            ++count;
    }
    return count;
}

// Keeps only the horizontal bits of each block's alignment, so a vertical flag never makes two
// otherwise equal alignments differ.
QList<Qt::Alignment> alignments(const QTextDocument* document) {
    QList<Qt::Alignment> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        found << (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    return found;
}

} // namespace

class DesignWizardTest : public QObject {
    Q_OBJECT

private slots:
    // Applies the program's look once before any test, so the colour checks see the program's
    // palette and style.
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    // One row per control, named "Page.Control", with its kind, geometry, caption and tool tip,
    // which checkControl compares against the live widget.
    void pagesHoldTheirControls_data() {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<Control>("control");
        using enum Control::Kind;
        // The same prompt text is shared by the wrapped labels on CADD, CADD2 and CADD3.
        const QString hint =
            QStringLiteral("PLEASE CLICK THE BUTTON BELOW THIS MESSAGE TO GO TO THE NEXT PART. THANK-YOU!!");
        // Two paragraphs joined by CR LF, so the label's text holds that break itself.
        const QString message =
            QStringLiteral("Give a full description of the files and file types that you will use for the rendering "
                           "and animation of the characters and objects in the game.") +
            QStringLiteral("\r\n") +
            QStringLiteral("Make sure that you don't change them after you write the design document, otherwise you "
                           "will have to re-do the design document and then show it to your teacher(s), your boss, the "
                           "sponsors for the game and it's creation and your design team and then you'll have to get "
                           "them to agree on all of your changes!");
        // Text and tool tip default to empty strings for controls that carry neither, such as
        // lines.
        const auto row = [](const char* pageName, const char* name, Control::Kind kind, QRect place,
                            const QString& text = {}, const QString& toolTip = {}) {
            QTest::addRow("%s.%s", pageName, name)
                << QString::fromLatin1(pageName) << Control{name, kind, place, text, toolTip};
        };
        // Line1 is a vertical rule one pixel wide between the page's two columns.
        row("CADD", "Line1", Line, {368, 8, 1, 505});
        row("CADD", "Label1", Label, {8, 8, 0, 0}, "Name of Game:");
        row("CADD", "Text1", TextBox, {8, 32, 345, 25}, {}, "Enter the game's name!");
        row("CADD", "Label2", Label, {8, 72, 0, 0}, "Enter A Design History:");
        row("CADD", "RichTextBox1", RichText, {8, 96, 345, 57}, {}, "Enter a brief history of the game!");
        row("CADD", "Label3", Label, {120, 168, 0, 0}, "GAME OVERVIEW");
        row("CADD", "Label4", Label, {8, 192, 0, 0}, "What type of Game is This?:");
        row("CADD", "Text2", TextBox, {8, 216, 345, 27}, {},
            "What type of game is this? Is it an FPS (First Person Shooter), RPG (Role-Playing Game), Adventure.... "
            "You get the idea!");
        row("CADD", "Label5", Label, {8, 256, 0, 0}, "Game Ideas:");
        row("CADD", "RichTextBox2", RichText, {8, 280, 345, 57}, {},
            "List all of your ideas which you have had since you originally came up with an idea for the game!");
        row("CADD", "Label6", Label, {8, 352, 0, 0}, "Location That This Game Takes Place In:");
        row("CADD", "RichTextBox3", RichText, {8, 376, 345, 49}, {},
            "What location is the game set in... A desert, a tropical island... You get the idea!");
        row("CADD", "Label7", Label, {384, 16, 0, 0}, "Players:");
        row("CADD", "RichTextBox4", RichText, {384, 40, 385, 49}, {},
            "Give a complete description of each character and when they come into the game!");
        row("CADD", "Label8", Label, {384, 96, 0, 0}, "Main Objective:");
        row("CADD", "RichTextBox5", RichText, {384, 120, 385, 49}, {},
            "What is the main objective of the game? Is it to get off an island?... You get the idea!");
        row("CADD", "Label9", Label, {384, 184, 0, 0}, "Game Overview:");
        row("CADD", "RichTextBox6", RichText, {384, 208, 385, 49}, {},
            "An overview of the game. Include the differences between this game and other games!");
        row("CADD", "Label10", WrappedLabel, {384, 272, 385, 33}, hint);
        row("CADD", "Command1", Button, {384, 320, 385, 41}, "Next");
        row("CADD2", "Line1", Line, {328, 8, 1, 401});
        row("CADD2", "Label1", Label, {128, 8, 0, 0}, "FEATURES");
        row("CADD2", "Label2", Label, {8, 40, 0, 0}, "General Features:");
        row("CADD2", "RichTextBox1", RichText, {8, 64, 305, 49}, {}, "List the features that are in your game!");
        row("CADD2", "Label3", Label, {8, 128, 0, 0}, "Multiplayer Features:");
        row("CADD2", "RichTextBox2", RichText, {8, 152, 305, 49}, {},
            "List the multiplayer features that are in your game. If you don't have any but might add them in the next "
            "version say so!");
        row("CADD2", "Label4", Label, {8, 216, 0, 0}, "Editor:");
        row("CADD2", "RichTextBox3", RichText, {8, 240, 305, 57}, {},
            "Does your game have a game editior? If so explain it and it's capabilities. Are there other levels that "
            "are available through expansion packs or downloads from the internet. If your game doesn't have a game "
            "editor say so and if you want to include one in the next version or the future, say so!");
        row("CADD2", "Label5", Label, {432, 8, 0, 0}, "THE GAME WORLD");
        row("CADD2", "Label6", Label, {344, 40, 0, 0}, "Overview:");
        row("CADD2", "RichTextBox4", RichText, {344, 64, 289, 49}, {},
            "An overview of your games gameworld. Make this a complete overview of the game!");
        row("CADD2", "Label7", Label, {344, 128, 0, 0}, "Key Locations:");
        row("CADD2", "RichTextBox5", RichText, {344, 152, 289, 49}, {},
            "List all the key locations in your game and make sure that you include a full description of each key "
            "location in your game!");
        row("CADD2", "Label8", Label, {344, 216, 0, 0}, "Objects:");
        row("CADD2", "RichTextBox6", RichText, {344, 240, 289, 57}, {},
            "List all the objects that are in your game. Make sure you include what they do, where they are found and "
            "when they become available to the end user!");
        row("CADD2", "Label10", WrappedLabel, {344, 304, 289, 33}, hint);
        row("CADD2", "Command1", Button, {344, 352, 281, 41}, "Next");
        row("CADD3", "Line1", Line, {320, 8, 1, 449});
        row("CADD3", "Label1", Label, {88, 8, 0, 0}, "GRAPHICS");
        row("CADD3", "Label2", Label, {8, 40, 0, 0}, "Rendering / 3D Engine:");
        row("CADD3", "RichTextBox1", RichText, {8, 64, 297, 57}, {},
            "Give a complete description of the rendering engine. This can be a 2D or 3D rendering engine. Include "
            "things like file formats that will be used, what models and how they will be used and also include any "
            "ideas that you have on using a different rendering/3D engine in future versions of the game!");
        row("CADD3", "Label3", Label, {88, 136, 0, 0}, "GAME CHARACTERS");
        row("CADD3", "Label4", Label, {8, 168, 0, 0}, "Main Character:");
        row("CADD3", "RichTextBox2", RichText, {8, 192, 297, 49}, {},
            "List all the main characters (good guys) and give a complete description of them.");
        row("CADD3", "Label5", Label, {8, 256, 0, 0}, "Enemies:");
        row("CADD3", "RichTextBox3", RichText, {8, 280, 297, 49}, {},
            "List all of the Enemies (bad guys) in the game and give a full description of them!");
        row("CADD3", "Label6", Label, {112, 344, 0, 0}, "WEAPONS");
        row("CADD3", "Label7", Label, {8, 376, 0, 0}, "Types:");
        row("CADD3", "RichTextBox4", RichText, {8, 400, 297, 57}, {},
            "List every type of weapon that is in your game and give a complete description for each weapon!");
        row("CADD3", "Label8", Label, {376, 8, 0, 0}, "SOUND AND MUSICAL EFFECTS");
        row("CADD3", "Label9", Label, {336, 40, 0, 0}, "Music:");
        row("CADD3", "RichTextBox5", RichText, {336, 64, 257, 57}, {},
            "List all the music that will be used in the game. Make sure that for each music file you include the file "
            "type and the name of the program it was made with!");
        row("CADD3", "Label10", Label, {336, 136, 0, 0}, "Sound Design:");
        row("CADD3", "RichTextBox6", RichText, {336, 160, 257, 49}, {},
            "List all the sound effects that you are using in your game and/or have made. Include their file types and "
            "also include the name of the program that they were made with!");
        row("CADD3", "Label11", Label, {424, 224, 0, 0}, "APPENDIX A,B,C");
        row("CADD3", "Label12", Label, {336, 248, 0, 0}, "Additional Information, Ideas:");
        row("CADD3", "RichTextBox7", RichText, {336, 272, 257, 57}, {},
            "List any additional information... This can be anything to do with the game that you want to include!");
        row("CADD3", "Label13", WrappedLabel, {336, 344, 257, 41}, hint);
        row("CADD3", "Command1", Button, {328, 400, 265, 41}, "Next");
        row("CADD4", "Label1", Label, {72, 8, 0, 0}, "USER INTERFACE");
        row("CADD4", "RichTextBox1", RichText, {8, 32, 273, 57}, {},
            "Give a complete description of the user interface and make sure that you completely describe everything "
            "that you list!");
        // Unlike the other plain labels, this one is given a full size (257 x 25).
        row("CADD4", "Label2", Label, {16, 104, 257, 25}, "CHARACTER RENDERING AND ANIMATION");
        row("CADD4", "RichTextBox2", RichText, {8, 144, 273, 57}, {},
            "Please read the message that is next to this textbox!");
        // On CADD4 the line is horizontal, 25 pixels long, and links RichTextBox2 to the message
        // label on its right.
        row("CADD4", "Line1", Line, {288, 176, 25, 1});
        row("CADD4", "Label4", WrappedLabel, {320, 144, 353, 113}, message);
        row("CADD4", "Label3", WrappedLabel, {8, 216, 265, 33},
            "Now please click the button just below this message to build the design document. Thank-you!!");
        // The three option buttons stack 32 pixels apart. Only Option2 is 281 wide rather than
        // 273.
        row("CADD4", "Option1", Option, {8, 264, 273, 25}, "Set Design Document to normal (left)",
            "The Design Document will be generated on the left like the default settings.");
        row("CADD4", "Option2", Option, {8, 296, 281, 25}, "Set Design Document to Center",
            "The Design Document will be centered.");
        row("CADD4", "Option3", Option, {8, 328, 273, 25}, "Set Design Document to Right",
            "The Design Document will be set to the right. This is opposite to the normal setting.");
        row("CADD4", "Command1", Button, {8, 376, 273, 49}, "Create Your Design Document");
    }
    // Each row builds a fresh shell and opens all four pages, since every page stays open beneath
    // the next one.
    void pagesHoldTheirControls() {
        QFETCH(QString, pageName);
        QFETCH(Control, control);
        ShellFixture f;
        openPages(f);
        checkControl(page(f, pageName), control);
    }

    // Captions are gathered in wizard order, which also checks that each page is still shown after
    // later pages opened over it.
    void pagesHaveTheirCaptions() {
        ShellFixture f;
        openPages(f);
        QStringList captions;
        for (const QString& name : pageNames) {
            captions << page(f, name)->windowTitle();
            // Each page stays open beneath the next one.
            QVERIFY(f.main->workspace().isShown(page(f, name)));
        }
        QCOMPARE(captions, QStringList({QStringLiteral("Create A Design Document Stage 1"),
                                        QStringLiteral("Create A Design Document Stage 2"),
                                        QStringLiteral("Create A Design Document Stage 3"),
                                        QStringLiteral("Create A Design Document Stage 4")}));
        // After the walk, the last page opened is the one in front.
        QVERIFY(shownMaximisedInFront(f, page(f, QStringLiteral("CADD4"))));
        // CADD2's labels skip from Label8 to Label10, and no Label9 may exist there.
        QVERIFY(!page(f, QStringLiteral("CADD2"))->findChild<QLabel*>(QStringLiteral("Label9")));
    }

    // What the user sees: black page, green labels, line and button face, a yellow and a white box.
    void pagesAreBlackAndGreen_data() {
        // Each point lies on the page's black background just beside or below its Line1. For
        // example, CADD's line stands at x 368 and runs down to y 513, so (370, 500) is two pixels
        // right of it.
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QPoint>("background");
        QTest::newRow("CADD") << QStringLiteral("CADD") << QPoint(370, 500);
        QTest::newRow("CADD2") << QStringLiteral("CADD2") << QPoint(330, 400);
        QTest::newRow("CADD3") << QStringLiteral("CADD3") << QPoint(322, 450);
        QTest::newRow("CADD4") << QStringLiteral("CADD4") << QPoint(300, 420);
    }
    // Only the page under test is opened, so it is the window in front when grabbed.
    void pagesAreBlackAndGreen() {
        QFETCH(QString, pageName);
        QFETCH(QPoint, background);
        ShellFixture f;
        openPages(f, pageName);
        QWidget* shown = page(f, pageName);
        const QImage image = shown->grab().toImage();
        QCOMPARE(QColor(image.pixel(background)), QColor(Qt::black));
        // Every label and option button must show some green within its own area. The check
        // applies to all of them, not a chosen few.
        for (QLabel* label : shown->findChildren<QLabel*>())
            QVERIFY2(anyGreenIn(image, label->geometry()), qPrintable(label->objectName()));
        for (QRadioButton* option : shown->findChildren<QRadioButton*>())
            QVERIFY2(anyGreenIn(image, option->geometry()), qPrintable(option->objectName()));
        QWidget* line = find<QWidget>(shown, QStringLiteral("Line1"));
        QVERIFY(isGreen(image.pixel(line->geometry().center())));
        QWidget* next = find<QWidget>(shown, QStringLiteral("Command1"));
        // Samples three pixels in from the left edge at mid-height, on the button face clear of
        // its caption.
        QVERIFY(isGreen(image.pixel(next->geometry().left() + 3, next->geometry().center().y())));
        QWidget* richTextBox = find<QWidget>(shown, QStringLiteral("RichTextBox1"));
        // The rich text box must be white at its centre. Only CADD has a Text1 line edit, which is
        // yellow, so findChild guards that check.
        QCOMPARE(QColor(image.pixel(richTextBox->geometry().center())), QColor(Qt::white));
        if (auto* textBox = shown->findChild<QLineEdit*>(QStringLiteral("Text1")))
            QCOMPARE(QColor(image.pixel(textBox->geometry().center())), QColor(255, 255, 0));
    }

    // Each option button shows its round indicator beside its caption, so that the user sees which one is chosen.
    void optionButtonsShowTheirIndicators() {
        // Option2 is chosen first, so the check sees one checked indicator and two unchecked ones.
        ShellFixture f;
        openPages(f);
        QWidget* last = page(f, QStringLiteral("CADD4"));
        click(last, QStringLiteral("Option2"));
        const QImage image = last->grab().toImage();
        for (const char* name : {"Option1", "Option2", "Option3"}) {
            auto* option = find<QRadioButton>(last, QString::fromLatin1(name));
            QStyleOptionButton styleOption;
            styleOption.initFrom(option);
            // The indicator rectangle is in the button's own coordinates. Adding the button's
            // position maps each pixel into the page image.
            const QRect indicator =
                option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &styleOption, option);
            int bright = 0;
            for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                for (int x = indicator.left(); x <= indicator.right(); ++x)
                    bright += qGray(image.pixel(option->pos() + QPoint(x, y))) > 128;
            }
            // The indicator must have more bright pixels than its width. For example, a
            // 13-pixel-wide indicator needs at least 14 pixels with grey above 128.
            QVERIFY2(bright > indicator.width(), name);
        }
    }

    void keyboardFollowsTheColumns_data() {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("CADD") << QStringLiteral("CADD") << QStringList{"Text1",        "RichTextBox1", "Text2",
                                                                       "RichTextBox2", "RichTextBox3", "RichTextBox4",
                                                                       "RichTextBox5", "RichTextBox6", "Command1"};
        QTest::newRow("CADD2") << QStringLiteral("CADD2")
                               << QStringList{"RichTextBox1", "RichTextBox2", "RichTextBox3", "RichTextBox4",
                                              "RichTextBox5", "RichTextBox6", "Command1"};
        QTest::newRow("CADD3") << QStringLiteral("CADD3")
                               << QStringList{"RichTextBox1", "RichTextBox2", "RichTextBox3", "RichTextBox4",
                                              "RichTextBox5", "RichTextBox6", "RichTextBox7", "Command1"};
        // On CADD4 the focus order runs from the Create button on to the options, even though the
        // options sit above it.
        QTest::newRow("CADD4") << QStringLiteral("CADD4") << QStringList{"RichTextBox1", "RichTextBox2", "Command1",
                                                                         "Option1",      "Option2",      "Option3"};
    }
    void keyboardFollowsTheColumns() {
        QFETCH(QString, pageName);
        QFETCH(QStringList, order);
        ShellFixture f;
        openPages(f, pageName);
        QWidget* shown = page(f, pageName);

        // The keyboard order of the page's controls.
        QStringList chain;
        // Walks the focus chain from the first expected control, keeping only the page's direct
        // children that accept Tab. This skips inner widgets such as viewports and scroll bars,
        // and stops once as many names as expected are gathered.
        for (QWidget* w = find<QWidget>(shown, order.first()); chain.size() < order.size(); w = w->nextInFocusChain()) {
            if (w->parentWidget() == shown && (w->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
        }
        QCOMPARE(chain, order);

        // Tab follows it; a group of option buttons is one stop, the option buttons within it are reached with the
        // arrow keys.
        QStringList stops = order;
        // A group of option buttons is one Tab stop, so only Option1 stays in the expected stops.
        stops.removeOne(QStringLiteral("Option2"));
        stops.removeOne(QStringLiteral("Option3"));
        find<QWidget>(shown, order.first())->setFocus(Qt::TabFocusReason);
        // The focused control counts as the first stop, so Tab is pressed one time fewer than
        // there are stops.
        QStringList visited{QApplication::focusWidget()->objectName()};
        while (visited.size() < stops.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, stops);
        // Only CADD4 ends on Option1. There the Down arrow must move focus through the rest of the
        // group in order.
        if (stops.last() == QLatin1String("Option1")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option3"));
        }
    }

    // "Next" does not hide the page it is on; the next page comes over it, and a second click brings the same one
    // back to the front.
    void nextShowsTheNextPageOnce_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("CADD") << QStringLiteral("CADD") << QStringLiteral("CADD2");
        QTest::newRow("CADD2") << QStringLiteral("CADD2") << QStringLiteral("CADD3");
        QTest::newRow("CADD3") << QStringLiteral("CADD3") << QStringLiteral("CADD4");
    }
    void nextShowsTheNextPageOnce() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ShellFixture f;
        openPages(f, from);
        // The next page does not exist until its Next is first clicked.
        QVERIFY(!page(f, to));
        click(page(f, from), QStringLiteral("Command1"));
        QPointer<QWidget> next = page(f, to);
        QVERIFY(shownMaximisedInFront(f, next));
        // The page the user came from stays shown beneath the new page.
        QVERIFY(f.main->workspace().isShown(page(f, from)));

        // Text typed into the next page shows whether the second click reuses that page or makes a
        // new one.
        type(find<QWidget>(next, QStringLiteral("RichTextBox1")), QStringLiteral("kept"));
        // Brings the earlier page back to the front, so its Next is clicked while the next page is
        // already open.
        f.main->clientArea()->setActiveSubWindow(Workspace::frameOf(page(f, from)));
        QCOMPARE(f.main->workspace().activeWindow(), page(f, from));
        click(page(f, from), QStringLiteral("Command1"));
        QVERIFY(shownMaximisedInFront(f, next));
        QCOMPARE(page(f, to), next.data());
        // Exactly one frame holds the page, so the second click reused the page and did not open a
        // copy.
        QCOMPARE(framesHolding(f, to), 1);
        QCOMPARE(boxText(f, to, QStringLiteral("RichTextBox1")), QStringLiteral("kept"));
    }

    // The first page keeps its typed text when the user leaves for the menu and comes back through
    // the menu button.
    void halfFilledPageSurvivesShowMenu() {
        ShellFixture f;
        openPages(f, QStringLiteral("CADD"));
        QPointer<QWidget> first = page(f, QStringLiteral("CADD"));
        type(find<QWidget>(first, QStringLiteral("Text1")), QStringLiteral("Sky Raft"));
        type(find<QWidget>(first, QStringLiteral("RichTextBox2")), QStringLiteral("rafts\nclouds"));
        // Triggering mnuSM brings the menu form to the front over the half-filled page.
        f.trigger("mnuSM");
        auto* menu = f.main->workspace().find<Form1>(QStringLiteral("Form1"));
        QVERIFY(shownMaximisedInFront(f, menu));

        // The menu's Command1 must find the existing CADD page and bring it back, not build a new
        // one.
        click(menu, QStringLiteral("Command1"));
        QVERIFY(!f.main->workspace().isShown(menu));
        QCOMPARE(page(f, QStringLiteral("CADD")), first.data());
        QVERIFY(shownMaximisedInFront(f, first));
        QCOMPARE(boxText(f, QStringLiteral("CADD"), QStringLiteral("Text1")), QStringLiteral("Sky Raft"));
        // The "\n" typed earlier comes back as CR LF.
        QCOMPARE(boxText(f, QStringLiteral("CADD"), QStringLiteral("RichTextBox2")), QStringLiteral("rafts\r\nclouds"));
    }

    void buildHandsTheDocumentOverAndEmptiesTheWizard() {
        ShellFixture f;
        // Any text already in the document window is replaced by the build.
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document"));
        openPages(f);
        fillEveryBox(f);
        QWidget* last = page(f, QStringLiteral("CADD4"));
        click(last, QStringLiteral("Option3"));
        // Queues the answer the scripted input box gives when the build asks for the name.
        f.dialogs.answer(QStringLiteral("Ann Author"));
        click(last, QStringLiteral("Command1"));

        // One question, the program's own title, no default text.
        QCOMPARE(f.dialogs.calls().size(), 1);
        const ScriptedDialogs::Call& asked = f.dialogs.calls().first();
        QCOMPARE(asked.kind, Kind::InputBox);
        QCOMPARE(asked.text, QStringLiteral("Enter Your Name:"));
        QCOMPARE(asked.title, QString());
        QCOMPARE(asked.defaultText, QString());

        // The same golden file as the composer test, so the wizard's output matches
        // composeDesignDocument for the same texts.
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("designdocument/filled.txt")));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->activeDocument(), f.main->defaultDocument());
        QCOMPARE(f.main->documentKind(), QStringLiteral("DesignDoc"));
        QVERIFY(!f.main->workspace().isShown(f.main->workspace().find<Form1>(QStringLiteral("Form1"))));
        // All four pages remain as windows but are no longer shown.
        for (const QString& name : pageNames) {
            QVERIFY2(page(f, name), qPrintable(name)); // hidden, not closed
            QVERIFY2(!f.main->workspace().isShown(page(f, name)), qPrintable(name));
        }
        // Every one of the 23 boxes is emptied by the build.
        for (const auto& [pageName, box] : allBoxes())
            QVERIFY2(boxText(f, pageName, box).isEmpty(), qPrintable(pageName + QLatin1Char('.') + box));
        QVERIFY(find<QRadioButton>(last, QStringLiteral("Option3"))->isChecked());
        // The fixed message label keeps its text. Its first 23 characters are "Give a full
        // description".
        QCOMPARE(find<QLabel>(last, QStringLiteral("Label4"))->text().left(23),
                 QStringLiteral("Give a full description"));
    }

    // The name prompt the last page opens is the platform's own dialog, readable, not in the page's green.
    void namePromptIsReadable() {
        // Real platform dialogs take the place of scripted answers, so the name prompt is an
        // actual QInputDialog with its own colours.
        QtDialogs qtDialogs;
        ShellFixture f(&qtDialogs);
        openPages(f);
        QString prompt;
        SeenColours seen;
        SeenColours platform;
        // Runs when a modal dialog shows. Any dialog other than the input box is rejected so the
        // test cannot hang on it.
        whenDialogShows([&](QWidget* modal) {
            auto* box = qobject_cast<QInputDialog*>(modal);
            if (!box) {
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            prompt = box->labelText();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == prompt)
                    seen = seenColours(label);
            }
            // The same prompt in a box opened from no window at all.
            QInputDialog alone;
            alone.setLabelText(prompt);
            alone.show();
            for (QLabel* label : alone.findChildren<QLabel*>()) {
                if (label->text() == prompt)
                    platform = seenColours(label);
            }
            alone.hide();
            // Typing a name and pressing Return accepts the dialog, letting the build finish with
            // that name.
            QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("Ann Author"));
            QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return);
        });
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1"));
        QCOMPARE(prompt, QStringLiteral("Enter Your Name:"));
        // The prompt's text must stand out from its background by a contrast ratio of at least
        // 4.5.
        QVERIFY2(contrast(seen.text, seen.background) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(seen.text.name(), seen.background.name())));
        QCOMPARE(seen.text, platform.text);
        QCOMPARE(seen.background, platform.background);
        QVERIFY(f.main->defaultDocumentText().contains(QStringLiteral("Ann Author")));
    }

    void alignmentReachesEveryParagraph_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("alignment");
        // With no option clicked, the build aligns left, the same as Option1.
        QTest::newRow("none chosen") << QString() << int(Qt::AlignLeft);
        QTest::newRow("Option1, left") << QStringLiteral("Option1") << int(Qt::AlignLeft);
        QTest::newRow("Option2, centre") << QStringLiteral("Option2") << int(Qt::AlignHCenter);
        QTest::newRow("Option3, right") << QStringLiteral("Option3") << int(Qt::AlignRight);
    }
    void alignmentReachesEveryParagraph() {
        QFETCH(QString, option);
        QFETCH(int, alignment);
        ShellFixture f;
        // The window held a document aligned otherwise.
        f.main->setDefaultDocumentText(QStringLiteral("one\r\ntwo"));
        f.main->alignDefaultDocument(alignment == Qt::AlignRight ? Qt::AlignHCenter : Qt::AlignRight);
        openPages(f);
        // Two lines typed into the last box, so the document's last paragraph is "lines".
        type(find<QWidget>(page(f, QStringLiteral("CADD4")), QStringLiteral("RichTextBox2")),
             QStringLiteral("two\nlines"));
        if (!option.isEmpty())
            click(page(f, QStringLiteral("CADD4")), option);
        f.dialogs.answer(QStringLiteral("Ann"));
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1"));

        const QTextDocument* document = f.main->defaultDocument()->rtfText()->document();
        QCOMPARE(document->firstBlock().text(), QStringLiteral("DESIGN DOCUMENT"));
        QCOMPARE(document->firstBlock().next().text(), QStringLiteral("By: Ann"));
        QCOMPARE(document->lastBlock().text(), QStringLiteral("lines"));
        const QList<Qt::Alignment> found = alignments(document);
        // The count of paragraphs in the built document, each of which must carry the chosen
        // alignment, including those from the typed line break.
        QCOMPARE(found.size(), 101);
        QCOMPARE(found, QList<Qt::Alignment>(found.size(), Qt::Alignment(alignment)));
    }

    // The build replaces the document window's text without a question; one Ctrl+Z brings back what was there,
    // with its look, and Ctrl+Y the design document again.
    void undoBringsBackWhatTheBuildReplaced() {
        ShellFixture f;
        // Shows the document window first, so the typed text lands in its box.
        f.main->showDefaultDocument();
        RichTextBox* box = f.main->defaultDocument()->rtfText();
        type(box, QStringLiteral("My own notes\nsecond line"));
        // Bold and centring go through the toolbar on the whole text, giving the earlier document
        // a look that undo must restore.
        box->selectAll();
        f.trigger("tbToolBar_Bold");
        f.trigger("tbToolBar_Center");
        const QString before = box->text();
        f.trigger("mnuSM");
        openPages(f);
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Option3"));
        f.dialogs.answer(QStringLiteral("Ann"));
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1"));
        const QString built = box->text();
        QVERIFY(built.startsWith(QStringLiteral("DESIGN DOCUMENT\r\nBy: Ann")));

        // One undo step must take back the whole build.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), before);
        const QTextDocument* document = box->document();
        // Both of the user's earlier paragraphs are centred again.
        QCOMPARE(alignments(document), QList<Qt::Alignment>(2, Qt::AlignHCenter));
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            // A cursor's charFormat is that of the character before it, so the cursor moves one
            // character in to read each paragraph's first character.
            cursor.movePosition(QTextCursor::NextCharacter);
            QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        }

        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->text(), built);
        // Redo brings back the build's right alignment from Option3.
        QCOMPARE(alignments(document).first(), Qt::AlignRight);
    }

    void buildingTwiceGivesEmptyTexts() {
        ShellFixture f;
        openPages(f);
        fillEveryBox(f);
        f.dialogs.answer(QStringLiteral("Ann Author"));
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1"));
        // The first build matches filled.txt and empties every box.
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("designdocument/filled.txt")));

        f.trigger("mnuSM");
        // mnuSM hides the document window along with bringing the menu up.
        QVERIFY(!f.main->workspace().isShown(f.main->defaultDocument()));
        // The second walk reuses the hidden pages, which the frame counts at the end confirm.
        openPages(f);
        QVERIFY(shownMaximisedInFront(f, page(f, QStringLiteral("CADD4"))));
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1")); // the name box cancelled
        // The boxes were emptied by the first build, and with no name answered the result equals
        // the empty golden document.
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("designdocument/empty.txt")));
        // The second build asked for the name again. calls(Kind) counts only input boxes.
        QCOMPARE(f.dialogs.calls(Kind::InputBox).size(), 2);
        for (const QString& name : pageNames)
            QCOMPARE(framesHolding(f, name), 1);
    }

    void pageClosedBeforeTheBuildGivesEmptyTexts() {
        ShellFixture f;
        openPages(f);
        type(find<QWidget>(page(f, QStringLiteral("CADD")), QStringLiteral("RichTextBox1")), QStringLiteral("kept"));
        type(find<QWidget>(page(f, QStringLiteral("CADD2")), QStringLiteral("RichTextBox1")), QStringLiteral("lost"));
        QPointer<QWidget> closed = page(f, QStringLiteral("CADD2"));
        // Closing the frame destroys the page. QTRY_VERIFY waits until its deletion has happened.
        Workspace::frameOf(closed)->close();
        QTRY_VERIFY(closed.isNull());
        QVERIFY(!page(f, QStringLiteral("CADD2")));

        // The build runs with CADD2 gone.
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1"));
        const QString text = f.main->defaultDocumentText();
        // CADD's text still reaches the document under its fixed "Design History:" title.
        QVERIFY(text.contains(QStringLiteral("\r\nDesign History:\r\nkept\r\n")));
        // CADD2's rows are present with empty boxes between their titles.
        QVERIFY(
            text.contains(QStringLiteral("\r\nFEATURES\r\n\r\nGeneral Features:\r\n\r\n\r\nMultiplayer Features:")));
        QVERIFY(!text.contains(QStringLiteral("lost")));
        // The build creates a fresh CADD2, left hidden in one frame.
        QWidget* again = page(f, QStringLiteral("CADD2"));
        QVERIFY(again);
        QVERIFY(!f.main->workspace().isShown(again));
        QCOMPARE(framesHolding(f, QStringLiteral("CADD2")), 1);
    }

    // From the menu to a saved file: Save offers the design documents' folder and filter, and the file opens again
    // with the same text and alignment.
    void savedDesignDocumentOpensAgain() {
        ShellFixture f;
        openPages(f);
        type(find<QWidget>(page(f, QStringLiteral("CADD")), QStringLiteral("Text1")), QStringLiteral("Sky Raft"));
        type(find<QWidget>(page(f, QStringLiteral("CADD4")), QStringLiteral("RichTextBox1")),
             QStringLiteral("menus\nand a map"));
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Option2"));
        f.dialogs.answer(QStringLiteral("Ann"));
        click(page(f, QStringLiteral("CADD4")), QStringLiteral("Command1"));
        // saveThenOpen is given the folder, file name, filter description and pattern that the
        // Save dialog is expected to offer.
        saveThenOpen(f, QStringLiteral("Design Documents"), QStringLiteral("Sky Raft.dsgndoc"),
                     QStringLiteral("Design Documents (*.dsgndoc)"), QStringLiteral("*.dsgndoc"));
        // Stops when a check inside the helper failed, since the active document might then not be
        // the reopened file.
        if (QTest::currentTestFailed())
            return;
        // The reopened file must keep the centring chosen with Option2 on every one of its
        // paragraphs.
        const QList<Qt::Alignment> found = alignments(f.main->activeDocument()->rtfText()->document());
        QCOMPARE(found.size(), 101);
        QCOMPARE(found, QList<Qt::Alignment>(found.size(), Qt::AlignHCenter));
    }
};

// Needs a full QApplication, since the tests show, grab and click real widgets.
QTEST_MAIN(DesignWizardTest)
#include "tst_designwizard.moc"
