// The fixture's own promise: a test that ends with scripted answers no dialog took fails, naming them, and a test
// that failed already gets no second message. The tests that show it run in a child process, whose report is read.

#include "ShellFixture.h"

#include <QProcess>
#include <QRegularExpression>

using namespace plotvane::test;

namespace {

const char* const childVariable = "PLOTVANE_SHELLFIXTURE_CHILD";

} // namespace

// Run in the child process: their results are what the parent checks.
class LeftAnswers : public QObject {
    Q_OBJECT

private slots:
    void leavesTwoAnswers() {
        ShellFixture f;
        f.dialogs.answer(QStringLiteral("yes"));
        f.dialogs.answer(QString());
    }
    void leavesOneOfTwo() {
        ShellFixture f;
        f.dialogs.answer(QStringLiteral("typed"));
        f.dialogs.answer(QStringLiteral("no"));
        f.shown->inputBox(f.main.get(), QStringLiteral("Enter Your Name:"), {}, {});
    }
    void failsFirst() {
        ShellFixture f;
        f.dialogs.answer(QStringLiteral("yes"));
        QFAIL("the test's own failure");
    }
    void usesEveryAnswer() {
        ShellFixture f;
        f.dialogs.answer(QStringLiteral("typed"));
        QCOMPARE(f.shown->inputBox(f.main.get(), QStringLiteral("Enter Your Name:"), {}, {}), QStringLiteral("typed"));
    }
};

class ShellFixtureTest : public QObject {
    Q_OBJECT

private slots:
    void unusedAnswersFailTheTest() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QString report = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(report));

        // Every FAIL line of the report, by test function.
        QMultiHash<QString, QString> failures;
        const QRegularExpression failLine(QStringLiteral("^FAIL!  : LeftAnswers::(\\w+)\\(\\) (.*)$"),
                                          QRegularExpression::MultilineOption);
        for (auto it = failLine.globalMatch(report); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            failures.insert(match.captured(1), match.captured(2));
        }
        QCOMPARE(
            failures.values(QStringLiteral("leavesTwoAnswers")),
            QStringList{QStringLiteral("2 scripted answer(s) left unused, no dialog asked for them: \"yes\", \"\"")});
        QCOMPARE(failures.values(QStringLiteral("leavesOneOfTwo")),
                 QStringList{QStringLiteral("1 scripted answer(s) left unused, no dialog asked for them: \"no\"")});
        QCOMPARE(failures.values(QStringLiteral("failsFirst")), QStringList{QStringLiteral("the test's own failure")});
        QVERIFY2(report.contains(QStringLiteral("PASS   : LeftAnswers::usesEveryAnswer()")), qPrintable(report));
        QCOMPARE(failures.size(), 3);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable)) {
        LeftAnswers child;
        return QTest::qExec(&child, argc, argv);
    }
    ShellFixtureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shellfixture.moc"
