#pragma once

#include "platform/MachineRegistry.h"
#include "platform/ProcessStarter.h"

#include <QString>

class QWidget;

#include <functional>

namespace plotvane {

class Dialogs;
class SettingsStore;
class frmMain;

// What the windows need from outside: the dialogs the user answers, the settings store, the program folder (the
// folder holding the executable, below which the document-kind folders live), the starter of outside programs, the
// machine's registry stand-in, how the menu form is shown and how a window is found by its name, which the shell
// leaves to whoever puts the program together, and where recovery copies are kept. Tests give their own.
// How long after the last change a recovery copy is written, and the longest a change waits while changes go on.
struct RecoveryTiming {
    int pauseMs = 2000;
    int maxWaitMs = 5000;
};

// The windows above the shell that the main window's own menus open, by the name `openWindow` knows each by. The
// menu form's window list keeps them under these names.
namespace menuWindow {
inline constexpr char gameBook[] = "frmBible"; // File > Export Game Book...
inline constexpr char search[] = "frmSearch";  // Edit > Find in All Documents
} // namespace menuWindow

struct AppContext {
    Dialogs& dialogs;
    SettingsStore& settings;
    QString programFolder;
    ProcessStarter& processes = ProcessStarter::native();
    const MachineRegistry& registry = MachineRegistry::system();
    std::function<void(frmMain&)> showMenu = {};
    // Where the snippet database lives; empty: the user's own data folder.
    QString dataFolder = {};
    // Where copies of what the user has not saved are kept; empty: none are kept.
    QString recoveryFolder = {};
    // The single-instance window (wizard page, tutorial) with this object name, created hidden on first use; null
    // for a name the program does not know.
    std::function<QWidget*(frmMain&, const QString&)> openWindow = {};
    // Where the spelling dictionaries (Hunspell's .aff and .dic pairs) are; empty: the system's.
    QString dictionaryFolder = {};
    // When copies of what the user has not saved are written (tests shorten the waits).
    RecoveryTiming recoveryTiming = {};
};

} // namespace plotvane
