// Takes the README's pictures: starts the program on the X display it is given (scripts/screenshots runs it on a
// virtual one with a small window manager, so the main window is maximised as on a desktop), walks through the
// windows as a user would, filling the boxes of each page with example answers, and saves a PNG of the whole screen
// at every step into the folder named on the command line.
//
//     plotvane_screenshots <folder>

#include "ScriptedDialogs.h"
#include "SnippetFixture.h"
#include "core/DocumentKinds.h"
#include "core/WholeFile.h"
#include "launcher/Form1.h"
#include "platform/SettingsStore.h"
#include "shell/Module1.h"
#include "shell/RichTextBox.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"
#include "spelling/Spelling.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <cstdio>

using namespace plotvane;

namespace {

// One window reached from the menu form: the menu's button; the boxes typed into first (others get examples); the
// button on each page that leads to the next; the button on the last page that makes the document, if any, and
// what the user answers to the questions it asks.
struct Tour {
    const char* name;
    const char* menuButton;
    QList<QPair<QString, QString>> entries;
    QStringList advance;
    const char* makeButton;
    QStringList answers;
};

const QStringList kExamples = {
    QStringLiteral("Lanternfall"),
    QStringLiteral("A lighthouse keeper's daughter follows the lost lights across a drowned kingdom."),
    QStringLiteral("Puzzle adventure"),
    QStringLiteral("Players who like quiet exploration"),
    QStringLiteral("Rotate the lighthouse beam to reveal paths that only exist in its light."),
    QStringLiteral("Twelve islands, each with its own tide."),
    QStringLiteral("Hand-painted, soft blues and warm lamp light."),
    QStringLiteral("A music box melody that grows with each island."),
};

class Camera {
public:
    explicit Camera(QString folder) : folder_(std::move(folder)) {}

