#pragma once

#include "shell/Workspace.h"
#include "shell/frmMain.h"

#include <QString>

namespace plotvane {

// The key a single-instance window is kept under in the workspace: its class name.
inline QString windowKey(const QMetaObject& type) {
    const QString name = QString::fromLatin1(type.className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}
template <class W> QString windowKey() {
    return windowKey(W::staticMetaObject);
}

// The one instance of the tool window W (a menu form, wizard page, tutorial or the database window), created hidden
// on first use, and again after the user closed it. W is constructed as W(frmMain&).
template <class W> W* toolWindow(frmMain& main) {
    return main.workspace().instance<W>(windowKey<W>(), [&main] { return new W(main); });
}

// Shows the tool window W maximised, creating it first if needed; maximised also when the user had restored or
// minimised it.
template <class W> W* showToolMaximized(frmMain& main) {
    W* window = toolWindow<W>(main);
    main.workspace().showMaximized(window);
    return window;
}

} // namespace plotvane
