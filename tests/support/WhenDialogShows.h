#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace plotvane::test {

// Runs `act` on the next modal dialog once it is up, for tests that drive the dialogs a user sees. `act` must
// answer the dialog, or the test waits on it.
inline void whenDialogShows(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(10);
}

} // namespace plotvane::test
