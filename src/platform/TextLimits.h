#pragma once

#include <QLineEdit>

#include <limits>

namespace plotvane {

// A single-line box keeps at most 32,767 characters unless told otherwise, and silently cuts what is longer: text
// pasted or typed into it, and text the program puts back from a file. Every box that shows what the user typed or a
// file holds takes any length.
inline void holdAnyLength(QLineEdit& box) {
    box.setMaxLength(std::numeric_limits<int>::max());
}

} // namespace plotvane
