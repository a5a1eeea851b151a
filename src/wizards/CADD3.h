#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// The third page of the design-document wizard: graphics, characters, weapons, sound and music, and appendices.
// "Next" shows CADD4 over it.
class CADD3 : public WizardPage {
    Q_OBJECT
public:
    explicit CADD3(frmMain& main);

    void Command1_Click();
};

} // namespace plotvane
