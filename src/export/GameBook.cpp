/*
 * Builds a game book PDF from a list of documents, and finds those documents and the game's name
 * on disk. Book draws the cover first, then each readable document under a heading of its kind and
 * name. It draws the contents last, because the contents need each document's first page number.
 * The finished PDF's pages are then reordered so the contents follow the cover, and bookmarks are
 * added. BookProgress is updated as documents are drawn, and its cancel flag is checked before
 * each document and from inside page layout.
 */
#include "export/GameBook.h"

#include "core/DocumentKinds.h"
#include "export/PdfOutline.h"
#include "export/PdfPages.h"
#include "rtf/DocumentFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace plotvane {

namespace {

// A document with a shown copy gets " (unsaved)" after its name, in its heading, its contents line
// and its bookmark alike.
QString unsavedName(const BookDocument& document) {
    return document.shown ? document.name + QStringLiteral(" (unsaved)") : document.name;
}

// The document's content, or why it cannot be read.
std::shared_ptr<QTextDocument> load(const BookDocument& document, QString& reason) {
    // The shown copy is returned as it is, so the heading inserted later goes into that same
    // document object.
    if (document.shown)
        return document.shown;
    auto content = std::make_shared<QTextDocument>();
    // A file needs a fresh document to read into; on failure the reader's error becomes the reason
    // and null is returned.
    const rtf::FileResult result = rtf::readFile(document.path, *content);
    if (!result) {
        reason = result.error;
        return nullptr;
    }
    return content;
}

// The kind and the name above the document's own first paragraph, which keeps its formats.
void insertHeading(QTextDocument& document, const QString& kind, const QString& name) {
    // The cursor starts at position 0. Inserting a block there with the current block's formats
    // leaves an empty block in front, so the original first paragraph moves down with its formats
    // untouched.
    QTextCursor cursor(&document);
    cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
    cursor.movePosition(QTextCursor::Start);
    QTextBlockFormat kindBlock;
    QTextCharFormat kindText;
    kindText.setFont(PdfPages::font(11));
    kindText.setForeground(Qt::black);
    // The empty front block gets plain formats and the kind in 11-point text. A new block inserted
    // after it takes the name in bold 20-point with an 18 bottom margin, so it lands between the
    // kind and the original text.
    cursor.setBlockFormat(kindBlock);
    cursor.setBlockCharFormat(kindText);
    cursor.insertText(kind, kindText);
    QTextBlockFormat nameBlock;
    nameBlock.setBottomMargin(18);
    QTextCharFormat nameText;
    QFont nameFont = PdfPages::font(20);
    nameFont.setBold(true);
    nameText.setFont(nameFont);
    nameText.setForeground(Qt::black);
    cursor.insertBlock(nameBlock, nameText);
    cursor.insertText(name, nameText);
}

// One line of the contents.
struct ContentsLine {
    // Heading is the "Contents" title, Group a kind's name, Entry a document and Blank an empty
    // row; each line takes one row of a contents page.
    enum Kind { Heading, Group, Entry, Blank } kind;
    QString text;
    // An index into request.documents, used to look up the entry's first page and its reason.
    int document = -1; // for an entry
};

// Lines follow runs of one kind in request order: kinds A, A, B give Contents, blank, A, entry 0,
// entry 1, blank, B, entry 2. A kind that appears again after another kind starts a new group
// line.
QList<ContentsLine> contentsLines(const BookRequest& request) {
    QList<ContentsLine> lines{{ContentsLine::Heading, QStringLiteral("Contents")}, {ContentsLine::Blank, {}}};
    QString group;
    for (int i = 0; i < request.documents.size(); ++i) {
        const BookDocument& document = request.documents[i];
        if (document.kind != group) {
            if (!group.isEmpty())
                lines.append(ContentsLine{ContentsLine::Blank, {}});
            group = document.kind;
            lines.append(ContentsLine{ContentsLine::Group, group});
        }
        lines.append(ContentsLine{ContentsLine::Entry, unsavedName(document), i});
    }
    return lines;
}

// Makes one book in a single make() call; it holds references to the request and progress, which
// must outlive it.
class Book {
public:
    Book(const BookRequest& request, BookProgress& progress)
        : request_(request), progress_(progress), pages_(request.title) {
        body_ = PdfPages::font(11);
        // Rows are 1.4 times the body font's line spacing. linesPerPage_ stays at least 1, so the
        // page arithmetic in make and drawContents never divides by zero.
        lineHeight_ = QFontMetricsF(body_, pages_.painter().device()).lineSpacing() * 1.4;
        linesPerPage_ = std::max(1, int(pages_.textArea().height() / lineHeight_));
        // The contents lines are computed first because their count fixes how many contents pages
        // come before the documents.
        lines_ = contentsLines(request);
    }

