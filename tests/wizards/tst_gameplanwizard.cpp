// The game-plan wizard driven as a user drives it: from the menu form through the introduction and the checklist to
// the plan in the document window, then File > Save and File > Open.

#include "Golden.h"
#include "SaveAndOpen.h"
#include "UserActions.h"
#include "launcher/Form1.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "wizards/PYG.h"
#include "wizards/PYG2.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>

using namespace plotvane;
using namespace plotvane::test;
using Kind = ScriptedDialogs::Kind;

namespace {

const QString incompleteMessage =
    QStringLiteral("You haven't completed everything that you have to complete to create you game plan.");
const QString createdMessage = QStringLiteral("Your Game Plan Will Now Be Created.");

const QStringList prompts = {
    QStringLiteral("Enter Your Name:"),
    QStringLiteral("Please enter the name of the game that you are making this wizard for."),
    QStringLiteral("Please enter the name of the Game Designer."),
    QStringLiteral("Please enter the name of the Sound Designer."),
    QStringLiteral("Please enter '2' for 2D mode or '3' for 3D Mode. This is the mode your game will be in."),
    QStringLiteral("Please enter the name of the Game Programmer."),
    QStringLiteral("Please enter the total Production Costs using this format: $xx.xx or $xxx.xx or $xxxx.xx etc."),
    QStringLiteral("Please enter the name of who you are going to first distribute to and the total distribution costs "
                   "using the following format: $xx.xx or $xxx.xx or $xxxx.xx etc"),
    QStringLiteral("If you need sponsorship is it worked out and if so who is sponsoring you?"),
};

// The answers behind the golden "filled" plan, in the order the questions come.
const QStringList filledAnswers = {
    QStringLiteral("Ann Author"),
    QStringLiteral("Sky Raft"),
    QStringLiteral("Gus Graphics"),
    QStringLiteral("Sue Sound"),
    QStringLiteral("3"),
    QStringLiteral("Pat Coder"),
    QStringLiteral("$1200.50"),
    QStringLiteral("Raft Games Ltd, $300.00"),
    QStringLiteral("Cloud Co."),
};

const QStringList captions = {
    QStringLiteral("The Design Document"),
    QStringLiteral("The Graphics Designer"),
    QStringLiteral("The Sound Designer"),
    QStringLiteral("2D or 3D Mode. Choose which your game will be in."),
    QStringLiteral("The Story Behind The Game and The Story The Game Tells"),
    QStringLiteral("The Game Programmer"),
    QStringLiteral("Profiles for All Characters and Objects Done? This requires Collaboration with the Graphics "
                   "Designer and the Game Programmer"),
    QStringLiteral("If you need Sponsorship; is it worked out?"),
    QStringLiteral("Production Costs"),
    QStringLiteral("The person or company that you're going to distribute your game to and the total distribution "
                   "costs."),
};

const QStringList durations = {
    QStringLiteral("(1-2 months)"), QStringLiteral("(1-2 months)"), QStringLiteral("(1-2 months)"),
    QStringLiteral("(1 month)"),    QStringLiteral("(3-6 months)"), QStringLiteral("(1-2 months)"),
    QStringLiteral("(3-4 months)"), QStringLiteral("(2-3 months)"), QStringLiteral("(1 month)"),
    QStringLiteral("(6-8 months)"),
};

Form1* menu(const ShellFixture& f) {
    return f.main->workspace().find<Form1>(QStringLiteral("Form1"));
}

PYG* introduction(const ShellFixture& f) {
    return f.main->workspace().find<PYG>(QStringLiteral("PYG"));
}

PYG2* checklist(const ShellFixture& f) {
    return f.main->workspace().find<PYG2>(QStringLiteral("PYG2"));
}

// The menu form's "Plan Your Game", then "Start Making A Plan For Your Game".
PYG2* openChecklist(const ShellFixture& f) {
    click(menu(f), QStringLiteral("Command7"));
    click(introduction(f), QStringLiteral("Command1"));
    return checklist(f);
}

QCheckBox* item(const QWidget* page, int n) {
    return page->findChild<QCheckBox*>(QStringLiteral("Check") + QString::number(n));
}

QLabel* duration(const QWidget* page, int n) {
    return page->findChild<QLabel*>(QStringLiteral("Label") + QString::number(n + 1));
}

// Clicks items in the order given, each one as the user would (a disabled one fails the test).
void clickItems(QWidget* page, const QList<int>& items) {
    for (int n : items)
        click(page, QStringLiteral("Check") + QString::number(n));
}

QList<int> range(int first, int last) {
    QList<int> items;
    for (int n = first; n <= last; ++n)
        items << n;
    return items;
}

// What the checklist shows (or will show when it is in front again): for each item whether it can be clicked,
// whether it is ticked, whether its duration is shown, e.g. "E-D E-D ..." (Enabled or -, ticked T or -, Duration shown
// D or -).
QString checklistState(const QWidget* page) {
    QStringList state;
    for (int n = 1; n <= 10; ++n) {
        state << QString(item(page, n)->isEnabled() ? QLatin1Char('E') : QLatin1Char('-')) +
                     (item(page, n)->isChecked() ? QLatin1Char('T') : QLatin1Char('-')) +
                     (!duration(page, n)->isHidden() ? QLatin1Char('D') : QLatin1Char('-'));
    }
    return state.join(QLatin1Char(' '));
}

// The state after items 1 to `reached` were each clicked once (ticked), in order.
QString reachedState(int reached, bool ticked) {
    QStringList state;
    for (int n = 1; n <= 10; ++n) {
        const bool enabled = n <= reached + 1;
        const bool shown = n == 1 || n <= reached;
        state << QString(enabled ? QLatin1Char('E') : QLatin1Char('-')) +
                     (ticked && n <= reached ? QLatin1Char('T') : QLatin1Char('-')) +
                     (shown ? QLatin1Char('D') : QLatin1Char('-'));
    }
    return state.join(QLatin1Char(' '));
}

// "Compile Game Plan" with `answers` queued for the questions (missing ones are cancelled).
void compile(ShellFixture& f, const QStringList& answers = {}) {
    for (const QString& answer : answers)
        f.dialogs.answer(answer);
    click(checklist(f), QStringLiteral("Command1"));
}

QStringList asked(const ShellFixture& f) {
    QStringList texts;
    for (const ScriptedDialogs::Call& call : f.dialogs.calls())
        texts << (call.kind == Kind::MessageBox ? QStringLiteral("message: ") : QStringLiteral("input: ")) + call.text;
    return texts;
}

QStringList compileDialogs() {
    QStringList texts{QStringLiteral("message: ") + createdMessage};
    for (const QString& prompt : prompts)
        texts << QStringLiteral("input: ") + prompt;
    return texts;
}

} // namespace

class GamePlanWizardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { look::applyApplicationLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void introductionListsTheTenItems() {
        ShellFixture f;
        click(menu(f), QStringLiteral("Command7"));
        PYG* page = introduction(f);
        QVERIFY(shownMaximisedInFront(f, page));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
        QCOMPARE(page->windowTitle(), QStringLiteral("Plan Your Game"));
        QCOMPARE(find<QLabel>(page, QStringLiteral("Label1"))->text(),
                 QStringLiteral("In Planning your game you have to make sure that you have all the following things, "
                                "jobs and people done."));
        QCOMPARE(find<QLabel>(page, QStringLiteral("Label2"))->text(),
                 QStringLiteral("Now Click the button below to start making a plan for your game."));
        auto* start = find<QPushButton>(page, QStringLiteral("Command1"));
        QCOMPARE(start->text(), QStringLiteral("Start Making A Plan For Your Game"));
        QCOMPARE(start->size(), QSize(457, 81));
        for (int n = 1; n <= 10; ++n) {
            auto* option = find<QRadioButton>(page, QStringLiteral("Option") + QString::number(n));
            QCOMPARE(option->text(), captions[n - 1]);
            QVERIFY(!option->isChecked());
        }
    }

    void checklistStartsWithOnlyTheFirstItem() {
        ShellFixture f;
        PYG2* page = openChecklist(f);
        QVERIFY(shownMaximisedInFront(f, page));
        QVERIFY(f.main->workspace().isShown(introduction(f))); // beneath the checklist
        QCOMPARE(page->windowTitle(), QStringLiteral("Plan Your Game - Planning Wizard"));
        QCOMPARE(find<QLabel>(page, QStringLiteral("Label1"))->text(),
                 QStringLiteral("Now make sure that you have completed the following things. Tick each one by "
                                "clicking the box when each part is done. Please note that at the moment the ticks "
                                "can't be saved."));
        QCOMPARE(find<QPushButton>(page, QStringLiteral("Command1"))->text(), QStringLiteral("Compile Game Plan"));
        QCOMPARE(find<QPushButton>(page, QStringLiteral("Command1"))->size(), QSize(457, 41));
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(item(page, n)->text(), captions[n - 1]);
            QCOMPARE(duration(page, n)->text(), durations[n - 1]);
        }
        QCOMPARE(checklistState(page), reachedState(0, false));
    }

    // Everything fits the designed client area, top to bottom in item order, nothing cut off or covering anything
    // else, also once every duration shows.
    void pagesAreLaidOutTopToBottom_data() {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QSize>("clientArea");
        QTest::addColumn<QString>("itemPrefix");
        QTest::newRow("PYG") << QStringLiteral("PYG") << QSize(470, 438) << QStringLiteral("Option");
        QTest::newRow("PYG2") << QStringLiteral("PYG2") << QSize(726, 366) << QStringLiteral("Check");
    }
    void pagesAreLaidOutTopToBottom() {
        QFETCH(QString, pageName);
        QFETCH(QSize, clientArea);
        QFETCH(QString, itemPrefix);
        ShellFixture f;
        clickItems(openChecklist(f), range(1, 10));
        QWidget* page = f.main->workspace().find<QWidget>(pageName);

        QStringList order{QStringLiteral("Label1")};
        for (int n = 1; n <= 10; ++n)
            order << itemPrefix + QString::number(n);
        order << (pageName == QLatin1String("PYG") ? QStringList{"Label2", "Command1"} : QStringList{"Command1"});
        int bottom = 0;
        for (const QString& name : order) {
            QWidget* widget = find<QWidget>(page, name);
            QVERIFY2(widget->y() >= bottom, qPrintable(name)); // below the one before
            bottom = widget->geometry().bottom();
        }
        QList<QWidget*> shown;
        for (QWidget* widget : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!widget->isVisible())
                continue;
            QVERIFY2(QRect(QPoint(0, 0), clientArea).contains(widget->geometry()), qPrintable(widget->objectName()));
            for (QWidget* other : shown) {
                QVERIFY2(!widget->geometry().intersects(other->geometry()),
                         qPrintable(widget->objectName() + QLatin1String(" covers ") + other->objectName()));
            }
            shown << widget;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height() || !label->wordWrap(),
                         qPrintable(label->objectName()));
                QVERIFY2(label->width() >= label->sizeHint().width() || label->wordWrap(),
                         qPrintable(label->objectName()));
            }
        }
        QCOMPARE(shown.size(), pageName == QLatin1String("PYG") ? 13 : 22);
    }

    // Each duration sits just right of its item's caption, on the same row; those of the two long items at the right
    // end of their row, a little lower.
    void durationsSitBesideTheirItems() {
        ShellFixture f;
        PYG2* page = openChecklist(f);
        clickItems(page, range(1, 10));
        for (int n = 1; n <= 10; ++n) {
            const QRect box = item(page, n)->geometry();
            const QRect label = duration(page, n)->geometry();
            QVERIFY2(label.left() > box.right() || label.top() > box.bottom(), qPrintable(QString::number(n)));
            if (n == 7 || n == 10) {
                QVERIFY2(label.right() >= 726 - 16 && label.right() < 726, qPrintable(QString::number(n)));
                QVERIFY(label.top() > box.top());
            } else {
                QVERIFY2(label.left() - box.right() <= 16, qPrintable(QString::number(n)));
                QVERIFY2(qAbs(label.center().y() - box.center().y()) <= 3, qPrintable(QString::number(n)));
            }
        }
    }

    void optionButtonsFormOneGroupAndDoNothingElse() {
        ShellFixture f;
        click(menu(f), QStringLiteral("Command7"));
        PYG* page = introduction(f);
        click(page, QStringLiteral("Option3"));
        click(page, QStringLiteral("Option7"));
        QStringList checked;
        for (QRadioButton* option : page->findChildren<QRadioButton*>()) {
            if (option->isChecked())
                checked << option->objectName();
        }
        QCOMPARE(checked, QStringList{QStringLiteral("Option7")});
        QVERIFY(shownMaximisedInFront(f, page));
        QVERIFY(f.dialogs.calls().isEmpty());
        QVERIFY(!checklist(f));
    }

    // Each click, ticking or unticking, makes the next item clickable and shows the item's duration; nothing is ever
    // disabled or hidden again.
    void itemsOpenUpOneByOne() {
        ShellFixture f;
        PYG2* page = openChecklist(f);
        for (int n = 1; n <= 10; ++n) {
            click(page, QStringLiteral("Check") + QString::number(n));
            QCOMPARE(checklistState(page), reachedState(n, true));
        }
        // Unticking leaves the next item clickable and the duration shown.
        click(page, QStringLiteral("Check4"));
        click(page, QStringLiteral("Check1"));
        QCOMPARE(checklistState(page), QStringLiteral("E-D ETD ETD E-D ETD ETD ETD ETD ETD ETD"));
    }

    void disabledItemCannotBeTicked() {
        ShellFixture f;
        PYG2* page = openChecklist(f);
        QTest::mouseClick(item(page, 2), Qt::LeftButton);
        QTest::mouseClick(item(page, 5), Qt::LeftButton);
        QCOMPARE(checklistState(page), reachedState(0, false));
    }

    // The compile goes ahead once items 1 to 9 have each been clicked in order, whatever is ticked now.
    void compileNeedsItemsOneToNineClicked_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("compiles");
        QTest::newRow("nothing clicked") << QList<int>{} << false;
        QTest::newRow("1 to 8 ticked") << range(1, 8) << false;
        QTest::newRow("1 to 8 ticked and 1 unticked") << range(1, 8) + QList<int>{1} << false;
        QTest::newRow("1 to 9 ticked") << range(1, 9) << true;
        QTest::newRow("1 to 9 ticked, then all unticked") << range(1, 9) + range(1, 9) << true;
        QTest::newRow("1 to 10 ticked") << range(1, 10) << true;
        QTest::newRow("1 to 10 ticked, 10 unticked") << range(1, 10) + QList<int>{10} << true;
    }
    void compileNeedsItemsOneToNineClicked() {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, compiles);
        ShellFixture f;
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document"));
        f.main->setDocumentKind(QStringLiteral("DesignDoc"));
        PYG2* page = openChecklist(f);
        clickItems(page, clicks);
        const QString before = checklistState(page);
        // An incomplete checklist asks none of the questions, so no answer waits for them.
        compile(f, compiles ? filledAnswers : QStringList());

        if (compiles) {
            QCOMPARE(asked(f), compileDialogs());
            QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("gameplan/filled.txt")));
            QCOMPARE(f.main->documentKind(), QStringLiteral("GPlan"));
            QCOMPARE(checklistState(page), before); // ticks as they were
            return;
        }
        // One message, then every tick gone; what can be clicked and what shows stays.
        QCOMPARE(asked(f), QStringList{QStringLiteral("message: ") + incompleteMessage});
        QCOMPARE(f.dialogs.calls().first().title, QString());
        QCOMPARE(checklistState(page), QString(before).replace(QLatin1Char('T'), QLatin1Char('-')));
        QVERIFY(shownMaximisedInFront(f, page));
        QCOMPARE(f.main->defaultDocumentText(), QStringLiteral("an earlier document"));
        QCOMPARE(f.main->documentKind(), QStringLiteral("DesignDoc"));
        QVERIFY(!f.main->workspace().isShown(f.main->defaultDocument()));
    }

    void compileHandsThePlanOverAndHidesBothWindows() {
        ShellFixture f;
        f.main->setDefaultDocumentText(QStringLiteral("an earlier document\r\nof two lines"));
        QPointer<PYG2> page = openChecklist(f);
        QPointer<PYG> first = introduction(f);
        clickItems(page, range(1, 9));
        compile(f, filledAnswers);

        // The message first, then the nine questions in order, each with the program's title and no default text.
        QCOMPARE(asked(f), compileDialogs());
        for (const ScriptedDialogs::Call& call : f.dialogs.calls()) {
            QCOMPARE(call.title, QString());
            QCOMPARE(call.defaultText, QString());
        }
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("gameplan/filled.txt")));
        QVERIFY(shownMaximisedInFront(f, f.main->defaultDocument()));
        QCOMPARE(f.main->activeDocument(), f.main->defaultDocument());
        QCOMPARE(f.main->documentKind(), QStringLiteral("GPlan"));
        QVERIFY(page && first); // hidden, not closed
        QVERIFY(!f.main->workspace().isShown(page));
        QVERIFY(!f.main->workspace().isShown(first));
        QVERIFY(!f.main->workspace().isShown(menu(f)));
    }

    // The mode line through the window: "3" is read as 3D, anything else shown as typed, Cancel as nothing.
    void modeAnswerReachesThePlan_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("line");
        QTest::newRow("3") << "3"
                           << "Graphics - Game Mode (1 month): 3D Mode";
        QTest::newRow("2") << "2"
                           << "Graphics - Game Mode (1 month): 2D Mode";
        QTest::newRow("3D") << "3D"
                            << "Graphics - Game Mode (1 month): 3D";
        QTest::newRow("Cancel") << ""
                                << "Graphics - Game Mode (1 month): ";
    }
    void modeAnswerReachesThePlan() {
        QFETCH(QString, answer);
        QFETCH(QString, line);
        ShellFixture f;
        clickItems(openChecklist(f), range(1, 9));
        QStringList answers = filledAnswers;
        answers[4] = answer;
        compile(f, answers);
        const QStringList lines = f.main->defaultDocumentText().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(12), line);
        QCOMPARE(lines.at(14), QStringLiteral("Game Programmer (1-2 months): Pat Coder"));
    }

    void everyQuestionCancelled() {
        ShellFixture f;
        clickItems(openChecklist(f), range(1, 9));
        compile(f);
        QCOMPARE(f.dialogs.calls(Kind::InputBox).size(), 9);
        const QString plan = f.main->defaultDocumentText();
        QCOMPARE(plan, golden(QStringLiteral("gameplan/cancelled.txt")));
        QVERIFY(plan.startsWith(QStringLiteral(" Game Plan\r\nBy: \r\n")));
        QCOMPARE(f.main->documentKind(), QStringLiteral("GPlan"));
    }

    // Shown again through the menu, both windows are as they were; the checklist compiles at once.
    void secondCompileGoesAheadAtOnce() {
        ShellFixture f;
        QPointer<PYG2> page = openChecklist(f);
        clickItems(page, range(1, 9) + QList<int>{3});
        compile(f, filledAnswers);
        const QString after = checklistState(page);
        QCOMPARE(after, QStringLiteral("ETD ETD E-D ETD ETD ETD ETD ETD ETD E--"));

        f.trigger("mnuSM");
        QCOMPARE(openChecklist(f), page.data());
        QVERIFY(shownMaximisedInFront(f, page));
        QCOMPARE(checklistState(page), after);
        f.dialogs.clear();
        compile(f, {QStringLiteral("Bo"), QStringLiteral("Tide")});
        QCOMPARE(asked(f), compileDialogs());
        QVERIFY(f.main->defaultDocumentText().startsWith(QStringLiteral("Tide Game Plan\r\nBy: Bo\r\n")));
    }

    // The introduction closed by the user before the compile: the plan is still made, and the introduction is not
    // brought back to be hidden; the menu's button then opens it afresh.
    void introductionClosedBeforeTheCompile() {
        ShellFixture f;
        PYG2* page = openChecklist(f);
        QPointer<PYG> first = introduction(f);
        click(first, QStringLiteral("Option2"));
        Workspace::frameOf(first)->close();
        QTRY_VERIFY(first.isNull());
        clickItems(page, range(1, 9));
        compile(f, filledAnswers);
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("gameplan/filled.txt")));
        QVERIFY(!introduction(f));
        QVERIFY(!f.main->workspace().isShown(page));

        f.trigger("mnuSM");
        click(menu(f), QStringLiteral("Command7"));
        QVERIFY(shownMaximisedInFront(f, introduction(f)));
        QVERIFY(!find<QRadioButton>(introduction(f), QStringLiteral("Option2"))->isChecked());
    }

    // The checklist closed by the user: the next one starts from the beginning.
    void checklistClosedStartsAfresh() {
        ShellFixture f;
        QPointer<PYG2> page = openChecklist(f);
        clickItems(page, range(1, 6));
        Workspace::frameOf(page)->close();
        QTRY_VERIFY(page.isNull());
        click(introduction(f), QStringLiteral("Command1"));
        QVERIFY(shownMaximisedInFront(f, checklist(f)));
        QCOMPARE(checklistState(checklist(f)), reachedState(0, false));
        compile(f);
        QCOMPARE(asked(f), QStringList{QStringLiteral("message: ") + incompleteMessage});
    }

    // What the user sees: black pages, green captions and button faces; items not yet reachable greyed.
    void pagesAreBlackAndGreen() {
        ShellFixture f;
        click(menu(f), QStringLiteral("Command7"));
        PYG* first = introduction(f);
        const QImage intro = first->grab().toImage();
        QCOMPARE(QColor(intro.pixel(466, 434)), QColor(Qt::black));
        for (QWidget* widget : first->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!qobject_cast<QPushButton*>(widget))
                QVERIFY2(anyGreenIn(intro, widget->geometry()), qPrintable(widget->objectName()));
        }
        // The long captions take two lines within their rows.
        for (const char* name : {"Option7", "Option10"}) {
            const QRect row = find<QWidget>(first, QString::fromLatin1(name))->geometry().adjusted(20, 0, 0, 0);
            QVERIFY2(anyGreenIn(intro, row.adjusted(0, 0, 0, -row.height() / 2)), name);
            QVERIFY2(anyGreenIn(intro, row.adjusted(0, row.height() / 2, 0, 0)), name);
        }
        QWidget* start = find<QWidget>(first, QStringLiteral("Command1"));
        QVERIFY(isGreen(intro.pixel(start->geometry().left() + 3, start->geometry().center().y())));

        click(first, QStringLiteral("Command1"));
        PYG2* page = checklist(f);
        clickItems(page, range(1, 3));
        const QImage image = page->grab().toImage();
        QCOMPARE(QColor(image.pixel(700, 340)), QColor(Qt::black));
        QVERIFY(anyGreenIn(image, find<QLabel>(page, QStringLiteral("Label1"))->geometry()));
        for (int n = 1; n <= 4; ++n) // items 1 to 3 clicked, so 4 can be clicked next
            QVERIFY2(anyGreenIn(image, item(page, n)->geometry().adjusted(20, 0, 0, 0)),
                     qPrintable(QString::number(n)));
        for (int n = 1; n <= 3; ++n)
            QVERIFY2(anyGreenIn(image, duration(page, n)->geometry()), qPrintable(QString::number(n)));
        for (int n = 5; n <= 10; ++n) // greyed captions, no durations yet
            QVERIFY2(!anyGreenIn(image, item(page, n)->geometry()), qPrintable(QString::number(n)));
        QWidget* button = find<QWidget>(page, QStringLiteral("Command1"));
        QVERIFY(isGreen(image.pixel(button->geometry().left() + 3, button->geometry().center().y())));
    }

    // From the menu to a saved file: Save offers the game plans' folder and filter, and the file opens again with
    // the same text.
    void savedPlanOpensAgain() {
        ShellFixture f;
        clickItems(openChecklist(f), range(1, 9));
        compile(f, filledAnswers);
        QCOMPARE(f.main->defaultDocumentText(), golden(QStringLiteral("gameplan/filled.txt")));
        saveThenOpen(f, QStringLiteral("Game Plan Files"), QStringLiteral("Sky Raft.gpln"),
                     QStringLiteral("Game Plan Files (*.gpln)"), QStringLiteral("*.gpln"));
    }
};

QTEST_MAIN(GamePlanWizardTest)
#include "tst_gameplanwizard.moc"
