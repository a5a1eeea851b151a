/*
 * Builds the first page of the four-page design-document wizard as a fixed table of controls
 * handed to WizardPage, and wires its one button to open the second page. Every control is known
 * by the name in its table entry. Both lookups depend on those names staying the same: control<>
 * here, and the reads CADD4 makes when it builds the document. The page keeps no fields of its
 * own. What the user types stays in its boxes until CADD4 reads them and then empties them.
 */
#include "wizards/CADD.h"

#include "shell/ToolWindow.h"
#include "wizards/CADD2.h"

#include <QPushButton>

namespace plotvane {

// Each entry gives a kind, a name, a rectangle {x, y, width, height}, then a caption and a second
// text; boxes pass {} as their caption. The window is 773 by 520: the left column spans x 8 to
// 353, the divider Line1 is one pixel wide at x 368 running from y 8 to 513, and the right column
// spans x 384 to 769. Labels and headings given 0 by 0 carry only a position. The closing list
// names the two text boxes, the six rich boxes and the button, and leaves out labels, headings,
// the line and the hint.
CADD::CADD(frmMain& main)
    : WizardPage(
          main, "CADD", "Create A Design Document Stage 1", {773, 520},
          {
              {Part::Line, "Line1", {368, 8, 1, 505}},
              {Part::Label, "Label1", {8, 8, 0, 0}, "Name of Game:"},
              {Part::TextBox, "Text1", {8, 32, 345, 25}, {}, "Enter the game's name!"},
              {Part::Label, "Label2", {8, 72, 0, 0}, "Enter A Design History:"},
              {Part::RichTextBox, "RichTextBox1", {8, 96, 345, 57}, {}, "Enter a brief history of the game!"},
              {Part::Heading, "Label3", {120, 168, 0, 0}, "GAME OVERVIEW"},
              {Part::Label, "Label4", {8, 192, 0, 0}, "What type of Game is This?:"},
              {Part::TextBox,
               "Text2",
               {8, 216, 345, 27},
               {},
               "What type of game is this? Is it an FPS (First Person Shooter), RPG (Role-Playing Game), Adventure.... "
               "You get the idea!"},
              {Part::Label, "Label5", {8, 256, 0, 0}, "Game Ideas:"},
              {Part::RichTextBox,
               "RichTextBox2",
               {8, 280, 345, 57},
               {},
               "List all of your ideas which you have had since you originally came up with an idea for the game!"},
              {Part::Label, "Label6", {8, 352, 0, 0}, "Location That This Game Takes Place In:"},
              {Part::RichTextBox,
               "RichTextBox3",
               {8, 376, 345, 49},
               {},
               "What location is the game set in... A desert, a tropical island... You get the idea!"},
              {Part::Label, "Label7", {384, 16, 0, 0}, "Players:"},
              {Part::RichTextBox,
               "RichTextBox4",
               {384, 40, 385, 49},
               {},
               "Give a complete description of each character and when they come into the game!"},
              {Part::Label, "Label8", {384, 96, 0, 0}, "Main Objective:"},
              {Part::RichTextBox,
               "RichTextBox5",
               {384, 120, 385, 49},
               {},
               "What is the main objective of the game? Is it to get off an island?... You get the idea!"},
              {Part::Label, "Label9", {384, 184, 0, 0}, "Game Overview:"},
              {Part::RichTextBox,
               "RichTextBox6",
               {384, 208, 385, 49},
               {},
               "An overview of the game. Include the differences between this game and other games!"},
              {Part::Hint, "Label10", {384, 272, 385, 33}, nextHint},
              {Part::Button, "Command1", {384, 320, 385, 41}, "Next"},
          },
          {QStringLiteral("Text1"), QStringLiteral("RichTextBox1"), QStringLiteral("Text2"),
           QStringLiteral("RichTextBox2"), QStringLiteral("RichTextBox3"), QStringLiteral("RichTextBox4"),
           QStringLiteral("RichTextBox5"), QStringLiteral("RichTextBox6"), QStringLiteral("Command1")}) {
    // control<QPushButton> finds the widget by the name given in the table above, so "Command1"
    // here must match that entry exactly; the click goes to a member slot of this page.
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &CADD::Command1_Click);
}

// The next page comes over this one, which stays open beneath it; a second click brings the same page to the front.
void CADD::Command1_Click() {
    // The next page is named only by the template argument and reached through the main window
    // that main() returns; this page keeps no pointer to it.
    showToolMaximized<CADD2>(main());
}

} // namespace plotvane
