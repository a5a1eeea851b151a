#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace plotvane::snippets {

class SqlConnection;

// The file a connection string names: its "Data Source". A source at the root of a drive, as written on systems
// with drive letters ("C:\Name.mdb"), is the file of that name in `dataFolder`. Empty with `error` set when the
// string names no source, or one on a drive that does not exist here.
QString dataSourcePath(const QString& connectionString, const QString& dataFolder, QString* error);

// A plain select of named columns from one table: "select ID,[Name Of Code] from MainDataBase".
struct SelectCommand {
    QStringList columns;
    QString table;
};

// A two-level command: the parent rows, and for each of them the child rows related by equal key columns, reached
// through the parent's extra column `chapter`.
//     SHAPE {parent select} AS parentAlias APPEND ({child select} AS childAlias RELATE parentKey TO childKey) AS
//     chapter
struct ShapeCommand {
    SelectCommand parent;
    QString parentAlias;
    SelectCommand child;
    QString childAlias;
    QString parentKey;
    QString childKey;
    QString chapter;
};

std::optional<SelectCommand> parseSelect(const QString& text, QString* error);
std::optional<ShapeCommand> parseShapeCommand(const QString& text, QString* error);

class ChildRows;

// A record set over one SQLite table, read by a two-level command: the parent rows taken once when it opens (rows
// others add or remove later are not seen), a current row that moves through them, and the child rows of the
// current row. Edits change the current row's values and are written to the file when the current row moves on
// and by updateBatch(), only while the row in the file still holds what was read (optimistic locking: another
// program may have changed or deleted it meanwhile). Every failure is a text the user can read: the set's own work
// (opening, the write on a move) reports it through error(); the explicit operations return false and leave it in
// errorString().
class RecordSet : public QObject {
    Q_OBJECT
public:
    explicit RecordSet(QObject* parent = nullptr);
    ~RecordSet() override;

    // Opens the command `recordSource` over `connectionString` (see dataSourcePath for `dataFolder`); the first
    // row, if any, becomes current. The file is only read: a missing file or table is reported, never created.
    bool open(const QString& connectionString, const QString& recordSource, const QString& dataFolder);
    bool isOpen() const { return connection_ != nullptr; }
    QString databasePath() const { return path_; }

    // The rows the set moves through: every row, or those a filter kept.
    int recordCount() const { return shownCount(); }
    // Every row, whatever a filter keeps.
    int totalCount() const { return int(rows_.size()); }
    // Before the first row, past the last one; both when the set is empty.
    bool isBOF() const { return shownCount() == 0 || position_ < 0; }
    bool isEOF() const { return shownCount() == 0 || position_ >= shownCount(); }
    bool hasCurrent() const { return !isBOF() && !isEOF() && !currentDeleted_; }
    // The current row's position counted from 1; 0 when no row is current.
    int absolutePosition() const { return hasCurrent() ? position_ + 1 : 0; }

    // Each first writes the current row's pending changes; when that fails nothing moves and error() reports why.
    // Moving before the first row or past the last leaves no row current (isBOF, isEOF).
    bool moveFirst();
    bool movePrevious();
    bool moveNext();
    bool moveLast();

    QStringList fieldNames() const { return shape_.parent.columns; }
    // The current row's value of column `name`, edits included; null when no row is current.
    QVariant value(const QString& name) const;
    // Changes the current row's value of column `name`; written later. False when no row is current.
    bool setValue(const QString& name, const QVariant& value);
    bool hasPendingChanges() const { return hasCurrent() && (!pending_.isEmpty() || rows_[rowAt(position_)].isNew); }
    // Writes the current row's pending changes as a move would; a failure is reported through error() and keeps them.
    bool writePending();

    // A new blank row at the end, made current (after writing the current row's changes).
    bool addNew();
    // Deletes the current row, and only that row, from the file. No row is current afterwards: moveNext() goes to
    // the row that followed it.
    bool deleteCurrent();
    // Writes every pending change to the file at once.
    bool updateBatch();

    QString errorString() const { return error_; }

    // The row numbers in the file of every row read or written (new rows not yet written have none), ascending.
    std::vector<qint64> entryRows() const;
    // Narrows the rows the set moves through to those whose row number is in `kept` (ascending), in their order, and
    // makes the first of them current; the current row's changes are written first, and when that fails nothing
    // changes and error() reports why. Rows added meanwhile stay among those shown.
    bool filter(const std::vector<qint64>& kept);
    // Every row again, the current one staying current (when none is, the one that was when the first filter began).
    bool clearFilter();
    bool isFiltered() const { return filtered_; }
    // The row numbers of the rows the set moves through (new rows not yet written have none), ascending.
    std::vector<qint64> shownRows() const;
    // Takes in rows another part of the program has just written to the file, after the others; unless a filter is
    // on, the first of them becomes current.
    bool appendRows(const std::vector<qint64>& written);
    // The open connection, for reading the file beside the set (searching it); invalid while it is not open.
    QSqlDatabase database() const;

