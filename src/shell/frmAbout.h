#pragma once

#include <QDialog>

class QLabel;

namespace plotvane {

struct AppContext;

// The About box: the program's name and version and the maker's warning and disclaimer. One instance exists at a
// time; OK destroys it. The splash window shows the same warning (see loadedDisclaimerCaption), without creating
// the box.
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
    // Reads a value from the registry stand-in (see the function of the same name in platform/SystemInformation.h).
    bool GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) const;

    static QString disclaimerText();
    // What lblDisclaimer shows once the load step has run on its design caption: "Warning: ...", a line break
    // (CR LF) and the disclaimer text.
    static QString loadedDisclaimerCaption();

private:
    frmAbout();
    void load();

    QLabel* lblVersion_;
    QLabel* lblDisclaimer_;
    const AppContext* context_ = nullptr; // set when shown; a box that was never shown cannot be clicked
};

} // namespace plotvane
