#pragma once

#include <QWidget>

namespace plotvane {

class frmMain;

// The menu form: the hub of the program, a child window of the main window with nineteen buttons. Each button opens
// a tool window (hiding the menu), prepares the default document window for opening a saved document of one kind
// (hiding the menu), or opens the code-snippet database window beside the menu. Only the main window's Show Menu
// brings the menu back.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(frmMain& main);

    // Shows the menu form maximised, creating it on first use: what the main window's Show Menu does once the
    // program is put together.
    static void show(frmMain& main);

    // The wizard page or tutorial kept under `key` (its class name), created hidden on first use; null for a key no
    // window of the program has.
    static QWidget* openWindow(frmMain& main, const QString& key);

    // The window a button opens, created on first use; nullptr while that window is not part of the program.
    using Opener = QWidget* (*)(frmMain&);

    enum class Action { OpenTool, PrepareDocument, OpenDatabase };

    struct Button {
        int number; // Command1 ... Command19
        const char* caption;
        Action action;
        Opener target;    // OpenTool, OpenDatabase
        const char* kind; // PrepareDocument: the document kind the button sets
    };

private:
    void click(const Button& button);

    frmMain& main_;
};

} // namespace plotvane
