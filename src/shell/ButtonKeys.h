#pragma once

class QObject;

namespace plotvane {

// Enter and keypad Enter press the focused push or tool button, as Space does, in every window of the program.
// Qt gives this to the buttons of a dialog only; those keep Qt's own handling. In force while `owner` lives.
void enterPressesFocusedButtons(QObject* owner);

} // namespace plotvane
