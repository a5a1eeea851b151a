#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// The story wizard: six numbered steps on one page, each with a box for that part of the story, and the button that
// turns them into a story document headed by the story's name and the author's name.
class CASFSDG : public WizardPage {
    Q_OBJECT
public:
    explicit CASFSDG(frmMain& main);

    // Asks for the author's and the story's names, hands the story to the default document window and empties the
    // page.
    void Command1_Click();
};

} // namespace plotvane
