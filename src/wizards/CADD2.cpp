/*
 * Builds the second wizard page, with features on the left and the game world on the right, and
 * wires its Next button to open the third page. Like the first page, it keeps nothing beyond its
 * controls. CADD4 later reads every label and box here by name, so renaming an entry means
 * changing the matching read there too.
 */
#include "wizards/CADD2.h"

#include "shell/ToolWindow.h"
#include "wizards/CADD3.h"

#include <QPushButton>

namespace plotvane {

// The window is 638 by 417, split by Line1 at x 328 from y 8 to 409. The left boxes span x 8 to
// 313 and the right boxes x 344 to 633. The button is 281 wide and ends at x 625, narrower than
// the boxes above it. There is no Label9: the hint after Label8 is named Label10, and CADD4 reads
// Label1 to Label8 only. The closing list names the six rich boxes in order, then the button.
CADD2::CADD2(frmMain& main)
    : WizardPage(
          main, "CADD2", "Create A Design Document Stage 2", {638, 417},
          {
              {Part::Line, "Line1", {328, 8, 1, 401}},
              {Part::Heading, "Label1", {128, 8, 0, 0}, "FEATURES"},
              {Part::Label, "Label2", {8, 40, 0, 0}, "General Features:"},
              {Part::RichTextBox, "RichTextBox1", {8, 64, 305, 49}, {}, "List the features that are in your game!"},
              {Part::Label, "Label3", {8, 128, 0, 0}, "Multiplayer Features:"},
              {Part::RichTextBox,
               "RichTextBox2",
               {8, 152, 305, 49},
               {},
               "List the multiplayer features that are in your game. If you don't have any but might add them in the "
               "next version say so!"},
              {Part::Label, "Label4", {8, 216, 0, 0}, "Editor:"},
              {Part::RichTextBox,
               "RichTextBox3",
               {8, 240, 305, 57},
               {},
               "Does your game have a game editior? If so explain it and it's capabilities. Are there other levels "
               "that are available through expansion packs or downloads from the internet. If your game doesn't have a "
               "game editor say so and if you want to include one in the next version or the future, say so!"},
              {Part::Heading, "Label5", {432, 8, 0, 0}, "THE GAME WORLD"},
              {Part::Label, "Label6", {344, 40, 0, 0}, "Overview:"},
              {Part::RichTextBox,
               "RichTextBox4",
               {344, 64, 289, 49},
               {},
               "An overview of your games gameworld. Make this a complete overview of the game!"},
              {Part::Label, "Label7", {344, 128, 0, 0}, "Key Locations:"},
              {Part::RichTextBox,
               "RichTextBox5",
               {344, 152, 289, 49},
               {},
               "List all the key locations in your game and make sure that you include a full description of each key "
               "location in your game!"},
              {Part::Label, "Label8", {344, 216, 0, 0}, "Objects:"},
              {Part::RichTextBox,
               "RichTextBox6",
               {344, 240, 289, 57},
               {},
               "List all the objects that are in your game. Make sure you include what they do, where they are found "
               "and when they become available to the end user!"},
              {Part::Hint, "Label10", {344, 304, 289, 33}, nextHint},
              {Part::Button, "Command1", {344, 352, 281, 41}, "Next"},
          },
          {QStringLiteral("RichTextBox1"), QStringLiteral("RichTextBox2"), QStringLiteral("RichTextBox3"),
           QStringLiteral("RichTextBox4"), QStringLiteral("RichTextBox5"), QStringLiteral("RichTextBox6"),
           QStringLiteral("Command1")}) {
    // The name must match the Command1 entry in the table; the click goes to this page's own slot.
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &CADD2::Command1_Click);
}

// The next page comes over this one, which stays open beneath it; a second click brings the same page to the front.
void CADD2::Command1_Click() {
    // Only the template argument names the third page; the main window from main() is passed
    // through, and this page holds no pointer to what is shown.
    showToolMaximized<CADD3>(main());
}

} // namespace plotvane
