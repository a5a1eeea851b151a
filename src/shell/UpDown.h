#pragma once

#include <QWidget>

class QToolButton;

namespace plotvane {

// Spin buttons: an up arrow above a down arrow, attached to no other control. The window decides what a click on
// either arrow does; held down, an arrow repeats like any spin button.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace plotvane
