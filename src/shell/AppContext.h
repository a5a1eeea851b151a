#pragma once

#include "platform/MachineRegistry.h"
#include "platform/ProcessStarter.h"

#include <QString>

namespace plotvane {

class Dialogs;
class SettingsStore;

// What the windows need from outside: the dialogs the user answers, the settings store, the program folder (the
// folder holding the executable, below which the document-kind folders live), the starter of outside programs and
// the machine's registry stand-in. Tests give their own.
struct AppContext {
    Dialogs& dialogs;
    SettingsStore& settings;
    QString programFolder;
    ProcessStarter& processes = ProcessStarter::native();
    const MachineRegistry& registry = MachineRegistry::system();
};

} // namespace plotvane