    BookResult make() {
        BookResult result;
        if (!pages_.error().isEmpty()) {
            result.error = pages_.error();
            return result;
        }
        // Ceiling division: 45 lines at 40 per page give 2 contents pages.
        const int contentsPages = int((lines_.size() + linesPerPage_ - 1) / linesPerPage_);
        drawCover();
        // Numbers are the ones the reader sees after reordering: the cover is 1 and the contents
        // are 2 to 1 + contentsPages. So the first document is numbered 2 + contentsPages,
        // although it is drawn right after the cover.
        int number = 2 + contentsPages;
        // Each document's printed first page; 0 marks a document left out, which the contents and
        // the bookmarks test for.
        QList<int> firstPage(request_.documents.size(), 0);
        reasons_.resize(request_.documents.size());
        for (int i = 0; i < request_.documents.size(); ++i) {
            const BookDocument& entry = request_.documents[i];
            // Each document is worth 100 steps of progress, so document i starts at 100 * i.
            progress_.done = 100 * i;
            if (progress_.cancel) {
                result.cancelled = true;
                return result;
            }
            QString reason;
            std::shared_ptr<QTextDocument> document = load(entry, reason);
            if (!document) {
                reasons_[i] = reason;
                result.unreadable << QStringLiteral("%1: %2 (%3)").arg(entry.kind, entry.name, reason);
                continue;
            }
            insertHeading(*document, entry.kind, unsavedName(entry));
            // The callback adds the share done within this document: 3 of 4 pages of document 2
            // give 275. Returning false asks drawDocument to stop, which it reports with a
            // negative count.
            const int drawn = pages_.drawDocument(*document, number, [&](int done, int pages) {
                progress_.done = 100 * i + 100 * done / pages;
                return !progress_.cancel;
            });
            if (drawn < 0) {
                result.cancelled = true;
                return result;
            }
            firstPage[i] = number;
            number += drawn;
        }
        // So far only the cover and the documents are drawn, so this count is also the index of
        // the first contents page, which is drawn next.
        const int contentsDrawnAt = pages_.pages();
        drawContents(firstPage);
        QByteArray pdf = pages_.finish();
        if (pdf.isEmpty()) {
            result.error = pages_.error();
            return result;
        }

        // The contents come after the cover, then the documents.
        QList<int> order{0};
        for (int page = 0; page < contentsPages; ++page)
            order.append(contentsDrawnAt + page);
        for (int page = 1; page < contentsDrawnAt; ++page)
            order.append(page);
        // Bookmark pages are 0-based indices in the reordered PDF, so a printed number minus 1;
        // the contents start at index 1. Only document entries pass true.
        QList<PdfBookmark> bookmarks{{QStringLiteral("Contents"), 1, false}};
        QString group;
        for (int i = 0; i < request_.documents.size(); ++i) {
            if (firstPage[i] == 0)
                continue;
            const BookDocument& entry = request_.documents[i];
            // Left-out documents are skipped first. So a kind's bookmark points at its first
            // document actually drawn, and a kind with none drawn gets no bookmark.
            if (entry.kind != group) {
                group = entry.kind;
                bookmarks.append({group, firstPage[i] - 1, false});
            }
            bookmarks.append({unsavedName(entry), firstPage[i] - 1, true});
        }
        result.unfound = pages_.unfound();
        // The PDF is handed back only when reordering reports no error.
        result.error = reorderPagesAndAddOutline(pdf, order, bookmarks);
        if (result.error.isEmpty())
            result.pdf = pdf;
        // This is reached after finishing, even when reordering failed; the earlier returns leave
        // progress where it was.
        progress_.done = BookProgress::maximum(int(request_.documents.size()));
        return result;
    }

private:
    void drawCover() {
        pages_.beginPage();
        const QString dateText = QLocale().toString(request_.date, QLocale::LongFormat);
        // The title and the date both pass through prepareText before they are drawn.
        pages_.prepareText(request_.title + dateText);
        body_ = PdfPages::font(11);
        QPainter& painter = pages_.painter();
        const QRectF area = pages_.textArea();
        painter.setPen(Qt::black);
        QFont title = body_;
        title.setPointSizeF(28);
        title.setBold(true);
        painter.setFont(title);
        // The box starts a quarter of the way down and is a third of the height, with text aligned
        // to its bottom. A long title therefore grows upward: for an area 600 high, the box runs
        // from 150 to 350. The date goes pages_.points(24) below the box.
        const QRectF titleBox(area.left(), area.top() + area.height() / 4, area.width(), area.height() / 3);
        painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, request_.title);
        QFont date = body_;
        date.setPointSizeF(14);
        painter.setFont(date);
        painter.drawText(QRectF(area.left(), titleBox.bottom() + pages_.points(24), area.width(), area.height()),
                         Qt::AlignHCenter | Qt::AlignTop, dateText);
        // The cover is page 1.
        pages_.drawPageNumber(1);
    }

