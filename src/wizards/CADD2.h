#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// The second page of the design-document wizard: the game's features and its world.
// "Next" shows CADD3 over it.
class CADD2 : public WizardPage {
    Q_OBJECT
public:
    explicit CADD2(frmMain& main);

    void Command1_Click();
};

} // namespace plotvane
