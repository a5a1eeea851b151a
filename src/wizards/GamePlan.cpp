#include "wizards/GamePlan.h"

#include <QStringList>

namespace plotvane {

QString gameModeText(const QString& answer) {
    if (answer == QLatin1String("2"))
        return QStringLiteral("2D Mode");
    if (answer == QLatin1String("3"))
        return QStringLiteral("3D Mode");
    return answer;
}

QString composeGamePlan(const GamePlanAnswers& answers) {
    // The design document and the profiles are done by the time a plan is made; the story has no line of its own.
    // Sponsorship comes before the distribution line although it is asked for last.
    const QStringList lines = {
        answers.gameName + QStringLiteral(" Game Plan"),
        QStringLiteral("By: ") + answers.author,
        QString(),
        QString(),
        QStringLiteral("Design Document (1-2 months) - Done"),
        QString(),
        QStringLiteral("All Charater and Object Profiles (3-4 months) - Done"),
        QString(),
        QStringLiteral("Graphics Designer (1-2 months): ") + answers.gameDesigner,
        QString(),
        QStringLiteral("Sound Designer (1-2 months): ") + answers.soundDesigner,
        QString(),
        QStringLiteral("Graphics - Game Mode (1 month): ") + gameModeText(answers.mode),
        QString(),
        QStringLiteral("Game Programmer (1-2 months): ") + answers.gameProgrammer,
        QString(),
        QStringLiteral("Production Costs (1 month): ") + answers.productionCosts,
        QString(),
        QStringLiteral("Sponsorship (2-3 months): ") + answers.sponsorship,
        QString(),
        QStringLiteral("First Distribution Place and Total Distribution Costs (6-8 months): ") + answers.distribution,
    };
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace plotvane
