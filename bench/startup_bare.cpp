// The start-up benchmark's baseline: a bare Qt Widgets program showing one empty window (see startup.cpp). With
// --text the window shows one line of text in a label, the reference for what a first paint with text costs.

#include "StartupWatch.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <string_view>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    startup::Watcher watcher(QStringLiteral("bare"), QStringLiteral("bare"));
    app.installEventFilter(&watcher);
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.resize(400, 300);
    if (argc == 2 && std::string_view(argv[1]) == "--text")
        (new QLabel(QStringLiteral("Plotvane"), &window))->move(10, 10);
    window.show();
    return QApplication::exec();
}
