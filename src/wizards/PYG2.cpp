/*
 * Runs the game-plan checklist: ten check boxes enabled one after another, duration labels that
 * appear as items are reached, and a button that turns nine typed answers into a plan.
 * Check_Click() is the only code here that enables items or shows durations. Command1_Click()
 * reads that progress solely from whether the tenth box is enabled. On success the plan goes to
 * the main window's default document and both wizard pages are hidden; otherwise every box is
 * unticked and nothing else changes.
 */
#include "wizards/PYG2.h"

#include "core/DocumentKinds.h"
#include "shell/ToolWindow.h"
#include "wizards/GamePlan.h"
#include "wizards/PYG.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace plotvane {

namespace {

// Items are numbered 1 to 10, matching the suffixes of the Check controls.
constexpr int items = 10;

// Builds "Check1" to "Check10"; these must match the names in the parts list, since every lookup
// here goes through it.
QString checkName(int item) {
    return QStringLiteral("Check") + QString::number(item);
}

// Item n's duration is shown by the label one number higher.
QString durationName(int item) {
    return QStringLiteral("Label") + QString::number(item + 1);
}

} // namespace

// Only the first item can be clicked and only its duration shows at first; the rest follow one by one. The
// durations of items 7 and 10, whose captions fill the row, sit below the row's right end.
PYG2::PYG2(frmMain& main)
    : WizardPage(
          main, "PYG2", "Plan Your Game - Planning Wizard", {726, 366},
          {
              {Part::Label,
               "Label1",
               {8, 8, 713, 33},
               "Now make sure that you have completed the following things. Tick each one by clicking the box when "
               "each part is done. Please note that at the moment the ticks can't be saved."},
              {Part::CheckBox, "Check1", {8, 48, 0, 0}, "The Design Document"},
              {Part::Label, "Label2", {152, 51, 0, 0}, "(1-2 months)"},
              {Part::CheckBox, "Check2", {8, 72, 0, 0}, "The Graphics Designer", {}, Start::Disabled},
              {Part::Label, "Label3", {160, 75, 0, 0}, "(1-2 months)", {}, Start::Hidden},
              {Part::CheckBox, "Check3", {8, 96, 0, 0}, "The Sound Designer", {}, Start::Disabled},
              {Part::Label, "Label4", {144, 99, 0, 0}, "(1-2 months)", {}, Start::Hidden},
              {Part::CheckBox,
               "Check4",
               {8, 120, 0, 0},
               "2D or 3D Mode. Choose which your game will be in.",
               {},
               Start::Disabled},
              {Part::Label, "Label5", {296, 123, 0, 0}, "(1 month)", {}, Start::Hidden},
              {Part::CheckBox,
               "Check5",
               {8, 144, 0, 0},
               "The Story Behind The Game and The Story The Game Tells",
               {},
               Start::Disabled},
              {Part::Label, "Label6", {336, 147, 0, 0}, "(3-6 months)", {}, Start::Hidden},
              {Part::CheckBox, "Check6", {8, 168, 0, 0}, "The Game Programmer", {}, Start::Disabled},
              {Part::Label, "Label7", {160, 171, 0, 0}, "(1-2 months)", {}, Start::Hidden},
              {Part::CheckBox,
               "Check7",
               {8, 192, 0, 0},
               "Profiles for All Characters and Objects Done? This requires Collaboration with the Graphics Designer "
               "and the Game Programmer",
               {},
               Start::Disabled},
              {Part::Label, "Label8", {656, 212, 0, 0}, "(3-4 months)", {}, Start::Hidden},
              {Part::CheckBox,
               "Check8",
               {8, 232, 0, 0},
               "If you need Sponsorship; is it worked out?",
               {},
               Start::Disabled},
              {Part::Label, "Label9", {248, 235, 0, 0}, "(2-3 months)", {}, Start::Hidden},
              {Part::CheckBox, "Check9", {8, 256, 0, 0}, "Production Costs", {}, Start::Disabled},
              {Part::Label, "Label10", {128, 259, 0, 0}, "(1 month)", {}, Start::Hidden},
              {Part::CheckBox,
               "Check10",
               {8, 280, 0, 0},
               "The person or company that you're going to distribute your game to and the total distribution costs.",
               {},
               Start::Disabled},
              {Part::Label, "Label11", {656, 300, 0, 0}, "(6-8 months)", {}, Start::Hidden},
              {Part::Button, "Command1", {8, 320, 457, 41}, "Compile Game Plan"},
          },
          {QStringLiteral("Check1"), QStringLiteral("Check2"), QStringLiteral("Check3"), QStringLiteral("Check4"),
           QStringLiteral("Check5"), QStringLiteral("Check6"), QStringLiteral("Check7"), QStringLiteral("Check8"),
           QStringLiteral("Check9"), QStringLiteral("Check10"), QStringLiteral("Command1")}) {
    // item is captured by value, so each box reports its own number; the handler runs on every
    // click, whether it ticks or unticks.
    for (int item = 1; item <= items; ++item)
        connect(control<QCheckBox>(checkName(item)), &QCheckBox::clicked, this, [this, item] { Check_Click(item); });
    connect(control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this, &PYG2::Command1_Click);
}

