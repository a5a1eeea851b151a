#pragma once

#include "search/DocumentSearch.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>

namespace plotvane::search {

// The results list: one row per match (document name, kind, the line with the match marked), and one per document
// that could not be read, with the reason.
class Results : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, KindColumn, LineColumn, Columns };
    // The match within the line, as a QPoint (start, length); none for a document that could not be read.
    static constexpr int MarkRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    void addMatches(const Document& document, const QList<Found>& matches);
    void addUnreadable(const Document& document, const QString& reason);
    // A row for a document that tells something about it instead of a match.
    void addNote(const Document& document, const QString& note);

    // What a row stands for: its document and its match (none for a document that could not be read).
    const Document& documentAt(int row) const;
    const Found* matchAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        int document;
        Found found;
        QString note; // not empty for a row without a match: what it tells
    };
    QList<Document> documents_;
    QList<Row> rows_;
};

// Draws a result's line with the part that matched in bold on yellow.
class MarkedLine : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace plotvane::search
