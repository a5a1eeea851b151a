#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace plotvane {

// The splash window: logo, name, platform, version, copyright and the About box's warning, shown for two seconds
// at start-up.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QTimer* Timer1() const { return Timer1_; }

private:
    QTimer* Timer1_;
};

} // namespace plotvane
