/*
 * Lays out the distribution preparation report as a list of lines and joins them with CR LF; every
 * entry appears exactly as typed, and only the cost is formatted.
 */
#include "wizards/DistributionReport.h"

#include "wizards/DistributionNumbers.h"

#include <QStringList>

namespace plotvane {

QString composeDistributionReport(const DistributionReportInput& input, const QString& author, double cost) {
    // Two empty lines follow the author and one separates each entry; the medium appears twice, as
    // its own entry and inside the price line.
    const QStringList lines = {
        QStringLiteral("DISTRIBUTION PREPARATION REPORT"),
        QStringLiteral("By: ") + author,
        QString(),
        QString(),
        QStringLiteral("Distribution Medium: ") + input.Combo1,
        QString(),
        QStringLiteral("Quantity for Initial Distribution: ") + input.Text1,
        QString(),
        // The price is shown as typed, after a dollar sign of the report's own.
        QStringLiteral("Price Per ") + input.Combo1 + QStringLiteral(": $") + input.Text2,
        QString(),
        QStringLiteral("QTY of packaging required for initial distribution: ") + input.Text3,
        QString(),
        QStringLiteral("Price per package (packaging cost only): $") + input.Text4,
        QString(),
        QStringLiteral("Where and how are you going to distribute your game: ") + input.RichTextBox1,
        QString(),
        QStringLiteral("Number of copies going to place for distribution: ") + input.Label13,
        QString(),
        // The price box starts with its own dollar sign.
        QStringLiteral("The price of your game: ") + input.Text5,
        QString(),
        QStringLiteral("Who's going to take it shops or on your distribution method: ") + input.Text6,
        QString(),
        QStringLiteral("Cost for each place that your going to distribute your game to: $") + numberText(cost),
    };
    // numberText needs a finite cost, which placeCost gives whenever it reports no problem.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace plotvane
