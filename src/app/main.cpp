#include "launcher/Form1.h"
#include "platform/QtDialogs.h"
#include "platform/SettingsStore.h"
#include "shell/Module1.h"
#include "snippets/SnippetDatabase.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    plotvane::prepareApplication(app);

    plotvane::QtDialogs dialogs;
    plotvane::SettingsStore settings;
    plotvane::Module1 module({dialogs, settings, QCoreApplication::applicationDirPath(),
                              plotvane::ProcessStarter::native(), plotvane::MachineRegistry::system(),
                              &plotvane::Form1::show, plotvane::snippets::defaultDataFolder()});
    QObject::connect(&module, &plotvane::Module1::programEnded, &app, &QCoreApplication::quit);
    module.Main();
    return QApplication::exec();
}
