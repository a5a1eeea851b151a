/*
 * Reads a finished PDF's last cross-reference table and trailer by scanning its bytes, then
 * follows them to the catalog and the page tree. Update::read must run first and succeed, because
 * it fills every member that write uses. write builds a new page tree with its /Kids reordered,
 * outline objects numbered from the old /Size upward, and a catalog copy with /Outlines added. It
 * ends with an xref section and a trailer whose /Prev points back to the old table, and appends
 * the whole update to `pdf` only after every check has passed.
 */
#include "export/PdfOutline.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace plotvane {

namespace {

struct Reference {
    int number = -1;
    // A reference counts only with a positive number, so the default -1 and a parsed 0 both read
    // as absent.
    explicit operator bool() const { return number > 0; }
};

// The object `n 0 R` that follows `key` in a dictionary's text.
Reference referenceAfter(const QByteArray& dictionary, const char* key) {
    // The match is anchored, so the reference must follow the key with only white space between;
    // it is searched for in the 32 bytes after the key's first occurrence, and its generation must
    // be 0.
    static const QRegularExpression reference(QStringLiteral("^\\s*(\\d+)\\s+0\\s+R"));
    const qsizetype at = dictionary.indexOf(key);
    if (at < 0)
        return {};
    const QRegularExpressionMatch match = reference.match(QString::fromLatin1(dictionary.mid(at + qstrlen(key), 32)));
    return match.hasMatch() ? Reference{match.captured(1).toInt()} : Reference{};
}

// A text string as PDF holds any text: UTF-16 big-endian after a byte-order mark, in hexadecimal.
QByteArray textString(const QString& text) {
    // Each QChar is one UTF-16 unit, so surrogate pairs pass through as two units; "A" gives
    // <FEFF0041>.
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex() + '>';
}

class Update {
public:
    explicit Update(QByteArray& pdf) : pdf_(pdf) {}

    QString read() {
        // The last startxref belongs to the newest table, which is the one a reader uses.
        const qsizetype start = pdf_.lastIndexOf("startxref");
        if (start < 0)
            return QStringLiteral("the PDF has no cross-reference table");
        bool ok = false;
        // The number after "startxref" (9 bytes long) is read from the first line of the 24 bytes
        // that follow.
        xref_ = pdf_.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        // The offset must lie before startxref and land on the keyword "xref"; a file whose table
        // is not written that way fails here.
        if (!ok || xref_ <= 0 || xref_ >= start || !pdf_.mid(xref_).startsWith("xref"))
            return QStringLiteral("the PDF's cross-reference table cannot be found");
        // Subsections of "first count" and twenty-byte entries, then the trailer.
        qsizetype at = pdf_.indexOf('\n', xref_) + 1;
        while (at > 0 && at < pdf_.size() && !pdf_.mid(at).startsWith("trailer")) {
            const qsizetype lineEnd = pdf_.indexOf('\n', at);
            const QList<QByteArray> header = pdf_.mid(at, lineEnd - at).trimmed().split(' ');
            if (lineEnd < 0 || header.size() != 2)
                return QStringLiteral("the PDF's cross-reference table cannot be read");
            const int first = header[0].toInt();
            const int count = header[1].toInt();
            at = lineEnd + 1;
            // Each entry is exactly 20 bytes, with the type letter at index 17; "0000012345 00000
            // n \n" maps the object to offset 12345, while free (f) entries are skipped.
            for (int i = 0; i < count; ++i, at += 20) {
                const QByteArray entry = pdf_.mid(at, 20);
                if (entry.size() == 20 && entry.at(17) == 'n')
                    offsets_.insert(first + i, entry.left(10).toLongLong());
            }
        }
        const qsizetype trailerEnd = pdf_.indexOf("startxref", at);
        // at is 0 when no newline followed "xref", because indexOf returned -1.
        if (at <= 0 || trailerEnd < 0)
            return QStringLiteral("the PDF has no trailer");
        trailer_ = pdf_.mid(at, trailerEnd - at);
        static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
        const QRegularExpressionMatch sizeMatch = size.match(QString::fromLatin1(trailer_));
        root_ = referenceAfter(trailer_, "/Root");
        if (!sizeMatch.hasMatch() || !root_)
            return QStringLiteral("the PDF's trailer cannot be read");
        // Objects added by write are numbered from /Size upward.
        size_ = sizeMatch.captured(1).toInt();
        catalog_ = object(root_.number);
        pages_ = referenceAfter(catalog_, "/Pages");
        if (catalog_.isEmpty() || !pages_)
            return QStringLiteral("the PDF's catalog cannot be read");
        pageTree_ = object(pages_.number);
        const qsizetype kidsStart = pageTree_.indexOf("/Kids");
        const qsizetype open = pageTree_.indexOf('[', kidsStart);
        const qsizetype close = pageTree_.indexOf(']', open);
        if (kidsStart < 0 || open < 0 || close < 0)
            return QStringLiteral("the PDF's page tree cannot be read");
        kidsOpen_ = open;
        kidsClose_ = close;
        static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
        // Only references directly inside this /Kids array become pages, in the order they are
        // drawn.
        auto kids = kid.globalMatch(QString::fromLatin1(pageTree_.mid(open + 1, close - open - 1)));
        while (kids.hasNext())
            pageObjects_.append(kids.next().captured(1).toInt());
        return {};
    }

