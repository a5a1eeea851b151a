// The game-plan composer and its mode rule: plain values in, the exact plan text out.

#include "Golden.h"
#include "wizards/GamePlan.h"

#include <QTest>

using namespace plotvane;
using plotvane::test::golden;

namespace {

// A different answer to each question, so that every answer shows where it lands.
GamePlanAnswers filledAnswers() {
    // Every field starts empty, as GamePlanAnswers{} in the "cancelled" row does, and is then
    // given its own text.
    GamePlanAnswers answers;
    answers.author = QStringLiteral("Ann Author");
    answers.gameName = QStringLiteral("Sky Raft");
    answers.gameDesigner = QStringLiteral("Gus Graphics");
    answers.soundDesigner = QStringLiteral("Sue Sound");
    // "3" is one of the two exact answers that gameModeText turns into words, so the golden plan
    // shows "3D Mode" rather than the answer as typed.
    answers.mode = QStringLiteral("3");
    answers.gameProgrammer = QStringLiteral("Pat Coder");
    answers.productionCosts = QStringLiteral("$1200.50");
    answers.distribution = QStringLiteral("Raft Games Ltd, $300.00");
    answers.sponsorship = QStringLiteral("Cloud Co.");
    return answers;
}

} // namespace

// Lets QTest::addColumn and QFETCH hold a whole GamePlanAnswers value in a data row.
Q_DECLARE_METATYPE(GamePlanAnswers)

class GamePlanTest : public QObject {
    Q_OBJECT

private slots:
    // The expected plans are read by golden() from the gameplan files, so a change to the plan's
    // wording means a change to those files.
    void composesThePlan_data() {
        QTest::addColumn<GamePlanAnswers>("answers");
        QTest::addColumn<QString>("expected");
        // Empty fields are what the composer gets when every question was cancelled.
        QTest::newRow("every question cancelled")
            << GamePlanAnswers{} << golden(QStringLiteral("gameplan/cancelled.txt"));
        QTest::newRow("every question answered") << filledAnswers() << golden(QStringLiteral("gameplan/filled.txt"));
    }
    void composesThePlan() {
        QFETCH(GamePlanAnswers, answers);
        QFETCH(QString, expected);
        // The whole text is compared, so any change in wording, order or line ending fails this
        // test.
        QCOMPARE(composeGamePlan(answers), expected);
    }

    // Only exactly "2" and "3" are read as a mode; anything else is shown as typed.
    void modeTextFollowsTheAnswerExactly_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2") << "2"
                           << "2D Mode";
        QTest::newRow("3") << "3"
                           << "3D Mode";
        // A cancelled answer gives empty text, so the mode line ends straight after "(1 month): ".
        QTest::newRow("cancelled") << ""
                                   << "";
        QTest::newRow("3D as typed") << "3D"
                                     << "3D";
        QTest::newRow("2D as typed") << "2D"
                                     << "2D";
        QTest::newRow("blank before") << " 3"
                                      << " 3";
        QTest::newRow("blank after") << "2 "
                                     << "2 ";
        QTest::newRow("a word") << "three"
                                << "three";
        QTest::newRow("lower case") << "3d"
                                    << "3d";
        QTest::newRow("another number") << "4"
                                        << "4";
        QTest::newRow("twice") << "33"
                               << "33";
    }
    void modeTextFollowsTheAnswerExactly() {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QCOMPARE(gameModeText(answer), shown);
        GamePlanAnswers answers;
        answers.mode = answer;
        // Lines are split on "\r\n", and the mode line sits at index 12 even when every other
        // answer is empty.
        QCOMPARE(composeGamePlan(answers).split(QStringLiteral("\r\n")).at(12),
                 QStringLiteral("Graphics - Game Mode (1 month): ") + shown);
    }

    // Answers are copied as they are: blanks kept, money never read as a number.
    void answersAreCopiedAsTyped() {
        GamePlanAnswers answers;
        answers.gameName = QStringLiteral("  Raft ");
        answers.productionCosts = QStringLiteral("about 12 dollars");
        answers.distribution = QStringLiteral("$xx.xx");
        const QStringList lines = composeGamePlan(answers).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 21);
        // "  Raft " is followed directly by " Game Plan", so its trailing blank and the separator
        // give two spaces before "Game".
        QCOMPARE(lines.at(0), QStringLiteral("  Raft  Game Plan"));
        QCOMPARE(lines.at(16), QStringLiteral("Production Costs (1 month): about 12 dollars"));
        QCOMPARE(lines.at(20),
                 QStringLiteral("First Distribution Place and Total Distribution Costs (6-8 months): $xx.xx"));
    }
};

// Uses a QCoreApplication with no widgets, because the composer works only on plain values.
QTEST_GUILESS_MAIN(GamePlanTest)
#include "tst_gameplan.moc"
