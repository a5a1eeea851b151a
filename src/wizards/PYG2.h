#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// The game-plan checklist: the ten items, ticked one after another, each showing its duration once reached, and the
// button that compiles the plan from nine questions once items 1 to 9 have been clicked in order.
class PYG2 : public WizardPage {
    Q_OBJECT
public:
    explicit PYG2(frmMain& main);

    // Item n (1 to 10) clicked, ticked or unticked: the next item becomes clickable and this item's duration shows.
    // Neither is ever undone while the page lives.
    void Check_Click(int item);

    // Compiles the plan and hands it to the default document window, or, while the checklist is incomplete, says so
    // and unticks every item.
    void Command1_Click();
};

} // namespace plotvane
