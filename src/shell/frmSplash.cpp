#include "shell/frmSplash.h"

#include "core/Version.h"
#include "shell/Artwork.h"
#include "shell/Look.h"
#include "shell/frmAbout.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace plotvane {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& caption, QPoint place, int pointSize = 0) {
    auto* created = new QLabel(caption, parent);
    created->setObjectName(QString::fromLatin1(name));
    if (pointSize > 0) {
        QFont font = created->font();
        font.setPointSize(pointSize);
        font.setBold(true);
        created->setFont(font);
    }
    created->move(place);
    created->adjustSize();
    return created;
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(497, 301);
    look::applyWindowLook(this);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMainFrame"));
    frame->setGeometry(rect());
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#fraMainFrame { border: 1px solid rgb(0, 255, 0); }"));

    auto* picLogo = new QLabel(frame);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setGeometry(34, 17, 115, 31);
    picLogo->setPixmap(logoPicture());

    label(frame, "lblCompanyProduct", QStringLiteral("Plotvane Software"), {280, 32}, 12);
    label(frame, "lblProductName", QStringLiteral("Plotvane"), {16, 64}, 18);

    QLabel* lblPlatform =
        label(frame, "lblPlatform", QStringLiteral("Platform: Windows 2000, ME, NT, XP (All versions)"), {8, 104}, 12);
    lblPlatform->setGeometry(8, 104, 473, 20);
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A right-aligned label that sizes to its text keeps its right edge where the design caption ended.
    QLabel* lblVersion = label(frame, "lblVersion", QStringLiteral("Version"), {405, 144}, 12);
    const int versionRight = lblVersion->geometry().right();
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QLabel* lblCopyright =
        label(frame, "lblCopyright", QStringLiteral("Copyright \u00a9 2026 The Plotvane developers"), {74, 168});
    lblCopyright->setGeometry(74, 168, 401, 17);

    // The warning ends a few pixels inside the frame's border instead of on it.
    const int clearance = 3;
    QLabel* lblWarning = label(frame, "lblWarning", QStringLiteral("Warning"), {8, 184});
    lblWarning->setGeometry(8, 184, 473, frame->contentsRect().bottom() + 1 - clearance - 184);
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Load step.
    lblVersion->setText(QStringLiteral("Version: ") + versionNumbers());
    lblVersion->adjustSize();
    lblVersion->move(versionRight - lblVersion->width() + 1, lblVersion->y());
    // The About box's warning, as that box shows it; the box itself is not needed for it.
    QString warning = frmAbout::loadedDisclaimerCaption();
    lblWarning->setText(warning.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // A text that needs more lines than that room holds is set half a point smaller until it fits whole.
    QFont smaller = lblWarning->font();
    while (lblWarning->heightForWidth(lblWarning->width()) > lblWarning->height() && smaller.pointSizeF() > 6) {
        smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        lblWarning->setFont(smaller);
    }

    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(2000);
    Timer1_->setSingleShot(true);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace plotvane