    // Lets the windows settle and paints them, then saves the screen as `name`.png.
    bool shoot(const QString& name) {
        QTest::qWait(700);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        if (screen.isNull() || !screen.save(path)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

private:
    QString folder_;
};

// Types what `entries` name and an example into every other empty box of `window`, picks a choice in each empty
// list and ticks its check boxes Check1, Check2, ... in order, as a user filling in the page would.
void fillIn(QWidget* window, const QList<QPair<QString, QString>>& entries, int& next) {
    for (const auto& [name, text] : entries) {
        if (auto* box = window->findChild<QLineEdit*>(name))
            box->setText(text);
        else if (auto* area = window->findChild<QTextEdit*>(name))
            area->setPlainText(text);
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->text().isEmpty() &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) && !qobject_cast<QComboBox*>(box->parentWidget()) &&
            !box->validator()) {
            box->setText(kExamples.at(next++ % kExamples.size()));
        }
    }
    for (QTextEdit* box : window->findChildren<QTextEdit*>()) {
        if (box->isVisible() && !box->isReadOnly() && box->toPlainText().isEmpty())
            box->setPlainText(kExamples.at(next++ % kExamples.size()));
    }
    for (QComboBox* choice : window->findChildren<QComboBox*>()) {
        if (choice->isVisible() && choice->currentText().isEmpty() && choice->count() > 1)
            choice->setCurrentIndex(1);
    }
    for (int item = 1; auto* check = window->findChild<QCheckBox*>(QStringLiteral("Check%1").arg(item)); ++item) {
        if (check->isEnabled() && !check->isChecked())
            check->click();
    }
}

QWidget* activeWindow(frmMain& main) {
    return main.workspace().activeWindow();
}

QPushButton* buttonCalled(QWidget* window, const char* name) {
    return window ? window->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

void showMenu(frmMain& main) {
    main.findChild<QAction*>(QStringLiteral("mnuSM"))->trigger();
}

// Opens the generator from the menu form, photographs each page, filled in, and the document it makes.
bool walk(frmMain& main, test::ScriptedDialogs& dialogs, Camera& camera, const Tour& tour, int& number) {
    showMenu(main);
    QPushButton* opener = buttonCalled(activeWindow(main), tour.menuButton);
    if (!opener)
        return true; // this window is not part of the program yet
    opener->click();
    int examples = 0;
    for (int page = 1;; ++page) {
        QWidget* window = activeWindow(main);
        fillIn(window, tour.entries, examples);
        if (!camera.shoot(
                QStringLiteral("%1-%2-page%3").arg(number++, 2, 10, QLatin1Char('0')).arg(tour.name).arg(page)))
            return false;
        if (page > tour.advance.size())
            break;
        QPushButton* next = buttonCalled(window, qPrintable(tour.advance.at(page - 1)));
        if (!next)
            return false;
        next->click();
    }
    if (!tour.makeButton)
        return true;
    QPushButton* make = buttonCalled(activeWindow(main), tour.makeButton);
    if (!make)
        return true;
    for (const QString& answer : tour.answers)
        dialogs.answer(answer);
    make->click();
    return camera.shoot(QStringLiteral("%1-%2-document").arg(number++, 2, 10, QLatin1Char('0')).arg(tour.name));
}

// The snippet database window, opened from the menu form over a database holding one entry.
bool showDatabase(frmMain& main, Camera& camera, int& number) {
    showMenu(main);
    QPushButton* opener = buttonCalled(activeWindow(main), "Command19");
    if (!opener)
        return false;
    opener->click();
    if (!camera.shoot(QStringLiteral("%1-database-window").arg(number++, 2, 10, QLatin1Char('0'))))
        return false;
    // A search narrowing the entries to those about jumping, the code of the first one coloured.
    auto* search = activeWindow(main)->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    if (!search)
        return false;
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("jump"));
    QTest::qWait(500);
    return camera.shoot(QStringLiteral("%1-database-search").arg(number++, 2, 10, QLatin1Char('0')));
}

// A new document window holding a misspelt word, right-clicked: its suggestions at the top of the context menu.
bool showSpelling(frmMain& main, Camera& camera, int& number) {
    main.findChild<QAction*>(QStringLiteral("mnuFileNew"))->trigger();
    frmDocument* document = main.activeDocument();
    if (!document || !QTest::qWaitFor([&] { return main.spelling().ready(); }, 10000))
        return false;
    RichTextBox* box = document->rtfText();
    box->setFocus();
    QTest::keyClicks(
        box, QStringLiteral("The lighthouse keeper climbs the stairs at dawm to light the lamp for Quillorn. "));
    QTest::qWait(300);
    QTextCursor word(box->document());
    word.setPosition(int(box->toPlainText().indexOf(QStringLiteral("dawm"))) + 2);
    const QPoint at = box->cursorRect(word).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &click);
    const bool shot = camera.shoot(QStringLiteral("%1-spelling-suggestions").arg(number++, 2, 10, QLatin1Char('0')));
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    return shot;
}

// A document window with the find bar open for Edit > Replace: the words typed, the first match selected, every match
// shown marked, and the word count on the status bar.
bool showFindBar(frmMain& main, Camera& camera, int& number) {
    main.findChild<QAction*>(QStringLiteral("mnuFileNew"))->trigger();
    frmDocument* document = main.activeDocument();
    if (!document)
        return false;
    RichTextBox* box = document->rtfText();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("The keeper trims the lamp at dusk. Out on the rocks the old lamp of the "
                                         "first keeper lies broken; the new lamp turns all night."));
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    main.findChild<QAction*>(QStringLiteral("mnuEditReplace"))->trigger();
    auto* find = main.findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* replace = main.findChild<QLineEdit*>(QStringLiteral("txtReplace"));
    if (!find || !replace)
        return false;
    QTest::keyClicks(find, QStringLiteral("lamp"));
    QTest::keyClicks(replace, QStringLiteral("lantern"));
    find->setFocus();
    QTest::qWait(800);
    return camera.shoot(QStringLiteral("%1-find-bar").arg(number++, 2, 10, QLatin1Char('0')));
}