    QString write(const QList<int>& order, const QList<PdfBookmark>& bookmarks) {
        // order must be a permutation of 0..n-1: {2,0,1} sorts to {0,1,2} and passes, while {0,0}
        // fails at sorted[1].
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < sorted.size(); ++i)
            if (sorted[i] != i)
                return QStringLiteral("the pages to put in order are not the PDF's pages");
        if (sorted.size() != pageObjects_.size())
            return QStringLiteral("the pages to put in order are not the PDF's pages");
        for (const PdfBookmark& bookmark : bookmarks)
            if (bookmark.page < 0 || bookmark.page >= pageObjects_.size())
                return QStringLiteral("a bookmark leads to no page");

        // The newline makes the first new object start on a line of its own after the old %%EOF.
        QByteArray update = "\n";
        QHash<int, qsizetype> written;
        const auto add = [&](int number, const QByteArray& body) {
            // The recorded offset is where "N 0 obj" will sit in the final file: the old size plus
            // the update written so far.
            written.insert(number, pdf_.size() + update.size());
            update += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
        };

        // The page tree with its pages in the new order.
        QByteArray kids;
        for (int index : order)
            kids += QByteArray::number(pageObjects_[index]) + " 0 R\n";
        QByteArray pageTree = pageTree_;
        // Only the text between the brackets is replaced, so both brackets stay.
        pageTree.replace(kidsOpen_ + 1, kidsClose_ - kidsOpen_ - 1, "\n" + kids);
        add(pages_.number, pageTree);

        // The outline: a root, its top-level entries, each with the entries nested below it.
        const int outlineRoot = size_;
        int next = size_ + 1;
        QList<int> numbers;
        for (int i = 0; i < bookmarks.size(); ++i)
            numbers.append(next++);
        QList<int> topLevel;
        QHash<int, QList<int>> children; // by the index of the top-level entry
        // A nested bookmark goes below the latest top-level one; a nested first bookmark has none
        // before it and becomes top-level, so there are never more than two levels.
        for (int i = 0; i < bookmarks.size(); ++i) {
            if (bookmarks[i].nested && !topLevel.isEmpty())
                children[topLevel.last()].append(i);
            else
                topLevel.append(i);
        }
        const auto entry = [&](int i, int parent, const QList<int>& siblings, int place) {
            QByteArray body = "<<\n/Title " + textString(bookmarks[i].title) + "\n/Parent " +
                              QByteArray::number(parent) + " 0 R\n/Dest [" +
                              QByteArray::number(pageObjects_[order[bookmarks[i].page]]) + " 0 R /Fit]\n";
            if (place > 0)
                body += "/Prev " + QByteArray::number(numbers[siblings[place - 1]]) + " 0 R\n";
            if (place + 1 < siblings.size())
                body += "/Next " + QByteArray::number(numbers[siblings[place + 1]]) + " 0 R\n";
            const QList<int> below = children.value(i);
            // A positive /Count shows the children expanded.
            if (!below.isEmpty())
                body += "/First " + QByteArray::number(numbers[below.first()]) + " 0 R\n/Last " +
                        QByteArray::number(numbers[below.last()]) + " 0 R\n/Count " + QByteArray::number(below.size()) +
                        "\n";
            return body + ">>";
        };
        for (int place = 0; place < topLevel.size(); ++place) {
            const int i = topLevel[place];
            add(numbers[i], entry(i, outlineRoot, topLevel, place));
            const QList<int> below = children.value(i);
            for (int inner = 0; inner < below.size(); ++inner)
                add(numbers[below[inner]], entry(below[inner], numbers[i], below, inner));
        }
        QByteArray root = "<<\n/Type /Outlines\n";
        if (!topLevel.isEmpty())
            root += "/First " + QByteArray::number(numbers[topLevel.first()]) + " 0 R\n/Last " +
                    QByteArray::number(numbers[topLevel.last()]) + " 0 R\n";
        // /Count totals the entries at both levels.
        root += "/Count " + QByteArray::number(bookmarks.size()) + "\n>>";
        add(outlineRoot, root);