    void drawContents(const QList<int>& firstPage) {
        // Every string drawn on the contents pages, the reasons included, passes through
        // prepareText before any drawing.
        for (const ContentsLine& line : std::as_const(lines_))
            pages_.prepareText(line.text);
        pages_.prepareText(reasons_.join(QString()));
        body_ = PdfPages::font(11);
        QPainter& painter = pages_.painter();
        const QRectF area = pages_.textArea();
        QFont bold = body_;
        bold.setBold(true);
        QFont heading = body_;
        heading.setPointSizeF(18);
        heading.setBold(true);
        const qreal indent = pages_.points(18);
        for (int line = 0; line < lines_.size(); ++line) {
            const int row = line % linesPerPage_;
            if (row == 0) {
                pages_.beginPage();
                pages_.drawPageNumber(2 + line / linesPerPage_);
            }
            const ContentsLine& item = lines_[line];
            // Rows step down by lineHeight_. Each row is offset by the body font's ascent,
            // whatever font its line uses.
            const qreal baseline = area.top() + row * lineHeight_ + QFontMetricsF(body_, painter.device()).ascent();
            painter.setPen(Qt::black);
            switch (item.kind) {
            case ContentsLine::Blank:
                break;
            case ContentsLine::Heading:
                painter.setFont(heading);
                painter.drawText(QPointF(area.left(), baseline), item.text);
                break;
            case ContentsLine::Group:
                painter.setFont(bold);
                painter.drawText(QPointF(area.left(), baseline), elided(bold, item.text, area.width()));
                break;
            case ContentsLine::Entry: {
                painter.setFont(body_);
                const QFontMetricsF metrics(body_, painter.device());
                const qreal left = area.left() + indent;
                const int page = firstPage[item.document];
                // A left-out document has no page number; its name and reason are elided together
                // to fit the row.
                if (page == 0) {
                    const QString text = QStringLiteral("%1 (left out: it could not be read: %2)")
                                             .arg(item.text, reasons_[item.document]);
                    painter.drawText(QPointF(left, baseline), elided(body_, text, area.right() - left));
                    break;
                }
                const QString number = QString::number(page);
                const qreal numberWidth = metrics.horizontalAdvance(number);
                // The name is elided to leave room for the number and " ...", so at least a space
                // and some dots fit before the number.
                const qreal room =
                    area.right() - left - numberWidth - metrics.horizontalAdvance(QStringLiteral(" ..."));
                const QString name = elided(body_, item.text, room);
                QString leader = QStringLiteral(" ");
                const qreal dot = metrics.horizontalAdvance(QLatin1Char('.'));
                // The width left after the name, the number and two spaces (one before the dots,
                // one before the number) is filled with dots, at least 3. For a width of 400, name
                // 200, number 15, spaces 6 and a dot 3, that gives 179 / 3 = 59 dots.
                const qreal free = area.right() - left - metrics.horizontalAdvance(name) - numberWidth -
                                   metrics.horizontalAdvance(QStringLiteral("  "));
                leader += QString(std::max(3, int(free / dot)), QLatin1Char('.'));
                painter.drawText(QPointF(left, baseline), name + leader);
                painter.drawText(QPointF(area.right() - numberWidth, baseline), number);
                break;
            }
            }
        }
    }

