/*
 * Builds the About box as a fixed-size dialog with hand-placed labels, an etched two-line
 * separator and two buttons, then runs a load step that fills in the version and appends the
 * disclaimer to the design caption. One instance is tracked through a guarded pointer: instance()
 * creates it when none exists. Because the dialog deletes itself on close, the pointer then clears
 * and the next call builds a fresh box. showModal puts that instance under its owner as an
 * application-modal dialog and stores the context that StartSysInfo and GetKeyValue read later.
 * loadedDisclaimerCaption rebuilds the text the load step produces without constructing a dialog.
 */
#include "shell/frmAbout.h"

#include "core/Version.h"
#include "platform/Dialogs.h"
#include "platform/SystemInformation.h"
#include "shell/AppContext.h"
#include "shell/Artwork.h"
#include "shell/Look.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace plotvane {

namespace {

// A QPointer becomes null once the self-deleting dialog is destroyed, which is what lets
// instance() tell that a new box is needed.
QPointer<frmAbout> current;

const char* const disclaimerDesignCaption = "Warning: ...";

// The load step's addition to the disclaimer's caption.
QString withDisclaimer(const QString& caption) {
    // Both the load step and loadedDisclaimerCaption go through this helper, so the splash text
    // and the box's label match character for character.
    return caption + QStringLiteral("\r\n") + frmAbout::disclaimerText();
}

// Word wrap with top-left alignment lets long captions, such as the disclaimer, flow down inside
// their fixed rectangle instead of being cut off on one line.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* created = new QLabel(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setGeometry(place);
    created->setWordWrap(true);
    created->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return created;
}

// One line of the etched separator Line1.
void line(QWidget* parent, int index, const QColor& colour, const QRect& place) {
    // A borderless frame whose background colour fills its whole rectangle, so the rectangle's
    // height is the line's thickness.
    auto* drawn = new QFrame(parent);
    drawn->setObjectName(QStringLiteral("Line1_%1").arg(index));
    drawn->setGeometry(place);
    drawn->setStyleSheet(QStringLiteral("QFrame { border: none; background-color: %1; }").arg(colour.name()));
}

} // namespace

frmAbout::frmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Plotvane"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(429, 318);
    look::applyWindowLook(this);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(8, 8, 116, 31);
    picIcon->setPixmap(logoPicture());
    label(this, "lblTitle", QStringLiteral("Plotvane"), QRect(134, 8, 273, 32));
    lblVersion_ = label(this, "lblVersion", QStringLiteral("Version"), QRect(134, 44, 273, 15));
    label(this, "lblDescription", QStringLiteral("A Plotvane..."), QRect(134, 67, 273, 46));
    // A white line 2 pixels high with a green one over its top pixel.
    line(this, 0, Qt::white, QRect(16, 128, 362, 2));
    // Created after the white line at the same top edge, so it stacks above it; swapping the two
    // calls would hide the green pixel.
    line(this, 1, look::green, QRect(16, 128, 362, 1));
    lblDisclaimer_ =
        label(this, "lblDisclaimer", QString::fromLatin1(disclaimerDesignCaption), QRect(8, 136, 313, 175));

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(328, 152, 98, 39);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(328, 256, 97, 39);
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    // Turning finished (from accept or reject) into close lets WA_DeleteOnClose destroy the box,
    // which clears `current`.
    connect(this, &QDialog::finished, this, &QWidget::close);

    // Runs once per instance: the load step appends to the label's current text, so a second run
    // would add the disclaimer twice.
    load();
}

void frmAbout::load() {
    lblVersion_->setText(QStringLiteral("Version ") + versionNumbers());
    lblDisclaimer_->setText(withDisclaimer(lblDisclaimer_->text()));
}

frmAbout* frmAbout::instance() {
    if (!current)
        current = new frmAbout;
    return current;
}

frmAbout* frmAbout::showModal(QWidget* owner, const AppContext& context) {
    frmAbout* about = instance();
    // Set on every call, so a reused instance acts on the latest context.
    about->context_ = &context;
    // A fixed-size dialog: a title and a close box, nothing to minimise or maximise.
    about->setParent(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    about->setWindowModality(Qt::ApplicationModal);
    about->show(); // centred on its owner
    about->activateWindow();
    return about;
}

void frmAbout::StartSysInfo() {
    // Only a box opened through showModal has a context; otherwise the click does nothing.
    if (!context_)
        return;
    // The message belongs to the main window, so that it does not take on this box's colours.
    if (!startSystemInformation(context_->registry, context_->processes))
        context_->dialogs.messageBox(parentWidget(), QStringLiteral("System Information Is Unavailable At This Time"));
}

bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) const {
    // A box made by instance() but never shown reads the system registry instead.
    const MachineRegistry& registry = context_ ? context_->registry : MachineRegistry::system();
    return plotvane::GetKeyValue(registry, KeyRoot, KeyName, SubKeyRef, KeyVal);
}

QString frmAbout::disclaimerCaption() const {
    return lblDisclaimer_->text();
}

QString frmAbout::loadedDisclaimerCaption() {
    return withDisclaimer(QString::fromLatin1(disclaimerDesignCaption));
}

QString frmAbout::disclaimerText() {
    return QStringLiteral(
        "I wrote Plotvane in my spare time to help people like me who make games as a hobby. I have tested it as "
        "well as I can, but I cannot promise that it is free of mistakes, that it will suit what you want to do "
        "with it, or that it will keep working on every computer, so you use it at your own risk. I am not "
        "responsible for any loss of work, data or time, or for any other damage that may come from using it or "
        "from not being able to use it. Please save your documents often and keep copies of anything that "
        "matters to you. The documents you make with Plotvane are yours, and so is what you do with them. If you "
        "find a fault, please tell me about it and I will do my best to put it right in a later version of the "
        "program.");
}

} // namespace plotvane
