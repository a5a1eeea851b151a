#pragma once

#include "Find.h"
#include "ShellFixture.h"
#include "shell/Workspace.h"

#include <QAbstractButton>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>

namespace plotvane::test {

// Clicks the button (push, option or check button) `name` below `root` with the mouse.
inline void click(QWidget* root, const QString& name) {
    QTest::mouseClick(find<QAbstractButton>(root, name), Qt::LeftButton);
}

// Types `text` into a box as keystrokes; each LF is the Return key.
inline void type(QWidget* box, const QString& text) {
    box->setFocus();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

// Types "Plain bold slanted" into a document window's `box` and formats it from the toolbar: "bold" bold, "slanted"
// italic and underlined, the paragraph centred; then a plain paragraph aligned right, "and right".
inline void typeFormattedText(const ShellFixture& f, RichTextBox* box) {
    const auto selectWordBeforeCaret = [box] {
        QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto press = [&f](const char* key) { f.trigger(QStringLiteral("tbToolBar_") + QLatin1String(key)); };
    type(box, QStringLiteral("Plain bold"));
    selectWordBeforeCaret();
    press("Bold");
    press("Center");
    QTest::keyClick(box, Qt::Key_End);
    press("Bold");
    type(box, QStringLiteral(" slanted"));
    selectWordBeforeCaret();
    press("Italic");
    press("Underline");
    QTest::keyClick(box, Qt::Key_End);
    press("Italic");
    press("Underline");
    type(box, QStringLiteral("\nand right"));
    press("Align Right");
}

// The child window `window` is shown, maximised and the active one.
inline bool shownMaximisedInFront(const ShellFixture& f, QWidget* window) {
    return window && f.main->workspace().isShown(window) && Workspace::frameOf(window)->isMaximized() &&
           f.main->workspace().activeWindow() == window;
}

// The program's green (red 0, green 255, blue 0), allowing for anti-aliased edges.
inline bool isGreen(QRgb pixel) {
    return qRed(pixel) < 60 && qGreen(pixel) > 200 && qBlue(pixel) < 60;
}

inline bool anyGreenIn(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isGreen(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace plotvane::test
