#pragma once

#include <QString>

namespace plotvane {

// Starts outside programs. Windows never start one directly: they go through this, so that tests can record the
// start instead of making it.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;

    // Starts the program file `program` as a process of its own, without a shell and without waiting for it.
    // False when it could not be started.
    virtual bool startDetached(const QString& program) = 0;

    // The one that really starts programs.
    static ProcessStarter& native();
};

} // namespace plotvane