    // Measured on the painter's device, so the elided width matches the drawn width.
    QString elided(const QFont& font, const QString& text, qreal width) {
        return QFontMetricsF(font, pages_.painter().device()).elidedText(text, Qt::ElideRight, width);
    }

    const BookRequest& request_;
    BookProgress& progress_;
    PdfPages pages_;
    QFont body_;
    qreal lineHeight_ = 0;
    int linesPerPage_ = 1;
    QList<ContentsLine> lines_;
    // One entry per document index, empty for documents that were read.
    QStringList reasons_;
};

} // namespace

// Kinds are stable-sorted by bookPlace, so equal places keep the documentKinds order. In each
// kind's folder, files matching its filter pattern are ordered by name, ignoring case. Each
// entry's kind is the folder name, which the book's grouping and gameName compare against, and
// shown is null.
QList<BookDocument> bookDocuments(const QString& base) {
    QList<BookDocument> found;
    std::vector<const DocumentKind*> kinds;
    for (const DocumentKind& kind : documentKinds())
        kinds.push_back(&kind);
    std::ranges::stable_sort(kinds, {}, &DocumentKind::bookPlace);
    for (const DocumentKind* kind : kinds) {
        const QDir folder(base + QLatin1Char('/') + kind->folder);
        const QFileInfoList files =
            folder.entryInfoList({kind->filterPattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files)
            found.append({kind->folder, file.completeBaseName(), file.absoluteFilePath(), nullptr});
    }
    return found;
}

QString gameName(const QList<BookDocument>& documents) {
    // Design documents are found by their kind matching the design kind's folder name.
    const DocumentKind* design = findDocumentKind(QString::fromLatin1(kindTag::designDocument));
    const BookDocument* newest = nullptr;
    QDateTime newestTime;
    for (const BookDocument& document : documents) {
        if (document.kind != design->folder)
            continue;
        const QDateTime changed = QFileInfo(document.path).lastModified();
        // Only a strictly later time replaces the choice, so among equal times the earlier
        // document in the list wins.
        if (!newest || changed > newestTime) {
            newest = &document;
            newestTime = changed;
        }
    }
    const QString fallback = QStringLiteral("My Game");
    if (!newest)
        return fallback;
    QString text;
    // The shown copy is read in place of the file so that unsaved edits count; an unreadable file
    // gives the fallback.
    if (newest->shown) {
        text = newest->shown->toPlainText();
    } else if (!rtf::readFileText(newest->path, text)) {
        return fallback;
    }
    // The design document names the game on the line after "Name of Game:".
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\n\\x{2029}]")));
    // The first label line whose next line is not blank gives the name, trimmed. A label on the
    // last line, or one followed by a blank line, is passed over and the search goes on.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].trimmed() == QLatin1String("Name of Game:") && !lines[i + 1].trimmed().isEmpty())
            return lines[i + 1].trimmed();
    return fallback;
}

BookResult makeBook(const BookRequest& request, BookProgress& progress) {
    // The book is made on the calling thread, which is where progress is updated.
    Book book(request, progress);
    return book.make();
}

} // namespace plotvane
