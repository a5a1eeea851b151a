#pragma once

#include "shell/AppContext.h"

#include <QObject>

#include <memory>

namespace plotvane {

class frmMain;
class frmSplash;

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
