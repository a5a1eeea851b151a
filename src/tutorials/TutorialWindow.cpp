/*
 * Builds the five tutorial windows from one WizardPage layout, filled from five constant Tutorial
 * records. The constructor places the text area, the prompt label, the notes box and the save
 * button using a record's sizes. It loads the tutorial text from the program's resources into
 * Text1 and wires the button to Command1_Click. Saving hands the notes to the main window's
 * default document, hides this window, shows the document tagged with the record's kind, then
 * clears the notes.
 */
#include "tutorials/TutorialWindow.h"

#include "core/DocumentKinds.h"
#include "shell/Workspace.h"
#include "shell/frmMain.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace plotvane {

namespace {

using Tutorial = TutorialWindow::Tutorial;

// The notes box name is used both to create the control and, through notesBox_, to read and empty
// it, so a single string keeps both in step.
const Tutorial sprites{
    .name = "tutsprite",
    .caption = "Tutorial On Making Sprites",
    .kind = kindTag::spritesNotes,
    .notesBox = "RichTextBox2",
    .clientArea = {789, 488},
    .text1 = {777, 305},
    .notesHeight = 89,
    .commandTop = 448,
    .commandHeight = 33,
};
// Command1 ends at 400 + 57 = 457, inside the 462-high client area.
const Tutorial textures{
    .name = "tuttex",
    .caption = "Tutorial On Making Textures",
    .kind = kindTag::texturesNotes,
    .notesBox = "RichTextBox1",
    .clientArea = {780, 462},
    .text1 = {769, 305},
    .notesHeight = 49,
    .commandTop = 400,
    .commandHeight = 57,
};
const Tutorial images{
    .name = "tutmagifyg",
    .caption = "Tutorial On Making And Gathering Images For Your Game",
    .kind = kindTag::imagesNotes,
    .notesBox = "RichTextBox1",
    .clientArea = {777, 487},
    .text1 = {761, 305},
    .notesHeight = 97,
    .commandTop = 448,
    .commandHeight = 33,
};
// The sizes match sprites, except that Command1 starts at 440 and is 41 high, so its bottom still
// lands at 481.
const Tutorial cutScenes{
    .name = "tutmcsam",
    .caption = "Tutorial On Making Cut-Scenes and Movies For Your Game",
    .kind = kindTag::cutScenesNotes,
    .notesBox = "RichTextBox1",
    .clientArea = {789, 488},
    .text1 = {777, 305},
    .notesHeight = 89,
    .commandTop = 440,
    .commandHeight = 41,
};
// These notes are saved under a kind whose tag is not the window's name.
const Tutorial drama{
    .name = "tottod",
    .caption = "Tutorial On The Tools Of Drama",
    .kind = kindTag::dramaNotes,
    .notesBox = "RichTextBox1",
    .clientArea = {777, 448},
    .text1 = {761, 297},
    .notesHeight = 49,
    .commandTop = 408,
    .commandHeight = 33,
};

} // namespace

// The notes box and Command1 take Text1's width, so all three line up at x = 8. For sprites all
// three are 777 wide, and the notes box runs from 344 to 433, above Command1 at 448.
TutorialWindow::TutorialWindow(frmMain& main, const Tutorial& tutorial)
    : WizardPage(main, tutorial.name, tutorial.caption, tutorial.clientArea,
                 {
                     {Part::TextArea, "Text1", {{8, 8}, tutorial.text1}},
                     // Sized to its caption, so that the whole prompt stays on one line.
                     {Part::Label,
                      "Label1",
                      {8, 320, 0, 0},
                      "You can make notes about this tutorial and then save them. To make notes enter them in the box "
                      "below:"},
                     {Part::RichTextBox, tutorial.notesBox, {8, 344, tutorial.text1.width(), tutorial.notesHeight}},
                     {Part::Button,
                      "Command1",
                      {8, tutorial.commandTop, tutorial.text1.width(), tutorial.commandHeight},
                      "Save Your Notes"},
                 },
                 {QStringLiteral("Text1"), QString::fromLatin1(tutorial.notesBox), QStringLiteral("Command1")}),
      kind_(QString::fromLatin1(tutorial.kind)), notesBox_(QString::fromLatin1(tutorial.notesBox)) {
    QString text = tutorialText(QString::fromLatin1(tutorial.name));
    // replace changes `text` in place and returns it, so fill receives the text with LF line
    // breaks only.
    fill(QStringLiteral("Text1"), text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &TutorialWindow::Command1_Click);
}

QString TutorialWindow::tutorialText(const QString& name) {
    QFile file(QStringLiteral(":/tutorials/") + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the tutorial text %s is missing from the program", qPrintable(file.fileName()));
    // The resource is read as UTF-8.
    return QString::fromUtf8(file.readAll());
}

void TutorialWindow::Command1_Click() {
    frmMain& main = this->main();
    // Only the notes' text goes over, with its line breaks; whatever the document window held is replaced.
    main.setDefaultDocumentText(read(notesBox_));
    main.workspace().hide(this);
    main.showDefaultDocument();
    main.setDocumentKind(kind_);
    // The notes box is emptied last, after setDefaultDocumentText has taken its text, so the
    // window starts blank when it is shown again.
    empty(notesBox_);
}

// Each subclass passes its own record and adds nothing else.
tutsprite::tutsprite(frmMain& main) : TutorialWindow(main, sprites) {}
tuttex::tuttex(frmMain& main) : TutorialWindow(main, textures) {}
tutmagifyg::tutmagifyg(frmMain& main) : TutorialWindow(main, images) {}
tutmcsam::tutmcsam(frmMain& main) : TutorialWindow(main, cutScenes) {}
tottod::tottod(frmMain& main) : TutorialWindow(main, drama) {}

} // namespace plotvane