    // What kind of failure the last operation met.
    enum class Failure {
        None,
        // Nothing changed, and there is nothing more to say: the file was locked by another program and the user
        // chose not to wait, or the operation only opened the file at last (deleteCurrent() then deletes nothing:
        // the entry now shown is one the user has not seen).
        Cancelled,
        // What this set read is no longer there as it was: another program changed or deleted the entry, or removed
        // or replaced the file. Its edits can never be written; only reading the file afresh helps.
        Stale,
        Other,
    };
    Failure failure() const { return failure_; }

    // Asked, with a message for the user, when another program keeps the file locked beyond a short wait: true to
    // try again, false to give up the operation (failure() Cancelled). Without it, such an operation fails with
    // the engine's description. An opening given up this way is tried again by the next move, addNew,
    // deleteCurrent or updateBatch.
    void setAskToRetry(std::function<bool(const QString& message)> ask) { askToRetry_ = std::move(ask); }

    // The child rows of the current row under the command's chapter name, nullptr for any other name. The model
    // follows the current row as it moves.
    QAbstractItemModel* chapter(const QString& name) const;

signals:
    // The current row has changed, or no row is current any more.
    void moveComplete();
    // The set's own work failed; `description` says why.
    void error(const QString& description);

private:
    enum class Kind { Text, Integer, YesNo };
    struct Row {
        qint64 rowid = 0;
        bool isNew = false;
    };

    struct Entry {
        QVariantList values;
        QVector<QVariantList> related;
        bool found = false;
    };

    // Reports a failure of the set's own work through error().
    bool fail(const QString& description);
    // Leaves a failure of an operation the caller asked for in errorString().
    bool refuse(Failure failure, const QString& description);
    bool failOpen(const QString& description);
    bool openSource(const QString& connectionString, const QString& recordSource, const QString& dataFolder);
    bool reopenIfLocked();
    bool failMove();
    void resetFilter();
    bool run(QSqlQuery& query, const QString& statement, const QVariantList& values = {});
    void show(Entry entry);
    bool checkColumns(const SelectCommand& command);
    bool moveTo(int position);
    bool readEntry(qint64 rowid, Entry* entry);
    bool writeCurrent();
    enum class FileState { Same, Removed, Replaced };
    FileState fileState() const;
    bool refuseWrite(const QString& driverText, bool deleting);
    bool stillAsRead(qint64 rowid, const QString& changed);
    bool begin(bool deleting);
    bool commit(bool deleting);
    void rollback();
    std::optional<QVariant> stored(int column, const QVariant& value);
    QString writeFailure(const QString& driverText) const;
    int column(const QString& name) const { return int(shape_.parent.columns.indexOf(name)); }
    int shownCount() const { return filtered_ ? int(shown_.size()) : int(rows_.size()); }
    // The index in rows_ of the row shown at `position`.
    int rowAt(int position) const { return filtered_ ? shown_[position] : position; }

    std::unique_ptr<SqlConnection> connection_;
    QString path_;
    // Which file the path named when it was opened: its device and inode numbers, when they could be learnt.
    std::optional<std::pair<quint64, quint64>> identity_;
    ShapeCommand shape_;
    QVector<Kind> kinds_;
    QString rowidAlias_; // the column that is the table's row number, if one is
    QVector<Row> rows_;
    // While filtered: the indexes in rows_ of the rows shown, in order; position_ counts among them.
    bool filtered_ = false;
    QVector<int> shown_;
    std::optional<qint64> currentBeforeFilter_;
    int position_ = 0;
    bool currentDeleted_ = false;
    QVariantList current_;
    QHash<int, QVariant> pending_;
    std::unique_ptr<ChildRows> children_;
    QString error_;
    Failure failure_ = Failure::None;
    std::function<bool(const QString&)> askToRetry_;
    std::array<QString, 3> openedWith_; // connection string, record source, data folder
    bool lockedAtOpen_ = false;
    bool opening_ = false;
    bool reopening_ = false;
};

// The child rows of the current row, as a read-only table headed by the column names.
class ChildRows : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChildRows(QStringList columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setColumns(QStringList columns);
    void setRows(QVector<QVariantList> rows);

private:
    QStringList columns_;
    QVector<QVariantList> rows_;
};

} // namespace plotvane::snippets
