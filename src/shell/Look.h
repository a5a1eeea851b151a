#pragma once

#include <QColor>

class QApplication;
class QWidget;

namespace plotvane::look {

inline const QColor green{0, 255, 0};
inline const QColor yellow{255, 255, 0};

// The program's font (Liberation Sans 8 pt, whose widths the fixed layouts are measured against) and the icon
// every window shows, the program's logo.
void applyApplicationLook(QApplication& app);

// Black background; green labels, check boxes, option buttons and lines (check boxes and option buttons grey while
// disabled); green-faced buttons; yellow single-line boxes, combo boxes and plain multi-line boxes with black text;
// white rich-text boxes with black text. Applies to `window` and everything inside it, and to nothing else.
void applyWindowLook(QWidget* window);

} // namespace plotvane::look
