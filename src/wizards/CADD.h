#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// The first page of the design-document wizard: the game's name, its history and the game overview.
// "Next" shows CADD2 over it.
class CADD : public WizardPage {
    Q_OBJECT
public:
    explicit CADD(frmMain& main);

    void Command1_Click();
};

} // namespace plotvane