        // The catalog, pointing at the outline.
        QByteArray catalog = catalog_;
        // The new keys go before the catalog's last ">>", which closes its dictionary.
        const qsizetype end = catalog.lastIndexOf(">>");
        catalog.insert(end, "/Outlines " + QByteArray::number(outlineRoot) + " 0 R\n/PageMode /UseOutlines\n");
        add(root_.number, catalog);

        // One subsection for each object written, then the trailer, which keeps what the old one said.
        const qsizetype xref = pdf_.size() + update.size();
        // Object 0's free entry comes first, then each written object gets its own one-entry
        // subsection with a 20-byte entry.
        update += "xref\n0 1\n0000000000 65535 f \n";
        QList<int> objects = written.keys();
        std::sort(objects.begin(), objects.end());
        for (int number : objects)
            update += QByteArray::number(number) + " 1\n" +
                      QByteArray::number(written.value(number)).rightJustified(10, '0') + " 00000 n \n";
        QByteArray trailer = trailer_;
        // The old /Size is replaced by next, one past the highest object number written.
        trailer.replace(QRegularExpression(QStringLiteral("/Size\\s+\\d+"))
                            .match(QString::fromLatin1(trailer))
                            .captured(0)
                            .toLatin1(),
                        "/Size " + QByteArray::number(next));
        // /Prev lets readers find, through the old table, every object this update did not
        // rewrite.
        trailer.insert(trailer.lastIndexOf(">>"), "/Prev " + QByteArray::number(xref_) + "\n");
        update += trailer + "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        pdf_ += update;
        return {};
    }

private:
    // The text of object `number` between "obj" and "endobj".
    QByteArray object(int number) const {
        // An object absent from the table, or listed as free, has no offset and yields empty text.
        const qint64 offset = offsets_.value(number, -1);
        if (offset < 0)
            return {};
        // The body is what lies between the first "obj" at or after the offset and the following
        // "endobj".
        const qsizetype start = pdf_.indexOf("obj", offset);
        const qsizetype end = pdf_.indexOf("endobj", start);
        if (start < 0 || end < 0)
            return {};
        return pdf_.mid(start + 3, end - start - 3).trimmed();
    }

    // This is the caller's buffer; only the final append in write changes it.
    QByteArray& pdf_;
    qint64 xref_ = 0;
    // Maps each in-use object number to its byte offset.
    QHash<int, qint64> offsets_;
    QByteArray trailer_;
    int size_ = 0;
    Reference root_;
    Reference pages_;
    QByteArray catalog_;
    QByteArray pageTree_;
    // These are the positions of '[' and ']' of /Kids inside pageTree_.
    qsizetype kidsOpen_ = 0;
    qsizetype kidsClose_ = 0;
    // Page object numbers in /Kids order, indexed by the drawn page index.
    QList<int> pageObjects_;
};

} // namespace

// write runs only when read succeeded, so a file that cannot be parsed is left unchanged.
QString reorderPagesAndAddOutline(QByteArray& pdf, const QList<int>& order, const QList<PdfBookmark>& bookmarks) {
    Update update(pdf);
    QString failure = update.read();
    if (failure.isEmpty())
        failure = update.write(order, bookmarks);
    return failure;
}

} // namespace plotvane
