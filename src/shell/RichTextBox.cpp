#include "shell/RichTextBox.h"

#include "core/ShownBlocks.h"
#include "export/PdfText.h"
#include "rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>

#include <memory>

namespace plotvane {

namespace {

// The clipboard flavour this program writes, first, and the names other programs give RTF.
const QStringList rtfFlavours = {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                                 QStringLiteral("application/rtf")};

bool isRtfMarkup(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSpace())
            return text.mid(text.indexOf(c)).startsWith(QLatin1String("{\\rtf"));
    }
    return false;
}

// Copied text keeps the attributes of the paragraphs it came from: the selection's first paragraph among them, which
// a copied part of a paragraph does not carry by itself.
void copyParagraphFormats(const QTextDocument& from, int start, int end, QTextDocument& to) {
    const QTextBlock first = from.findBlock(start);
    const QTextBlock last = from.findBlock(end);
    if (last.blockNumber() - first.blockNumber() + 1 != to.blockCount())
        return; // tables and the like: the copy keeps what Qt gave it
    QTextBlock source = first;
    for (QTextBlock target = to.begin(); target.isValid(); target = target.next(), source = source.next())
        QTextCursor(target).setBlockFormat(source.blockFormat());
}

bool isBold(const QTextCharFormat& format) {
    return format.fontWeight() >= QFont::DemiBold;
}

bool isUnderlined(const QTextCharFormat& format) {
    return format.fontUnderline() || format.underlineStyle() != QTextCharFormat::NoUnderline;
}

std::optional<ParagraphAlignment> alignmentOf(Qt::Alignment alignment) {
    switch (alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) {
    case 0:
    case Qt::AlignLeft:
        return ParagraphAlignment::Left;
    case Qt::AlignRight:
        return ParagraphAlignment::Right;
    case Qt::AlignHCenter:
        return ParagraphAlignment::Centre;
    default:
        return std::nullopt; // justified: none of the three
    }
}

// The resolution text is laid out at on the screen, which a printed page's margins are measured in, as Qt's own
// printing takes it.
qreal screenDpi(Qt::Orientation orientation) {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 100;
    return qRound(orientation == Qt::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}

// One attribute over a run of values: the common value, or none once two values differ.
template <class T> class Agreement {
public:
    void add(const std::optional<T>& value) {
        if (!seen_)
            value_ = value;
        else if (value_ != value)
            value_.reset();
        seen_ = true;
    }
    bool seen() const { return seen_; }
    bool undetermined() const { return seen_ && !value_; }
    const std::optional<T>& value() const { return value_; }

private:
    std::optional<T> value_;
    bool seen_ = false;
};

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
}

QString RichTextBox::text() const {
    QString plain = toPlainText();
    return plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void RichTextBox::setText(const QString& text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Start from nothing: no character or paragraph attribute of the old content survives. The replacement is one
    // step of the box's undo history, so Ctrl+Z brings back what the box held, attributes and all.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(plain);
    cursor.endEditBlock();
    setCurrentCharFormat(QTextCharFormat());
    setTextCursor(QTextCursor(document()));
    source_ = {};
}

void RichTextBox::alignAll(Qt::Alignment alignment) {
    QTextCursor cursor(document());
    // Part of the step that put the text in (see the header), so one Ctrl+Z takes back both.
    cursor.joinPreviousEditBlock();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    QTextDocument copy;
    copy.setUndoRedoEnabled(false);
    copy.setDefaultFont(document()->defaultFont());
    QTextCursor(&copy).insertFragment(cursor.selection());
    copyParagraphFormats(*document(), cursor.selectionStart(), cursor.selectionEnd(), copy);

    auto* data = new QMimeData;
    data->setData(rtfFlavours.constFirst(), rtf::write(copy));
    data->setText(copy.toPlainText());
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    if (source->hasText() || source->hasHtml())
        return true;
    for (const QString& flavour : rtfFlavours) {
        if (source->hasFormat(flavour))
            return true;
    }
    return false;
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly())
        return;
    for (const QString& flavour : rtfFlavours) {
        if (source->hasFormat(flavour) && insertRtf(source->data(flavour), Empty::IsNothing))
            return;
    }
    if (!source->hasText()) {
        if (source->hasHtml() && insertHtml(source->html()))
            return;
        // Something, but nothing this box can read: the selection stays.
        if (!source->formats().isEmpty()) {
            emit pasteRefused();
            return;
        }
    }
    QString text = source->text();
    if (isRtfMarkup(text) && insertRtf(text.toLatin1(), Empty::Pastes))
        return;
    // Plain text, or an empty clipboard: the selection gives way to it either way.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool RichTextBox::insertRtf(const QByteArray& data, Empty empty) {
    QTextDocument pasted;
    pasted.setUndoRedoEnabled(false);
    pasted.setDefaultFont(document()->defaultFont());
    if (!rtf::read(data, pasted) || (empty == Empty::IsNothing && pasted.isEmpty()))
        return false;
    insertDocument(pasted);
    return true;
}

