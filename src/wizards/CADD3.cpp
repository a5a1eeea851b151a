/*
 * Builds the third wizard page: graphics, characters and weapons on the left, and sound, music and
 * appendices on the right. Its Next button opens the last page. It has seven rich boxes, more than
 * any other page, which is why CADD4 reads and later empties seven here. It keeps no fields; every
 * label and box is read by name from CADD4.
 */
#include "wizards/CADD3.h"

#include "shell/ToolWindow.h"
#include "wizards/CADD4.h"

#include <QPushButton>

namespace plotvane {

// The window is 596 by 462, split by Line1 at x 320 from y 8 to 457. The left boxes span x 8 to
// 305 and the right boxes x 336 to 593. The button starts at x 328, to the left of the boxes above
// it, and ends at the same x 593. Five headings break the page into sections, and each is read
// into the document as a heading. Label13 is the hint and the only label CADD4 does not read. The
// closing list names RichTextBox1 to RichTextBox7 in order, then the button.
CADD3::CADD3(frmMain& main)
    : WizardPage(
          main, "CADD3", "Create A Design Document Stage 3", {596, 462},
          {
              {Part::Line, "Line1", {320, 8, 1, 449}},
              {Part::Heading, "Label1", {88, 8, 0, 0}, "GRAPHICS"},
              {Part::Label, "Label2", {8, 40, 0, 0}, "Rendering / 3D Engine:"},
              {Part::RichTextBox,
               "RichTextBox1",
               {8, 64, 297, 57},
               {},
               "Give a complete description of the rendering engine. This can be a 2D or 3D rendering engine. Include "
               "things like file formats that will be used, what models and how they will be used and also include any "
               "ideas that you have on using a different rendering/3D engine in future versions of the game!"},
              {Part::Heading, "Label3", {88, 136, 0, 0}, "GAME CHARACTERS"},
              {Part::Label, "Label4", {8, 168, 0, 0}, "Main Character:"},
              {Part::RichTextBox,
               "RichTextBox2",
               {8, 192, 297, 49},
               {},
               "List all the main characters (good guys) and give a complete description of them."},
              {Part::Label, "Label5", {8, 256, 0, 0}, "Enemies:"},
              {Part::RichTextBox,
               "RichTextBox3",
               {8, 280, 297, 49},
               {},
               "List all of the Enemies (bad guys) in the game and give a full description of them!"},
              {Part::Heading, "Label6", {112, 344, 0, 0}, "WEAPONS"},
              {Part::Label, "Label7", {8, 376, 0, 0}, "Types:"},
              {Part::RichTextBox,
               "RichTextBox4",
               {8, 400, 297, 57},
               {},
               "List every type of weapon that is in your game and give a complete description for each weapon!"},
              {Part::Heading, "Label8", {376, 8, 0, 0}, "SOUND AND MUSICAL EFFECTS"},
              {Part::Label, "Label9", {336, 40, 0, 0}, "Music:"},
              {Part::RichTextBox,
               "RichTextBox5",
               {336, 64, 257, 57},
               {},
               "List all the music that will be used in the game. Make sure that for each music file you include the "
               "file type and the name of the program it was made with!"},
              {Part::Label, "Label10", {336, 136, 0, 0}, "Sound Design:"},
              {Part::RichTextBox,
               "RichTextBox6",
               {336, 160, 257, 49},
               {},
               "List all the sound effects that you are using in your game and/or have made. Include their file types "
               "and also include the name of the program that they were made with!"},
              {Part::Heading, "Label11", {424, 224, 0, 0}, "APPENDIX A,B,C"},
              {Part::Label, "Label12", {336, 248, 0, 0}, "Additional Information, Ideas:"},
              {Part::RichTextBox,
               "RichTextBox7",
               {336, 272, 257, 57},
               {},
               "List any additional information... This can be anything to do with the game that you want to include!"},
              {Part::Hint, "Label13", {336, 344, 257, 41}, nextHint},
              {Part::Button, "Command1", {328, 400, 265, 41}, "Next"},
          },
          {QStringLiteral("RichTextBox1"), QStringLiteral("RichTextBox2"), QStringLiteral("RichTextBox3"),
           QStringLiteral("RichTextBox4"), QStringLiteral("RichTextBox5"), QStringLiteral("RichTextBox6"),
           QStringLiteral("RichTextBox7"), QStringLiteral("Command1")}) {
    // "Command1" must match the table entry; the click is handled by this page's own slot.
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &CADD3::Command1_Click);
}

// The next page comes over this one, which stays open beneath it; a second click brings the same page to the front.
void CADD3::Command1_Click() {
    // The last page is named only by the template argument and reached through the main window; no
    // pointer to it is kept here.
    showToolMaximized<CADD4>(main());
}

} // namespace plotvane
