#pragma once

#include "shell/WizardPage.h"

class QRadioButton;

namespace plotvane {

// The last page of the design-document wizard: the user interface and the rendering and animation of the
// characters, the alignment of the document, and the button that builds the document from all four pages.
class CADD4 : public WizardPage {
    Q_OBJECT
public:
    explicit CADD4(frmMain& main);

    // Builds the design document, hands it to the default document window and empties the wizard.
    void Command1_Click();

private:
    // The paragraph alignment the option buttons choose; left when none is selected.
    Qt::Alignment chosenAlignment() const;
};

} // namespace plotvane
