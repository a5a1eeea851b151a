/*
 * Supplies the single QProcess-backed ProcessStarter; an empty program name is refused before Qt
 * is asked to start anything.
 */
#include "platform/ProcessStarter.h"

#include <QProcess>

namespace plotvane {

namespace {

class QtProcessStarter : public ProcessStarter {
public:
    bool startDetached(const QString& program) override {
        return !program.isEmpty() && QProcess::startDetached(program, {});
    }
};

} // namespace

ProcessStarter& ProcessStarter::native() {
    static QtProcessStarter starter;
    return starter;
}

} // namespace plotvane
