/*
 * Builds the application, lets the optional `started` hook see it, then hands the dialogs,
 * settings, folders and window functions to Module1 and runs the event loop until Module1 reports
 * programEnded.
 */
#include "app/Program.h"

#include "core/DocumentKinds.h"
#include "launcher/Form1.h"
#include "platform/QtDialogs.h"
#include "platform/SettingsStore.h"
#include "shell/Module1.h"
#include "shell/RecoveryJournal.h"
#include "snippets/SnippetDatabase.h"

#include <QApplication>

namespace plotvane {

int runProgram(int argc, char* argv[], const std::function<void(QApplication&)>& started) {
    QApplication app(argc, argv);
    prepareApplication(app);
    if (started)
        started(app);

    QtDialogs dialogs;
    SettingsStore settings;
    // dialogs and settings are declared before module, so they are destroyed after it.
    Module1 module({dialogs, settings, QCoreApplication::applicationDirPath(), ProcessStarter::native(),
                    MachineRegistry::system(), &Form1::show, userDataFolder(), RecoveryJournal::defaultFolder(),
                    &Form1::openWindow});
    QObject::connect(&module, &Module1::programEnded, &app, &QCoreApplication::quit);
    module.Main();
    return QApplication::exec();
}

} // namespace plotvane
