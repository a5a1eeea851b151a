#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace plotvane {

// An entry of a PDF's outline (its bookmarks): a title leading to a page (an index into the pages as they are
// finally ordered), at the top level or below the top-level entry before it.
struct PdfBookmark {
    QString title;
    int page = 0;
    bool nested = false;
};

// Appends to a finished PDF, as Qt's PDF writer makes it, an incremental update (new versions of the catalog and of
// the page tree, the outline, a cross-reference section and trailer pointing back to the old ones) that puts its pages
// in `order` (order[i] is the index, as drawn, of the page that comes i-th) and adds `bookmarks` as its outline, shown
// when the file is opened. Returns why it could not, or empty; `pdf` is only changed when it worked.
QString reorderPagesAndAddOutline(QByteArray& pdf, const QList<int>& order, const QList<PdfBookmark>& bookmarks);

} // namespace plotvane
