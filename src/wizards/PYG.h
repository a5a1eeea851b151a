#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// The introduction to the game-plan wizard: the ten things a game plan needs, and the button that opens the
// checklist PYG2 over it.
class PYG : public WizardPage {
    Q_OBJECT
public:
    explicit PYG(frmMain& main);

    void Command1_Click();
};

} // namespace plotvane
