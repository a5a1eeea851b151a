#pragma once

#include <QStringList>
#include <QWidget>

#include <span>

namespace plotvane {

class frmMain;

// The menu form: the hub of the program, a child window of the main window with a button for each menu row of the
// window list (nineteen). Each button opens a tool window (hiding the menu), prepares the default document window for
// opening a saved document of one kind (hiding the menu), or opens the code-snippet database window beside the menu.
// Only the main window's Show Menu brings the menu back.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // Creates (on first use) and returns a window the program keeps once.
    using Opener = QWidget* (*)(frmMain&);
    // A single-instance window: the key it is kept and reopened under (its class name) and how it is created.
    struct Window {
        QString (*key)();
        Opener open;
    };

    // What a row of the window list does when its button is clicked. A page has no button of its own: another page
    // leads to it ("Next").
    enum class Action { OpenTool, PrepareDocument, OpenDatabase, Page };

    // One row of the window list: a menu button (Command1, Command2, ...), or a page reached from another window.
    struct Button {
        int number;          // Command1, Command2, ...; 0 for a page
        const char* caption; // the button's caption; null for a page
        Action action;
        Window target;    // OpenTool, OpenDatabase, Page: the window it opens
        const char* kind; // PrepareDocument: the document kind the button sets
    };

    explicit Form1(frmMain& main);
    // The menu form with the buttons of `list`, which outlives it.
    Form1(frmMain& main, std::span<const Button> list);

    // Shows the menu form maximised, creating it on first use: what the main window's Show Menu does once the
    // program is put together.
    static void show(frmMain& main);

    // The wizard page or tutorial kept under `key` (its class name), created hidden on first use; null for a key no
    // window of the program has.
    static QWidget* openWindow(frmMain& main, const QString& key);
    // The keys of every window the program keeps once, menu buttons' windows first, then the pages.
    static QStringList windowKeys();
    // The program's window list: the menu buttons in keyboard order, then the pages.
    static std::span<const Button> windowList();

private:
    void click(const Button& button);

    frmMain& main_;
};

} // namespace plotvane
