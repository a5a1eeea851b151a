#pragma once

#include "export/PdfText.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <functional>

class QTextDocument;

namespace plotvane {

// A PDF of A4 pages built in memory, each page with its number at the bottom right, below the text. Text documents
// are laid out once for the page and drawn a page at a time, as printing does. Usable on any thread.
class PdfPages {
public:
    explicit PdfPages(const QString& title);

    // Dots per inch of the painter's units: fine enough for any print, and coarse enough that a long document's
    // layout stays within the range of Qt's text positions (about 33 million units, 4,700 pages at 600 dpi).
    static constexpr int resolution = 600;
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    QPainter& painter() { return painter_; }
    // The whole page, and the part inside the margins, in the painter's units.
    QRectF page() const;
    QRectF textArea() const;
    qreal margin() const { return margin_; }
    // Points to the painter's units.
    qreal points(qreal pt) const;
    // The font of the text the PDF draws of its own, beside the documents' text: the program's family, the same on
    // every machine, made ready for the PDF (see PdfText). Text drawn with it goes through prepareText() first.
    static QFont font(qreal pointSize);
    void prepareText(const QString& text) { text_.prepare(text); }
    // The characters without a font met in the documents and the text drawn so far.
    const QList<char32_t>& unfound() const { return text_.unfound(); }

    // Starts a new page to draw on; the first call takes the page the PDF opens with.
    void beginPage();
    // The pages begun so far.
    int pages() const { return pages_; }
    // Writes `number` in the current page's footer.
    void drawPageNumber(int number);

    // Lays `document` out for the page (once) and draws it onto new pages, the first numbered `firstNumber`. Before
    // each page, `goOn(done, pages)` is asked; false stops the drawing. Returns the number of pages drawn, or -1 when
    // stopped. The document is changed: it is laid out for this PDF.
    int drawDocument(QTextDocument& document, int firstNumber, const std::function<bool(int, int)>& goOn = {});

    // Ends the PDF and hands over its bytes; empty, with `error()` saying why, when it could not be made.
    QByteArray finish();
    QString error() const { return error_; }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QPdfWriter writer_;
    QPainter painter_;
    qreal margin_ = 0;
    int pages_ = 0;
    QString error_;
    PdfText text_;
};

} // namespace plotvane