// HTML, as web pages and office programs put it on the clipboard, with its character and paragraph attributes. The
// box holds no pictures: those in the HTML are left out, as they are from RTF. False when no text is left.
bool RichTextBox::insertHtml(const QString& html) {
    QTextDocument pasted;
    pasted.setUndoRedoEnabled(false);
    pasted.setDefaultFont(document()->defaultFont());
    pasted.setHtml(html);
    for (QTextBlock block = pasted.lastBlock(); block.isValid(); block = block.previous()) {
        QList<QTextFragment> pictures;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                pictures.prepend(it.fragment());
        }
        for (const QTextFragment& picture : std::as_const(pictures)) {
            QTextCursor cursor(&pasted);
            cursor.setPosition(picture.position());
            cursor.setPosition(picture.position() + picture.length(), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
    if (pasted.toPlainText().trimmed().isEmpty())
        return false;
    insertDocument(pasted);
    return true;
}

void RichTextBox::insertDocument(const QTextDocument& pasted) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlockFormat host = cursor.blockFormat();
    const int firstBlock = cursor.blockNumber();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    // A paragraph made only of pasted text takes the attributes of the paragraph it was copied from; one that also
    // holds text that was there before keeps its own.
    if (cursor.blockNumber() - firstBlock + 1 == pasted.blockCount()) {
        QTextBlock target = document()->findBlockByNumber(firstBlock);
        for (QTextBlock from = pasted.begin(); from.isValid(); from = from.next(), target = target.next()) {
            const bool wholly = from.length() > 1 && target.length() == from.length();
            QTextCursor(target).setBlockFormat(wholly ? from.blockFormat() : host);
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void RichTextBox::pasteClipboard() {
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        insertFromMimeData(data);
        return;
    }
    const QMimeData nothing;
    insertFromMimeData(&nothing);
}

void RichTextBox::setMarks(Marks marks) {
    if (marks == marks_ && (marks.isEmpty() || marksIn_ == document()))
        return;
    marks_ = std::move(marks);
    marksIn_ = document();
    disconnect(marksFollow_);
    if (!marks_.isEmpty())
        marksFollow_ = connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::followEdit);
    viewport()->update();
}

void RichTextBox::followEdit(int position, int removed, int added) {
    Marks kept;
    kept.reserve(marks_.size());
    for (const auto& [start, end] : std::as_const(marks_)) {
        if (end <= position)
            kept.append({start, end});
        else if (start >= position + removed)
            kept.append({start + added - removed, end + added - removed});
    }
    marks_ = std::move(kept);
}

void RichTextBox::paintEvent(QPaintEvent* event) {
    if (marks_.isEmpty() || marksIn_ != document()) {
        QTextEdit::paintEvent(event);
        return;
    }
    const QScrollBar* across = horizontalScrollBar();
    const QPoint scrolled(isRightToLeft() ? across->maximum() - across->value() : across->value(),
                          verticalScrollBar()->value());
    const QRect area = event->rect().translated(scrolled); // in the document's coordinates
    const ShownBlocks shown = shownBlocks(*document(), area.top(), area.bottom() + 1);
    // The paragraphs painted keep their shaped text from the box's paint to the marks' (a paragraph that keeps
    // nothing is shaped again whole for every question about a place in it), and free it after, as a paint does.
    QList<QTextLayout*> keeping;
    for (QTextBlock block = shown.first; block.isValid(); block = block.next()) {
        if (QTextLayout* layout = block.layout(); layout && !layout->cacheEnabled()) {
            layout->setCacheEnabled(true);
            keeping.append(layout);
        }
        if (block == shown.last)
            break;
    }
    QTextEdit::paintEvent(event);
    paintMarks(shown, area, scrolled);
    QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&nowhere);
    for (QTextLayout* layout : std::as_const(keeping)) {
        layout->setCacheEnabled(false);
        layout->draw(&painter, QPointF(), {}, QRectF(0, -2, 1, 1)); // drawing nothing frees what was kept
    }
}

// The marks are drawn by the paragraphs' own layouts, a line at a time with only that line's marks, clipped to them:
// asking Qt to draw them as extra selections costs time growing with the paragraph's lines for every mark (its place
// is worked out from the paragraph's start) and with the square of the marks in a paragraph (their regions are
// joined), which in a paragraph of a megabyte holds the program for a good part of a second at each page.
void RichTextBox::paintMarks(const ShownBlocks& shown, const QRect& area, const QPoint& scrolled) {
    const QTextCursor selection = textCursor();
    // The caret is left as the box drew it, shown or hidden as it blinks.
    const QRect caret = cursorRect().translated(scrolled);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    QTextCharFormat look;
    look.setBackground(QColor(255, 255, 0));
    look.setForeground(Qt::black);

    QPainter painter(viewport());
    painter.translate(-scrolled);
    painter.setPen(palette().color(QPalette::Text));
    for (QTextBlock block = shown.first; block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        auto mark = std::lower_bound(marks_.cbegin(), marks_.cend(), blockStart,
                                     [](const std::pair<int, int>& m, int at) { return m.second <= at; });
        const ShownLines lines = shownLines(block, area.top(), area.bottom() + 1);
        const QTextLayout* paragraph = block.layout();
        const QPointF origin = layout->blockBoundingRect(block).topLeft() - paragraph->position();
        for (int number = lines.first; number <= lines.last && mark != marks_.cend(); ++number) {
            const QTextLine line = paragraph->lineAt(number);
            const int lineStart = blockStart + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            while (mark != marks_.cend() && mark->second <= lineStart)
                ++mark;
            QList<QTextLayout::FormatRange> ranges;
            QRegion clip;
            const auto add = [&](int from, int to) {
                if (from >= to)
                    return;
                ranges.append({from - blockStart, to - from, look});
                const qreal left = line.cursorToX(from - blockStart);
                const qreal right = line.cursorToX(to - blockStart);
                clip += QRectF(std::min(left, right), line.y(), std::abs(right - left), line.height())
                            .translated(origin + paragraph->position())
                            .toAlignedRect();
            };
            for (auto on = mark; on != marks_.cend() && on->first < lineEnd; ++on) {
                const int from = std::max(on->first, lineStart);
                const int to = std::min(on->second, lineEnd);
                // The selection shows in its own colours.
                add(from, std::min(to, selection.selectionStart()));
                add(std::max(from, selection.selectionEnd()), to);
            }
            clip -= caret;
            if (clip.isEmpty())
                continue;
            painter.setClipRegion(clip);
            paragraph->draw(&painter, origin, ranges, QRectF(clip.boundingRect()));
        }
        if (block == shown.last || mark == marks_.cend())
            break;
    }
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    // The box's own paste key behaves as Edit > Paste, also when the clipboard holds nothing at all.
    if (event == QKeySequence::Paste && !isReadOnly()) {
        pasteClipboard();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

SelectionAttributes RichTextBox::selectionAttributes() const {
    const QTextCursor cursor = textCursor();
    const QTextDocument* doc = document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();

    Agreement<bool> bold;
    Agreement<bool> italic;
    Agreement<bool> underline;
    const auto add = [&](const QTextCharFormat& format) {
        bold.add(isBold(format));
        italic.add(format.fontItalic());
        underline.add(isUnderlined(format));
    };
    if (start < end) {
        // Stops as soon as all three attributes are known to be mixed.
        for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.position() >= end)
                    break;
                if (fragment.position() + fragment.length() <= start)
                    continue;
                add(fragment.charFormat());
                if (bold.undetermined() && italic.undetermined() && underline.undetermined())
                    break;
            }
            if (bold.undetermined() && italic.undetermined() && underline.undetermined())
                break;
        }
    }
    if (!bold.seen()) // a caret, or a selection of paragraph ends only
        add(cursor.charFormat());

    Agreement<ParagraphAlignment> alignment;
    const QTextBlock last = doc->findBlock(end);
    for (QTextBlock block = doc->findBlock(start); block.isValid(); block = block.next()) {
        alignment.add(alignmentOf(block.blockFormat().alignment()));
        if (block == last || alignment.undetermined())
            break;
    }
    return {bold.value(), italic.value(), underline.value(), alignment.value()};
}

