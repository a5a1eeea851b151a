/*
 * An application-wide event filter makes Return and keypad Enter click the focused, enabled push
 * or tool button, leaving dialog buttons, check boxes and option buttons alone.
 */
#include "shell/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace plotvane {

namespace {

class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, which is masked off so it counts as plain Enter;
        // any other modifier, such as Shift or Ctrl, lets the key through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (push->autoDefault() || push->isDefault())
                return false; // a dialog's button: Qt presses it itself
        } else if (!qobject_cast<QToolButton*>(button)) {
            return false; // check boxes and option buttons keep their own keys
        }
        button->click();
        // Consuming the key keeps the window from handling Enter a second time.
        return true;
    }
};

} // namespace

void enterPressesFocusedButtons(QObject* owner) {
    // The filter is a child of `owner`, so deleting `owner` deletes the filter and ends the
    // behaviour.
    QCoreApplication::instance()->installEventFilter(new EnterPressesButton(owner));
}

} // namespace plotvane
