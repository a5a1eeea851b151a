#include "shell/UpDown.h"

#include <QToolButton>

namespace plotvane {

namespace {

QToolButton* arrow(QWidget* parent, const char* name, Qt::ArrowType type) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(type);
    button->setAutoRepeat(true);
    // The count's Quick Change button is the keyboard's way to the count.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(arrow(this, "Up", Qt::UpArrow)), down_(arrow(this, "Down", Qt::DownArrow)) {
    connect(up_, &QToolButton::clicked, this, &UpDown::UpClick);
    connect(down_, &QToolButton::clicked, this, &UpDown::DownClick);
}

void UpDown::resizeEvent(QResizeEvent*) {
    // The upper arrow takes the odd pixel.
    const int upper = (height() + 1) / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace plotvane
