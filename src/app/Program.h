#pragma once

#include <functional>

class QApplication;

namespace plotvane {

// The program as main() runs it: the application, the splash, then the main window with the menu form, on the
// user's own settings and data; returns when the program ends. `started`, when given, is called once the
// application exists, before the first window is made (the start-up benchmark watches the windows from there).
int runProgram(int argc, char* argv[], const std::function<void(QApplication&)>& started = {});

} // namespace plotvane
