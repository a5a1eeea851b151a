#pragma once

#include "Find.h"
#include "ScriptedDialogs.h"
#include "ScriptedProcesses.h"
#include "launcher/Form1.h"
#include "platform/MachineRegistry.h"
#include "platform/SettingsStore.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace plotvane::test {

// A fresh main window for one test: scripted dialogs, a settings file, a program folder, a registry stand-in
// (Registry.ini, absent until the test writes it) and a spelling dictionaries folder of its own, and outside programs
// recorded instead of started; shown and active as after start-up. A test may name a program folder elsewhere
// instead (one the user cannot write to).
// A test that ends with scripted answers no dialog took fails, naming them: it expected a dialog that never came.
struct ShellFixture {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedProcesses processes;
    MachineRegistry registry{dir.filePath(QStringLiteral("Registry.ini"))};
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<frmMain> main;
    QString otherProgramFolder;

    // The windows answer to `shown`: the scripted double, or the dialogs a user sees.
    Dialogs* shown = &dialogs;

    explicit ShellFixture(const QString& programFolderElsewhere = {}) : ShellFixture(nullptr, programFolderElsewhere) {}
    explicit ShellFixture(Dialogs* shownDialogs, const QString& programFolderElsewhere = {})
        : otherProgramFolder(programFolderElsewhere) {
        if (shownDialogs)
            shown = shownDialogs;
        if (otherProgramFolder.isEmpty())
            QDir(dir.path()).mkpath(QStringLiteral("Plotvane"));
        settings = std::make_unique<SettingsStore>(settingsFile());
        start();
    }

    ~ShellFixture() { failOnUnusedAnswers(); }

    QString programFolder() const {
        return otherProgramFolder.isEmpty() ? dir.filePath(QStringLiteral("Plotvane")) : otherProgramFolder;
    }
    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }
    QString settingsFile() const { return dir.filePath(QStringLiteral("Plotvane.conf")); }
    // Recovery copies fall due a tenth as soon as for the user, so that tests do not wait seconds for them.
    static constexpr RecoveryTiming recoveryTiming{.pauseMs = 200, .maxWaitMs = 500};
    QString recoveryFolder() const { return dir.filePath(QStringLiteral("state/Plotvane/recovery")); }
    // Empty until a test puts dictionaries there: spelling is off, whatever the machine has installed.
    QString dictionaryFolder() const { return dir.filePath(QStringLiteral("hunspell")); }

    // What the program hands its windows, with this fixture's doubles: as main() puts it together.
    AppContext context() {
        return AppContext{*shown,        *settings,    programFolder(),  processes,          registry,
                          &Form1::show,  dataFolder(), recoveryFolder(), &Form1::openWindow, dictionaryFolder(),
                          recoveryTiming};
    }

    // Starts (or starts again, after a close) the main window on the same settings and program folder.
    void start() {
        main = std::make_unique<frmMain>(context());
        main->showMaximized();
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    // Every document window inside the main window, shown or hidden, in the order they were opened.
    QList<frmDocument*> documentWindows() const {
        QList<frmDocument*> found;
        for (QMdiSubWindow* child : main->clientArea()->subWindowList())
            if (auto* document = qobject_cast<frmDocument*>(child->widget()))
                found << document;
        return found;
    }

    QAction* action(const QString& name) const { return find<QAction>(main.get(), name); }
    void trigger(const QString& name) const { action(name)->trigger(); }

    // File > New: the rich-text box of the document window it opens.
    RichTextBox* newDocument() const {
        trigger(QStringLiteral("mnuFileNew"));
        frmDocument* document = main->activeDocument();
        if (!document)
            qFatal("File > New opened no document window");
        return find<RichTextBox>(document, "rtfText");
    }

    // Fails the running test when answers are left in the queue, unless it has failed already: its first failure
    // is the one that tells what went wrong, and it may well be why an answer was left.
    void failOnUnusedAnswers() const {
        if (dialogs.pendingAnswers() == 0 || !QTest::currentTestFunction() || QTest::currentTestFailed())
            return;
        QStringList quoted;
        for (const QString& answer : dialogs.unusedAnswers())
            quoted << QLatin1Char('"') + answer + QLatin1Char('"');
        const QString message = QStringLiteral("%1 scripted answer(s) left unused, no dialog asked for them: %2")
                                    .arg(dialogs.pendingAnswers())
                                    .arg(quoted.join(QStringLiteral(", ")));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
};

} // namespace plotvane::test
