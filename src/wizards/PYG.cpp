/*
 * Builds the game-plan introduction page from a list of parts and wires its one button. Each part
 * gives a kind, a control name, a geometry and a caption. Pressing the button opens the checklist
 * page PYG2 maximised through the main window, and nothing on this page reacts to the option
 * buttons.
 */
#include "wizards/PYG.h"

#include "shell/ToolWindow.h"
#include "wizards/PYG2.h"

#include <QPushButton>

namespace plotvane {

// The page name, title and size come first, then the parts, then a list of control names, all
// handed to WizardPage.
PYG::PYG(frmMain& main)
    : WizardPage(
          main, "PYG", "Plan Your Game", {470, 438},
          {
              {Part::Label,
               "Label1",
               {8, 8, 457, 33},
               "In Planning your game you have to make sure that you have all the following things, jobs and "
               "people done."},
              // The option buttons only list the items; nothing reads them.
              {Part::Option, "Option1", {8, 48, 0, 0}, "The Design Document"},
              {Part::Option, "Option2", {8, 72, 0, 0}, "The Graphics Designer"},
              {Part::Option, "Option3", {8, 96, 0, 0}, "The Sound Designer"},
              {Part::Option, "Option4", {8, 120, 0, 0}, "2D or 3D Mode. Choose which your game will be in."},
              {Part::Option, "Option5", {8, 144, 0, 0}, "The Story Behind The Game and The Story The Game Tells"},
              {Part::Option, "Option6", {8, 168, 0, 0}, "The Game Programmer"},
              {Part::Option,
               "Option7",
               {8, 192, 457, 33},
               "Profiles for All Characters and Objects Done? This requires Collaboration with the Graphics "
               "Designer and the Game Programmer"},
              {Part::Option, "Option8", {8, 232, 0, 0}, "If you need Sponsorship; is it worked out?"},
              {Part::Option, "Option9", {8, 256, 0, 0}, "Production Costs"},
              {Part::Option,
               "Option10",
               {8, 280, 457, 33},
               "The person or company that you're going to distribute your game to and the total distribution "
               "costs."},
              {Part::Label,
               "Label2",
               {8, 320, 0, 0},
               "Now Click the button below to start making a plan for your game."},
              {Part::Button, "Command1", {8, 344, 457, 81}, "Start Making A Plan For Your Game"},
          },
          {QStringLiteral("Option1"), QStringLiteral("Option2"), QStringLiteral("Option3"), QStringLiteral("Option4"),
           QStringLiteral("Option5"), QStringLiteral("Option6"), QStringLiteral("Option7"), QStringLiteral("Option8"),
           QStringLiteral("Option9"), QStringLiteral("Option10"), QStringLiteral("Command1")}) {
    // control<QPushButton> finds the button by the name given in the parts list, so the two
    // spellings have to agree.
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &PYG::Command1_Click);
}

// The checklist comes over this page, which stays open beneath it.
void PYG::Command1_Click() {
    // The main window is passed on because the checklist needs its dialogs, workspace and default
    // document, as PYG2::Command1_Click shows.
    showToolMaximized<PYG2>(main());
}

} // namespace plotvane
