#pragma once

#include <QString>

namespace plotvane {

// What the distribution preparation report shows of its window, as the user left it: the text of every box (the
// rich-text box's with CR LF line breaks) and the captions of the two counts. Fields carry the names of the controls
// they come from.
struct DistributionReportInput {
    QString Combo1;       // the distribution medium
    QString Text1;        // the quantity for initial distribution
    QString Text2;        // the price per unit of the medium
    QString Text3;        // the quantity of packaging
    QString Text4;        // the price per package
    QString RichTextBox1; // where and how the game is distributed
    QString Label13;      // the copies for this place
    QString Text5;        // the price of the game
    QString Text6;        // who takes the game
};

// The report: a title naming `author`, one line for each entry with the entry as typed, and last the cost for each
// place (`cost` as number text). Lines are joined by CR LF, one empty line between entries, and the text ends with
// the cost, without a final line break.
QString composeDistributionReport(const DistributionReportInput& input, const QString& author, double cost);

} // namespace plotvane
