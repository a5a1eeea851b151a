#pragma once

#include <QAction>
#include <QObject>
#include <QTest>
#include <QWidget>

namespace plotvane::test {

// Finds a control or action by its object name below `root`. A missing one, or a disabled one, fails loudly:
// a test that drives a window must never click something the user could not.
template <class T> T* find(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found)
        qFatal("no %s named \"%s\" below %s", T::staticMetaObject.className(), qPrintable(name),
               qPrintable(root->objectName()));
    if constexpr (std::is_base_of_v<QWidget, T> || std::is_base_of_v<QAction, T>) {
        if (!found->isEnabled())
            qFatal("\"%s\" is disabled", qPrintable(name));
    }
    return found;
}

} // namespace plotvane::test
