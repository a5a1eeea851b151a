#pragma once

#include "platform/ProcessStarter.h"

#include <QStringList>

namespace plotvane::test {

// Records every program the program asks to start instead of starting it.
class ScriptedProcesses : public ProcessStarter {
public:
    bool startDetached(const QString& program) override {
        started_.append(program);
        return succeeds_;
    }

    const QStringList& started() const { return started_; }
    // Whether starting succeeds from now on (it does by default).
    void setSucceeds(bool succeeds) { succeeds_ = succeeds; }

private:
    QStringList started_;
    bool succeeds_ = true;
};

} // namespace plotvane::test
