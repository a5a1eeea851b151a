#pragma once

// What the start-up benchmark's two child programs share: they watch their own windows, note when the first window
// has been painted and when the window that ends the start has been shown, print both and end.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <utility>

namespace startup {

inline qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline long peakResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Watches the program's windows: notes when the window named `paintedName` has first been painted and when
// the window named `shownName` has first been shown, each once the event loop is back after the event, then prints
// both to the parent and ends the program.
class Watcher : public QObject {
public:
    Watcher(QString paintedName, QString shownName)
        : paintedName_(std::move(paintedName)), shownName_(std::move(shownName)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAt_ == 0 && !paintPending_ &&
            watched->objectName() == paintedName_) {
            paintPending_ = true;
            QTimer::singleShot(0, this, [this] {
                paintedAt_ = monotonicNanoseconds();
                finishWhenDone();
            });
        }
        if (event->type() == QEvent::Show && !shown_ && watched->objectName() == shownName_) {
            QTimer::singleShot(0, this, [this] {
                shown_ = true;
                finishWhenDone();
            });
        }
        return false;
    }

private:
    void finishWhenDone() {
        if (paintedAt_ == 0 || !shown_)
            return;
        std::printf("painted %lld\npeak %ld\n", static_cast<long long>(paintedAt_), peakResidentKilobytes());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QString paintedName_;
    QString shownName_;
    bool paintPending_ = false;
    qint64 paintedAt_ = 0;
    bool shown_ = false;
};

} // namespace startup
