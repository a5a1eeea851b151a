#pragma once

#include "shell/AppContext.h"

#include <QObject>

class QApplication;

#include <memory>

namespace plotvane {

class frmMain;
class frmSplash;

// What every start of the program sets on the application before the first window: its names (which also name
// the settings file), the desktop entry it belongs to, and the program's look and icon.
void prepareApplication(QApplication& app);

// Start-up: the splash window for two seconds, then the main window.
class Module1 : public QObject {
    Q_OBJECT
public:
    explicit Module1(const AppContext& context);
    ~Module1() override;

    // Shows the splash window and starts its timer; returns to the caller's event loop at once.
    void Main();

    frmSplash* splash() const { return splash_.get(); }
    frmMain* mainWindow() const { return main_.get(); }

signals:
    void programEnded();

private:
    void Timer1_Timer();

    AppContext context_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmMain> main_;
};

} // namespace plotvane
