/*
 * Sets application-wide properties, then runs start-up in two steps driven by the splash window's
 * timer. Main shows the splash, and the timer's timeout hides it and shows the main window
 * maximized. Module1 forwards the main window's programEnded signal as its own.
 */
#include "shell/Module1.h"

#include "shell/Look.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QTimer>

namespace plotvane {

void prepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Plotvane"));
    QApplication::setOrganizationName(QStringLiteral("Plotvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.plotvane.Plotvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    look::applyApplicationLook(app);
}

Module1::Module1(const AppContext& context) : context_(context) {}

Module1::~Module1() = default;

void Module1::Main() {
    splash_ = std::make_unique<frmSplash>();
    splash_->show();
    // repaint paints at once, so the splash appears even before control returns to the event loop.
    splash_->repaint();
    connect(splash_->Timer1(), &QTimer::timeout, this, &Module1::Timer1_Timer);
    splash_->Timer1()->start();
}

void Module1::Timer1_Timer() {
    splash_->hide();
    // Stopped so that the timeout runs only once and a second main window is never made.
    splash_->Timer1()->stop();
    main_ = std::make_unique<frmMain>(context_);
    connect(main_.get(), &frmMain::programEnded, this, &Module1::programEnded);
    main_->showMaximized();
    // Once the main window and its menu form are on the screen.
    QTimer::singleShot(0, main_.get(), &frmMain::offerRecovery);
}

} // namespace plotvane
