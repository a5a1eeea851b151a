#include "export/PdfPages.h"

#include "core/ProgramFont.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>

namespace plotvane {

namespace {

// As the text layout reckons the screen's resolution.
qreal screenDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 100;
}

} // namespace

PdfPages::PdfPages(const QString& title) : buffer_(&bytes_), writer_(&buffer_) {
    buffer_.open(QIODevice::WriteOnly);
    writer_.setTitle(title);
    writer_.setCreator(QStringLiteral("Plotvane"));
    writer_.setResolution(resolution);
    writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // 2 cm margins, as printing leaves.
    margin_ = (2 / 2.54) * writer_.logicalDpiY();
    if (!painter_.begin(&writer_))
        error_ = QStringLiteral("the PDF could not be started");
}

PdfPages::~PdfPages() {
    if (painter_.isActive())
        painter_.end();
}

QRectF PdfPages::page() const {
    return {0, 0, qreal(writer_.width()), qreal(writer_.height())};
}

QRectF PdfPages::textArea() const {
    return page().adjusted(margin_, margin_, -margin_, -margin_);
}

qreal PdfPages::points(qreal pt) const {
    return pt * writer_.logicalDpiY() / 72.0;
}

QFont PdfPages::font(qreal pointSize) {
    QFont font(programFontFamily());
    font.setPointSizeF(pointSize);
    return PdfText::font(font);
}

void PdfPages::beginPage() {
    if (pages_ > 0)
        writer_.newPage();
    ++pages_;
}

void PdfPages::drawPageNumber(int number) {
    painter_.save();
    // As small as the windows' text.
    painter_.setFont(font(8));
    painter_.setPen(Qt::black);
    const QFontMetricsF metrics(painter_.font(), &writer_);
    const QString text = QString::number(number);
    const QPointF at(page().width() - margin_ - metrics.horizontalAdvance(text),
                     page().height() - margin_ + metrics.ascent() + points(5));
    painter_.drawText(at, text);
    painter_.restore();
}

int PdfPages::drawDocument(QTextDocument& document, int firstNumber, const std::function<bool(int, int)>& goOn) {
    // The page size is set last: the layout starts only then, once, with everything else in place. Until then the
    // document has none (a copy of a window's document has the window's), so that nothing is laid out before.
    document.setPageSize(QSizeF(0, 0));
    text_.prepare(document);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->setPaintDevice(&writer_);
    // The layout takes lengths in the screen's pixels and scales them to the PDF's.
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(margin_ * screenDpi() / writer_.logicalDpiY());
    document.rootFrame()->setFrameFormat(frame);
    const QSizeF size = page().size();
    document.setPageSize(size);
    const int pages = document.pageCount();

    for (int index = 0; index < pages; ++index) {
        if (goOn && !goOn(index, pages))
            return -1;
        beginPage();
        painter_.save();
        const QRectF view(0, index * size.height(), size.width(), size.height());
        painter_.translate(0, -view.top());
        painter_.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter_, context);
        painter_.restore();
        drawPageNumber(firstNumber + index);
    }
    return pages;
}

QByteArray PdfPages::finish() {
    if (!error_.isEmpty())
        return {};
    if (!painter_.end()) {
        error_ = QStringLiteral("the PDF could not be finished");
        return {};
    }
    buffer_.close();
    return bytes_;
}

} // namespace plotvane