void PYG2::Check_Click(int item) {
    // Item 10 has no next item to enable.
    if (item < items)
        control<QCheckBox>(checkName(item + 1))->setEnabled(true);
    // Item 1's duration, Label2, shows from the start, so showing begins at item 2: clicking
    // Check3 enables Check4 and shows Label4.
    if (item > 1)
        control<QLabel>(durationName(item))->show();
}

void PYG2::Command1_Click() {
    frmMain& main = this->main();
    Dialogs& dialogs = main.dialogs();
    // The last item becomes clickable only once items 1 to 9 have been clicked in order; whether any is ticked now,
    // and the last item itself, do not count.
    if (!control<QCheckBox>(checkName(items))->isEnabled()) {
        dialogs.messageBox(this, QStringLiteral("You haven't completed everything that you have to complete to create "
                                                "you game plan."));
        // Unticking leaves enabled boxes and shown durations as they are, so the user can tick
        // again without redoing the chain.
        for (int item = 1; item <= items; ++item)
            control<QCheckBox>(checkName(item))->setChecked(false);
        return;
    }

    dialogs.messageBox(this, QStringLiteral("Your Game Plan Will Now Be Created."));
    // Every answer is taken as typed; a cancelled question is an empty answer.
    const auto ask = [&](const char* prompt) { return dialogs.inputBox(this, QString::fromUtf8(prompt)); };
    GamePlanAnswers answers;
    // The nine questions come one after another in this order, each waiting for its answer before
    // the next.
    answers.author = ask("Enter Your Name:");
    answers.gameName = ask("Please enter the name of the game that you are making this wizard for.");
    answers.gameDesigner = ask("Please enter the name of the Game Designer.");
    answers.soundDesigner = ask("Please enter the name of the Sound Designer.");
    // The raw answer is stored; only exactly "2" or "3" becomes a mode name when the plan is
    // composed.
    answers.mode = ask("Please enter '2' for 2D mode or '3' for 3D Mode. This is the mode your game will be in.");
    answers.gameProgrammer = ask("Please enter the name of the Game Programmer.");
    answers.productionCosts =
        ask("Please enter the total Production Costs using this format: $xx.xx or $xxx.xx or $xxxx.xx etc.");
    answers.distribution = ask("Please enter the name of who you are going to first distribute to and the total "
                               "distribution costs using the following format: $xx.xx or $xxx.xx or $xxxx.xx etc");
    answers.sponsorship = ask("If you need sponsorship is it worked out and if so who is sponsoring you?");

    // The hand-off: the plan in the document window, in front, with the kind that File > Save and Open will use;
    // then both wizard windows out of the way. A closed introduction page stays closed.
    main.setDefaultDocumentText(composeGamePlan(answers));
    // The text is set before the window is shown and the kind after it, the same order the
    // distribution report uses.
    main.showDefaultDocument();
    main.setDocumentKind(QString::fromLatin1(kindTag::gamePlan));
    Workspace& workspace = main.workspace();
    // find gives null when no introduction page is open, and then nothing is hidden.
    if (PYG* introduction = workspace.find<PYG>(windowKey<PYG>()))
        workspace.hide(introduction);
    workspace.hide(this);
}

} // namespace plotvane
