#pragma once

#include <QDialog>

class QLabel;

namespace plotvane {

struct AppContext;

// The About box: the program's name and version and the maker's warning and disclaimer. One instance exists at a
// time; the splash window borrows its disclaimer, which creates it hidden at start-up, and OK destroys it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The current instance, created hidden (its load step run) when there is none.
    static frmAbout* instance();
    // Help > About: shows the current instance over `owner`, modal: the rest of the program takes no input until
    // it closes. `context` gives the dialogs, the registry stand-in and the starter of outside programs.
    static frmAbout* showModal(QWidget* owner, const AppContext& context);

    QString disclaimerCaption() const;

    // System Info...: starts the system-information program, or says that it is unavailable.
    void StartSysInfo();
    // Reads a value from the registry stand-in (see the function of the same name in core/SystemInformation.h).
    bool GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) const;

    static QString disclaimerText();

private:
    frmAbout();
    void load();

    QLabel* lblVersion_;
    QLabel* lblDisclaimer_;
    const AppContext* context_ = nullptr; // set when shown; a box that was never shown cannot be clicked
};

} // namespace plotvane
