#pragma once

#include "shell/WizardPage.h"

namespace plotvane {

// "Preparing Your Game For Distribution": ten steps from the medium to who takes the game, two counts with spin
// buttons and Quick Change, and the button that computes the cost for each place and hands the distribution
// preparation report to the default document window.
class PYGFD : public WizardPage {
    Q_OBJECT
public:
    explicit PYGFD(frmMain& main);

    // A medium picked from the list names the price asked for in step 2.5.
    void Combo1_Click();
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    // Quick Change: the answer, as typed, becomes the count.
    void Command2_Click();
    void Command3_Click();
    // Asks for the author and the shop cost, computes the cost for each place and hands the report over, then
    // clears and hides the window. A cost that cannot be computed is explained instead, and nothing is touched.
    void Command1_Click();

private:
    void showPriceCaption();
    // Sets the caption of the count `name`; the quantity for initial distribution also fills in the quantity of
    // packaging whenever it changes.
    void setCount(const QString& name, const QString& caption);
    void stepCount(const QString& name, int step, const QString& what);
};

} // namespace plotvane
