#pragma once

#include "platform/MachineRegistry.h"
#include "platform/ProcessStarter.h"

#include <QString>

#include <functional>

namespace plotvane {

class Dialogs;
class SettingsStore;
class frmMain;

// What the windows need from outside: the dialogs the user answers, the settings store, the program folder (the
// folder holding the executable, below which the document-kind folders live), the starter of outside programs, the
// machine's registry stand-in, and how the menu form is shown, which the shell leaves to whoever puts the program
// together. Tests give their own.
struct AppContext {
    Dialogs& dialogs;
    SettingsStore& settings;
    QString programFolder;
    ProcessStarter& processes = ProcessStarter::native();
    const MachineRegistry& registry = MachineRegistry::system();
    std::function<void(frmMain&)> showMenu = {};
    // Where the snippet database lives; empty: the user's own data folder.
    QString dataFolder = {};
};

} // namespace plotvane
