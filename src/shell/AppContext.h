#pragma once

#include <QString>

namespace plotvane {

class Dialogs;
class SettingsStore;

// What the windows need from outside: the dialogs the user answers, the settings store, and the program folder
// (the folder holding the executable, below which the document-kind folders live). Tests give their own.
struct AppContext {
    Dialogs& dialogs;
    SettingsStore& settings;
    QString programFolder;
};

} // namespace plotvane
