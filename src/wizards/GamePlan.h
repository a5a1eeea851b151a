#pragma once

#include <QString>

namespace plotvane {

// The nine answers the game-plan wizard asks for when it compiles the plan, in the order it asks them. Each is the
// text typed, unchanged; a cancelled question is an empty answer.
struct GamePlanAnswers {
    QString author;
    QString gameName;
    QString gameDesigner;
    QString soundDesigner;
    QString mode; // "2" or "3" as asked for, or anything else the user typed
    QString gameProgrammer;
    QString productionCosts;
    QString distribution; // who the game goes to first and the total distribution costs
    QString sponsorship;
};

// The game mode as the plan shows it: exactly "2" is "2D Mode", exactly "3" is "3D Mode", any other answer is shown
// as typed.
QString gameModeText(const QString& answer);

// The game plan: the game's name and author, then the planned items with their durations, in the plan's own order.
// Lines are joined by CR LF, with no line break after the last one.
QString composeGamePlan(const GamePlanAnswers& answers);

} // namespace plotvane