void RichTextBox::setSelectionBold(bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionItalic(bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionUnderline(bool on) {
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionAlignment(ParagraphAlignment alignment) {
    setAlignment(toQt(alignment));
}

bool RichTextBox::printPages(QPrinter& printer, const std::function<bool(int done, int pages)>& printed) const {
    // The selection goes into a document of its own, as QTextEdit::print puts it.
    std::unique_ptr<QTextDocument> selection;
    const QTextDocument* source = document();
    if (printer.printRange() == QPrinter::Selection) {
        const QTextCursor cursor = textCursor();
        if (!cursor.hasSelection())
            return true;
        selection = std::make_unique<QTextDocument>();
        selection->setMetaInformation(QTextDocument::DocumentTitle,
                                      source->metaInformation(QTextDocument::DocumentTitle));
        selection->setPageSize(source->pageSize());
        selection->setDefaultFont(source->defaultFont());
        selection->setUseDesignMetrics(source->useDesignMetrics());
        QTextCursor(selection.get()).insertFragment(cursor.selection());
        source = selection.get();
    }

    // From here on as QTextDocument::print lays out a document that is not yet cut into pages, one page at a time.
    if (printer.pageLayout().margins(QPageLayout::Millimeter).isNull())
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QPainter painter(&printer);
    if (!painter.isActive())
        return false;
    (void)source->documentLayout();
    const std::unique_ptr<QTextDocument> copy(source->clone());
    for (QTextBlock from = source->firstBlock(), to = copy->firstBlock(); from.isValid() && to.isValid();
         from = from.next(), to = to.next())
        to.layout()->setFormats(from.layout()->formats());
    // Made ready for the PDF before it is laid out for the page: until then it has no page size, so that nothing is
    // laid out for the window's.
    copy->setPageSize(QSizeF(0, 0));
    PdfText().prepare(*copy);
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    layout->setPaintDevice(painter.device());
    // 2 cm margins, in the screen's pixels.
    const qreal screenDpiY = screenDpi(Qt::Vertical);
    const int horizontalMargin = int((2 / 2.54) * screenDpi(Qt::Horizontal));
    const int verticalMargin = int((2 / 2.54) * screenDpiY);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setLeftMargin(horizontalMargin);
    frame.setRightMargin(horizontalMargin);
    frame.setTopMargin(verticalMargin);
    frame.setBottomMargin(verticalMargin);
    copy->rootFrame()->setFrameFormat(frame);
    const int deviceDpiY = painter.device()->logicalDpiY();
    const qreal scale = deviceDpiY / screenDpiY;
    const QRectF body(0, 0, printer.width(), printer.height());
    // The page number, bottom right, below the text.
    const QPointF pageNumberAt(body.width() - horizontalMargin * scale,
                               body.height() - verticalMargin * scale +
                                   QFontMetrics(copy->defaultFont(), painter.device()).ascent() +
                                   5 * qreal(deviceDpiY) / 72.0);
    copy->setPageSize(body.size());
    const int pages = copy->pageCount();

    for (int page = 1; page <= pages; ++page) {
        if (!printed(page - 1, pages)) {
            // Abandoned: a printer that can drop the job does; a file printed to goes.
            printer.abort();
            painter.end();
            if (!printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
            return false;
        }
        if (page > 1 && !printer.newPage())
            return false;
        painter.save();
        painter.translate(body.left(), body.top() - (page - 1) * body.height());
        const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black); // not the screen's text colour
        layout->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(copy->defaultFont());
        const QString number = QString::number(page);
        painter.drawText(qRound(pageNumberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(pageNumberAt.y() + view.top()), number);
        painter.restore();
    }
    printed(pages, pages);
    return true;
}

Qt::Alignment RichTextBox::toQt(ParagraphAlignment alignment) {
    switch (alignment) {
    case ParagraphAlignment::Right:
        return Qt::AlignRight;
    case ParagraphAlignment::Centre:
        return Qt::AlignHCenter;
    case ParagraphAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace plotvane
