#include "shell/Workspace.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace plotvane {

Workspace::Workspace(QMdiArea& area, QObject* parent) : QObject(parent), area_(area) {
    // A window shown in front of a maximised one keeps its own state: the database window opens beside the
    // maximised menu form, not maximised over it. Windows that open maximised ask for it themselves.
    area_.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
}

QMdiSubWindow* Workspace::add(QWidget* window) {
    QMdiSubWindow* frame = area_.addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName(window->objectName() + QStringLiteral("_frame"));
    frame->hide();
    emit added(window);
    return frame;
}

QMdiSubWindow* Workspace::frameOf(const QWidget* window) {
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

void Workspace::show(QWidget* window) {
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    frame->show();
    window->show();
    area_.setActiveSubWindow(frame);
    restoreFocus(window);
}

void Workspace::showMaximized(QWidget* window) {
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    window->show();
    frame->showMaximized();
    area_.setActiveSubWindow(frame);
    restoreFocus(window);
}

void Workspace::hide(QWidget* window) {
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    // Hiding moves the focus on to the next control; the one the user was on is remembered first.
    if (QWidget* focus = QApplication::focusWidget(); focus && window->isAncestorOf(focus))
        lastFocus_.insert(window, focus);
    frame->hide();
}

void Workspace::restoreFocus(QWidget* window) {
    const QPointer<QWidget> focus = lastFocus_.take(window);
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

bool Workspace::isShown(const QWidget* window) const {
    const QMdiSubWindow* frame = frameOf(window);
    return frame && frame->isVisible();
}

QWidget* Workspace::activeWindow() const {
    QMdiSubWindow* frame = area_.currentSubWindow();
    if (!frame || frame->isHidden())
        return nullptr;
    return frame->widget();
}

} // namespace plotvane
