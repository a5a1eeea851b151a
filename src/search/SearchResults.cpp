/*
 * Results keeps two lists: documents_, with one entry for each document reported, and rows_, where
 * each row points into documents_ by index and holds either a match or a note. addMatches and
 * addNote append to both between beginInsertRows and endInsertRows, so attached views pick up each
 * new block of rows, and clear empties both inside a model reset. data serves the three columns, a
 * tooltip, and MarkRole with the match's place within its line. MarkedLine reads MarkRole to draw
 * that line in three pieces, and leaves rows without a mark to the standard delegate.
 */
#include "search/SearchResults.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QStyle>

#include <algorithm>

namespace plotvane::search {

void Results::clear() {
    beginResetModel();
    documents_.clear();
    rows_.clear();
    endResetModel();
}

void Results::addMatches(const Document& document, const QList<Found>& matches) {
    // Returning before the append means a document with no matches gets no entry in documents_ and
    // no row.
    if (matches.isEmpty())
        return;
    const int index = int(documents_.size());
    documents_.append(document);
    const int first = int(rows_.size());
    // The matches go in as one contiguous block at the end: with 5 rows already there and 3
    // matches, rows 5 to 7 are inserted.
    beginInsertRows({}, first, first + int(matches.size()) - 1);
    for (const Found& found : matches)
        rows_.append({index, found, {}});
    endInsertRows();
}

void Results::addUnreadable(const Document& document, const QString& reason) {
    addNote(document, QStringLiteral("Could not be read: ") + reason);
}

void Results::addNote(const Document& document, const QString& note) {
    const int index = int(documents_.size());
    documents_.append(document);
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    rows_.append({index, {}, note});
    endInsertRows();
}

const Document& Results::documentAt(int row) const {
    return documents_.at(rows_.at(row).document);
}

const Found* Results::matchAt(int row) const {
    const Row& found = rows_.at(row);
    // A row is a match exactly when its note is empty; note rows keep a default Found. The pointer
    // goes into rows_, so it is only good until the list changes.
    return found.note.isEmpty() ? &found.found : nullptr;
}

int Results::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int Results::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant Results::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_.at(index.row());
    const Document& document = documents_.at(row.document);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return document.name;
        case KindColumn:
            return document.kindName;
        case LineColumn:
            return row.note.isEmpty() ? row.found.line : row.note;
        }
        break;
    case Qt::ToolTipRole:
        return document.path.isEmpty() ? document.name : document.path;
    case MarkRole:
        if (index.column() == LineColumn && row.note.isEmpty())
            return QPoint(int(row.found.marked.start), int(row.found.marked.length));
        break;
    default:
        break;
    }
    return {};
}

QVariant Results::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Document");
    case KindColumn:
        return QStringLiteral("Kind");
    case LineColumn:
        return QStringLiteral("Line");
    }
    return {};
}

void MarkedLine::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant mark = index.data(Results::MarkRole);
    if (!mark.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the item with its text cleared, so background, selection and focus still
    // look native, and the text is drawn by hand below.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString line = item.text;
    item.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    const QPoint span = mark.toPoint();
    // The line is split into the text before the match, the match, and the text after it: for "a
    // cat sat" with span (2, 3) this gives "a ", "cat", " sat".
    const QString parts[] = {line.left(span.x()), line.mid(span.x(), span.y()), line.mid(span.x() + span.y())};
    // The text rectangle is narrowed by 2 pixels on each side, and drawing is clipped to it.
    QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).adjusted(2, 0, -2, 0);
    painter->save();
    painter->setClipRect(room);
    const bool selected = item.state & QStyle::State_Selected;
    const QColor ink = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont bold = item.font;
    bold.setBold(true);
    // Each piece moves the left edge on by its full width, so once the room is used up the later
    // pieces are skipped, and a piece wider than what is left is cut off by the box and the clip.
    for (int part = 0; part < 3 && room.width() > 0; ++part) {
        const QFont& font = part == 1 ? bold : item.font;
        const int width = QFontMetrics(font).horizontalAdvance(parts[part]);
        const QRect box(room.left(), room.top(), std::min(width, room.width()), room.height());
        painter->setFont(font);
        if (part == 1) {
            // The match is black on yellow whether or not the row is selected, unlike the other
            // pieces, which take the selection's ink.
            painter->fillRect(box, QColor(255, 255, 0));
            painter->setPen(Qt::black);
        } else {
            painter->setPen(ink);
        }
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[part]);
        room.setLeft(room.left() + width);
    }
    painter->restore();
}

} // namespace plotvane::search