// Edit > Find in All Documents over two saved documents and the open windows, looking for "lighthouse".
bool showSearch(frmMain& main, Camera& camera, int& number) {
    const QString folder = main.context().programFolder;
    const auto save = [&folder](const char* kindFolder, const char* name, const QByteArray& text) {
        QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(kindFolder));
        QFile file(folder + QLatin1Char('/') + QLatin1String(kindFolder) + QLatin1Char('/') + QLatin1String(name));
        return file.open(QIODevice::WriteOnly) && file.write("{\\rtf1\\ansi " + text + "}") > 0;
    };
    if (!save("Design Documents", "Lanternfall.dsgndoc",
              "The player starts at the old lighthouse.\\par The Lighthouse keeper gives the first quest.") ||
        !save("Story Driven Game Stories", "Lanternfall.sdgs", "Beyond the LIGHTHOUSE lies the drowned city.") ||
        !save("Game Plan Files", "notes.gpln", "not saved by Plotvane"))
        return false;
    main.findChild<QAction*>(QStringLiteral("mnuEditFindInDocuments"))->trigger();
    QWidget* window = activeWindow(main);
    auto* query = window ? window->findChild<QLineEdit*>(QStringLiteral("txtQuery")) : nullptr;
    QPushButton* search = buttonCalled(window, "cmdSearch");
    QPushButton* stop = buttonCalled(window, "cmdStop");
    if (!query || !search || !stop)
        return false;
    QTest::keyClicks(query, QStringLiteral("lighthouse"));
    search->click();
    if (!QTest::qWaitFor([stop] { return !stop->isEnabled(); }, 10000))
        return false;
    return camera.shoot(QStringLiteral("%1-find-in-all-documents").arg(number++, 2, 10, QLatin1Char('0')));
}

// The game book window over a few saved documents of several kinds, all ticked.
bool showGameBook(frmMain& main, Camera& camera, int& number) {
    const QString base = kindFoldersBase(main.context().programFolder);
    const QList<QPair<QString, QString>> saved = {
        {QStringLiteral("Design Documents/Lanternfall.dsgndoc"), QStringLiteral("Name of Game:\\par Lanternfall")},
        {QStringLiteral("Story Driven Game Stories/The Drowned Kingdom.sdgs"), QStringLiteral("Part one")},
        {QStringLiteral("Game Plan Files/Lanternfall Plan.gpln"), QStringLiteral("The plan")},
        {QStringLiteral("Sprite Making Tutorial Files/Keeper Sprites.spritemt"), QStringLiteral("Notes")},
        {QStringLiteral("Tools of Drama Tutorial Files/Tides of Drama.tutodt"), QStringLiteral("Notes")},
    };
    for (const auto& [file, text] : saved) {
        const QString path = base + QLatin1Char('/') + file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeWholeFile(path, "{\\rtf1\\ansi " + text.toLatin1() + "\\par}").isEmpty())
            return false;
    }
    main.findChild<QAction*>(QStringLiteral("mnuFileExportBible"))->trigger();
    if (!activeWindow(main) || activeWindow(main)->objectName() != QLatin1String("frmBible"))
        return false;
    return camera.shoot(QStringLiteral("%1-game-book").arg(number++, 2, 10, QLatin1Char('0')));
}

