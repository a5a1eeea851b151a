#pragma once

#include <QDialog>

class QLabel;

namespace plotvane {

// The About box: the program's name and version and the maker's warning and disclaimer. One instance exists at a
// time; the splash window borrows its disclaimer, which creates it hidden at start-up, and OK destroys it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The current instance, created hidden (its load step run) when there is none.
    static frmAbout* instance();
    // Help > About: shows the current instance modally over `owner`.
    static void showModal(QWidget* owner);

    QString disclaimerCaption() const;

    static QString disclaimerText();

private:
    frmAbout();
    void load();

    QLabel* lblVersion_;
    QLabel* lblDisclaimer_;
};

} // namespace plotvane
