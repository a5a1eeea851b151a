/*
 * Builds the one-page story wizard and, when its button is clicked, turns the six boxes into a
 * story in the main window's default document. The click asks for two names in turn, the author
 * first and the story's name second. It then reads the six boxes into a StoryInput and composes
 * the story. Finally it hides the page, shows the document, tags it as a story and empties the
 * boxes. Unlike the design-document wizard, it reads no captions, touches no other page and sets
 * no alignment.
 */
#include "wizards/CASFSDG.h"

#include "core/DocumentKinds.h"
#include "shell/Workspace.h"
#include "shell/frmMain.h"
#include "wizards/Story.h"

#include <QPushButton>

namespace plotvane {

// The window is 780 by 463, split by Line1 at x 408 from y 8 to 457. Steps 1 to 4 fill the left
// column, with boxes from x 8 to 393. Steps 5 and 6 and the button fill the right column, from x
// 424 to 769, and the button ends at y 313. Labels 1 and 2 are given 0 by 0, while Labels 3 to 6
// get an explicit size 33 high. The closing list names the six boxes in step order, then the
// button.
CASFSDG::CASFSDG(frmMain& main)
    : WizardPage(
          main, "CASFSDG", "Create A Story For Story-Driven-Games", {780, 463},
          {
              {Part::Line, "Line1", {408, 8, 1, 449}},
              {Part::Label, "Label1", {8, 8, 0, 0}, "1. Set the scene for your story like you would in a novel."},
              {Part::RichTextBox,
               "RichTextBox1",
               {8, 32, 385, 65},
               {},
               "Start setting the scene. Get the reader/listener in the mood that you want!"},
              {Part::Label,
               "Label2",
               {8, 112, 0, 0},
               "2. Introduce and describe the character like you would in a novel."},
              {Part::RichTextBox,
               "RichTextBox2",
               {8, 136, 385, 73},
               {},
               "Start to introduce the characters that are in the story just like in real novels!"},
              {Part::Label,
               "Label3",
               {8, 224, 369, 33},
               "3. Start explaining the goals and what has to be done but remember not to say how to do it."},
              {Part::RichTextBox,
               "RichTextBox3",
               {8, 264, 385, 73},
               {},
               "Start to explain the goals tand tasks that have to be completed in the game!"},
              {Part::Label,
               "Label4",
               {8, 352, 377, 33},
               "4. Just like in a novel start telling the story of the character as the character starts his or her "
               "adventure or expedition."},
              {Part::RichTextBox,
               "RichTextBox4",
               {8, 392, 385, 65},
               {},
               "Start to tell the story from only one characters point of view. You can do more than one but it's much "
               "harder!"},
              {Part::Label,
               "Label5",
               {424, 8, 313, 33},
               "5. Start explaining the end part of the characters adventure or expedition including the difficulties "
               "and easy things."},
              {Part::RichTextBox,
               "RichTextBox5",
               {424, 48, 345, 65},
               {},
               "Start the end part of the story and mention the things that you had to overcome!"},
              {Part::Label,
               "Label6",
               {424, 128, 345, 33},
               "6. Create an ending for the story and then if you wish to do a sequal later write the ending so that a "
               "sequal can be made."},
              {Part::RichTextBox,
               "RichTextBox6",
               {424, 168, 345, 73},
               {},
               "Now write the ending just like you would for a real novel. If it's going to be continued in a sequal "
               "of "
               "the game leave the ending open enough for you to make the sequal."},
              {Part::Button, "Command1", {424, 256, 345, 57}, "Generate Your Story"},
          },
          {QStringLiteral("RichTextBox1"), QStringLiteral("RichTextBox2"), QStringLiteral("RichTextBox3"),
           QStringLiteral("RichTextBox4"), QStringLiteral("RichTextBox5"), QStringLiteral("RichTextBox6"),
           QStringLiteral("Command1")}) {
    // "Command1" must match the button's table entry above; the click goes to this page's own
    // slot.
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &CASFSDG::Command1_Click);
}

// The slot asks, reads, composes, hands off and empties, in that order, so the boxes are read
// before they are cleared.
void CASFSDG::Command1_Click() {
    frmMain& main = this->main();
    // Empty names, from a cancelled box or not, still give a story.
    Dialogs& dialogs = main.dialogs();
    // The two names are asked for in this order, author then story, each in its own input box,
    // before any box is read.
    const QString author = dialogs.inputBox(this, QStringLiteral("Enter Your Name:"));
    // The story's name goes to composeStory separately from the author; the prompt offers the
    // game's name as a fallback.
    const QString storyName = dialogs.inputBox(
        this, QStringLiteral("Please enter the name of the story that you are about to start to create. If you don't "
                             "want to name this story with it's own name just enter the name of the game that this "
                             "story is for and then click the OK button or push the enter button on your keyboard."));
    // Only the six boxes are read, through this page's own read; the step captions never reach
    // composeStory.
    const StoryInput input = {
        .RichTextBox1 = read(QStringLiteral("RichTextBox1")),
        .RichTextBox2 = read(QStringLiteral("RichTextBox2")),
        .RichTextBox3 = read(QStringLiteral("RichTextBox3")),
        .RichTextBox4 = read(QStringLiteral("RichTextBox4")),
        .RichTextBox5 = read(QStringLiteral("RichTextBox5")),
        .RichTextBox6 = read(QStringLiteral("RichTextBox6")),
    };

    // The hand-off: the story, then this page out of the way, the document window in front, and the kind that
    // File > Save and Open will use.
    main.setDefaultDocumentText(composeStory(input, author, storyName));
    // The page is hidden before the document window is shown, as in CADD4. The boxes are emptied
    // only after composeStory has returned the text.
    main.workspace().hide(this);
    main.showDefaultDocument();
    // The story tag is distinct from the design-document tag that CADD4 sets.
    main.setDocumentKind(QString::fromLatin1(kindTag::story));

    // The page starts afresh next time.
    for (int n = 1; n <= 6; ++n)
        empty(QStringLiteral("RichTextBox") + QString::number(n));
}

} // namespace plotvane