bool takeAll(Module1& module, test::ScriptedDialogs& dialogs, Camera& camera) {
    QTest::qWait(600);
    if (!camera.shoot(QStringLiteral("01-splash")))
        return false;
    if (!QTest::qWaitFor([&] { return module.mainWindow() && module.mainWindow()->isVisible(); }, 10000))
        return false;
    frmMain& main = *module.mainWindow();
    if (!camera.shoot(QStringLiteral("02-main-window-menu")))
        return false;

    int number = 3;
    const QString author = QStringLiteral("Alex Example");
    const Tour tours[] = {
        {"design-document", "Command1", {}, {"Command1", "Command1", "Command1"}, "Command1", {author}},
        {"story", "Command6", {}, {}, "Command1", {author, QStringLiteral("Lanternfall")}},
        {"game-plan",
         "Command7",
         {},
         {"Command1"},
         "Command1",
         {author, QStringLiteral("Lanternfall"), author, QStringLiteral("Sam Sound"), QStringLiteral("2"),
          QStringLiteral("Robin Code"), QStringLiteral("$1250.00"), QStringLiteral("Pixel Market $150.00"),
          QStringLiteral("No sponsorship needed")}},
        {"distribution-report",
         "Command8",
         {{"Text1", "500"},
          {"Text2", "0.80"},
          {"Label13", "200"},
          {"Text3", "500"},
          {"Text4", "1.20"},
          {"Text5", "$14.99"},
          {"Text6", "Corner Games Ltd."}},
         {},
         "Command1",
         {author, QStringLiteral("2.50")}},
        {"tutorial-sprites", "Command2", {}, {}, nullptr, {}},
    };
    for (const Tour& tour : tours) {
        if (!walk(main, dialogs, camera, tour, number))
            return false;
    }
    if (!showDatabase(main, camera, number))
        return false;

    main.findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
    const bool shot = camera.shoot(QStringLiteral("%1-about-box").arg(number++, 2, 10, QLatin1Char('0')));
    frmAbout::instance()->close();
    return shot && showSpelling(main, camera, number) && showSearch(main, camera, number) &&
           showGameBook(main, camera, number) && showFindBar(main, camera, number);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    prepareApplication(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: plotvane_screenshots <folder>\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    Camera camera(QString::fromLocal8Bit(argv[1]));

    // A first start: no stored placement, an empty program folder of its own, and a data folder of its own whose
    // snippet database holds one entry (the user's own database is never touched).
    QTemporaryDir machine;
    const QString dataFolder = machine.filePath(QStringLiteral("data"));
    test::createDatabase(
        QDir(dataFolder).filePath(snippets::databaseFileName),
        {{1, QStringLiteral("Jump from the ground"),
          QStringLiteral("if keyboard_check_pressed(vk_space)\r\n    vspeed = -8;"), QStringLiteral("Alex Example"),
          QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"), QStringLiteral("Step"), QStringLiteral("5.3"),
          QStringLiteral("Yes"), QStringLiteral("None"), 0, QStringLiteral("Platform games"), QStringLiteral("8")},
         {2, QStringLiteral("Shoot towards the mouse"),
          QStringLiteral(
              "/// @param {Real} speed\r\nvar shot = instance_create_layer(x, y, \"Bullets\", obj_bullet);\r\n"
              "shot.direction = point_direction(x, y, mouse_x, mouse_y);"),
          QStringLiteral("Alex Example"), QStringLiteral("2026-03-04"), QStringLiteral("2026-03-04"),
          QStringLiteral("Global left pressed"), QStringLiteral("2.3"), QStringLiteral("Yes"), QStringLiteral("None"),
          0, QStringLiteral("Shooters"), QStringLiteral("7")},
         {3, QStringLiteral("Double jump"),
          QStringLiteral("// a second jump in the air\r\nif (keyboard_check_pressed(vk_space) && jumps < 2) {\r\n"
                         "    vspeed = -8; jumps += 1; show_debug_message($\"Jump {jumps}\");\r\n}"),
          QStringLiteral("Sam Example"), QStringLiteral("2026-03-05"), QStringLiteral("2026-03-06"),
          QStringLiteral("Step"), QStringLiteral("2.3"), QStringLiteral("Yes"), QStringLiteral("None"), 1,
          QStringLiteral("Platform games"), QStringLiteral("9")}});
    test::ScriptedDialogs dialogs;
    SettingsStore settings(machine.filePath(QStringLiteral("Plotvane.conf")));
    Module1 module({dialogs,
                    settings,
                    machine.filePath(QStringLiteral("Plotvane")),
                    ProcessStarter::native(),
                    MachineRegistry::system(),
                    &Form1::show,
                    dataFolder,
                    {},
                    &Form1::openWindow});
    module.Main();
    const bool done = takeAll(module, dialogs, camera);
    if (module.mainWindow())
        module.mainWindow()->hide();
    return done ? 0 : 1;
}
