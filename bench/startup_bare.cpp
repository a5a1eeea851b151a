// The start-up benchmark's baseline: a bare Qt Widgets program showing one empty window (see startup.cpp).

#include "StartupWatch.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    startup::Watcher watcher(QStringLiteral("bare"), QStringLiteral("bare"));
    app.installEventFilter(&watcher);
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
