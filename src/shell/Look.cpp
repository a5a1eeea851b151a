/*
 * Sets the program-wide font and icon once on the application, and gives each window a black
 * palette and a style sheet that colours its labels, buttons and edit boxes. The style sheet
 * reaches the window's children, so each window needs only one call.
 */
#include "shell/Look.h"

#include "core/ProgramFont.h"
#include "shell/Artwork.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace plotvane::look {

namespace {

// Labels are transparent so that the black palette fill shows through them. The window background
// itself comes from the palette, not from this sheet.
const char* const windowStyle = R"(
QLabel { color: rgb(0, 255, 0); background: transparent; }
QCheckBox, QRadioButton { color: rgb(0, 255, 0); }
QCheckBox:disabled, QRadioButton:disabled { color: rgb(128, 128, 128); }
QPushButton {
    color: black; background-color: rgb(0, 255, 0);
    border: 2px outset rgb(0, 170, 0); padding: 1px 4px;
}
QPushButton:pressed { border-style: inset; }
QPushButton:disabled { color: rgb(128, 128, 128); border-color: rgb(0, 200, 0); }
QPushButton:focus { outline: 1px dotted black; }
QLineEdit, QComboBox, QSpinBox, QPlainTextEdit { color: black; background-color: rgb(255, 255, 0); }
QTextEdit { color: black; background-color: white; }
QPlainTextEdit { color: black; background-color: rgb(255, 255, 0); }
)";

} // namespace

void applyApplicationLook(QApplication& app) {
    QFont font(programFontFamily());
    font.setPointSize(8);
    app.setFont(font);
    app.setWindowIcon(programIcon());
}

void applyWindowLook(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, green);
    window->setPalette(palette);
    // Without auto-fill, the black Window colour set above would not be painted behind the
    // window's children.
    window->setAutoFillBackground(true);
    window->setStyleSheet(QString::fromLatin1(windowStyle));
}

} // namespace plotvane::look
