#include "shell/frmDocument.h"

#include "platform/Placement.h"
#include "shell/Look.h"
#include "shell/RichTextBox.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTextDocument>

namespace plotvane {

namespace {

// The box sits 100 units in from the left and top and leaves 100 units free on the right and bottom; its text
// wraps 400 units before its right edge.
const int margin = placement::twipsToPixels(100);
const int margins = placement::twipsToPixels(200);
const int wrapInset = placement::twipsToPixels(400);

} // namespace

frmDocument::frmDocument(QWidget* parent) : QWidget(parent), rtfText_(new RichTextBox(this)) {
    setObjectName(QStringLiteral("frmDocument"));
    setWindowTitle(QStringLiteral("frmDocument"));
    look::applyWindowLook(this);
    rtfText_->setObjectName(QStringLiteral("rtfText"));
    rtfText_->setAccessibleName(QStringLiteral("Document text"));
    rtfText_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    layoutTextBox();
}

// Reads into a document of its own first, so that a bad file leaves the window as it was.
template <class Read> auto frmDocument::load(Read read) {
    auto* loaded = new QTextDocument(rtfText_);
    loaded->setDefaultFont(rtfText_->document()->defaultFont());
    auto result = read(*loaded);
    if (!result) {
        delete loaded;
        return result;
    }
    // The box does not delete a document it was given, so the one replaced goes here; otherwise every file opened
    // into this window would stay in memory until the window closes.
    QPointer<QTextDocument> replaced = rtfText_->document();
    rtfText_->setDocument(loaded);
    if (replaced && replaced != loaded)
        delete replaced;
    emit contentReplaced();
    return result;
}

rtf::ReadResult frmDocument::loadRtf(const QByteArray& data) {
    return load([&data](QTextDocument& document) { return rtf::read(data, document); });
}

rtf::FileResult frmDocument::loadFile(const QString& path) {
    return load([&path](QTextDocument& document) { return rtf::readFile(path, document); });
}

QByteArray frmDocument::saveRtf() const {
    return rtf::write(*rtfText_->document());
}

void frmDocument::closeEvent(QCloseEvent* event) {
    if (closeGuard_ && !closeGuard_(*this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmDocument::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTextBox();
}

void frmDocument::layoutTextBox() {
    const int width = this->width() - margins;
    const int height = this->height() - margins;
    // A window too small for the margins keeps the box where it was.
    if (width <= 0 || height <= 0)
        return;
    rtfText_->setGeometry(margin, margin, width, height);
    if (width > wrapInset)
        rtfText_->setLineWrapColumnOrWidth(width - wrapInset);
}

} // namespace plotvane
