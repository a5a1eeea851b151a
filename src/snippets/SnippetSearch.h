#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace plotvane::snippets {

// The columns a search looks through: every text column of the snippet table (all but `ID` and the yes/no column).
QStringList searchedColumns();

// What the user typed, as the words to look for: each run of letters and digits, case folded, once. Everything
// else (spaces, quotes, signs such as % and _) only separates words.
QStringList searchWords(const QString& typed);

// The word index of the snippet table: an index of every word of the searched columns, kept in step with the table by
// triggers, that finds the entries holding given words (or their starts) without reading every entry.
extern const QString searchIndexName;

// Whether the database holds the word index.
bool hasSearchIndex(const QSqlDatabase& database);

// The statements that create the word index and its triggers, for an empty table or within a transaction that then
// fills it.
QStringList searchIndexStatements();

// Adds the word index to the snippet table of `database` in one transaction, reading every entry into it; the table
// and its rows are not changed. `progress(done, total)` is told how far it got and returns false to stop, which
// leaves the file as it was. Fails with a reason the user can read in `error` (empty when stopped).
bool addSearchIndex(QSqlDatabase database, const std::function<bool(int done, int total)>& progress, QString* error);

// A search among the entries of a record set: with the word index when the file has one, else by reading the
// entries a slice at a time between events, so that a newer search (a new keystroke) can abandon it.
class EntrySearch : public QObject {
    Q_OBJECT
public:
    explicit EntrySearch(QObject* parent = nullptr);
    ~EntrySearch() override;

    // Searches the database of the open connection `connectionName` from now on, with its word index or without.
    void setConnection(const QString& connectionName, bool indexed);
    QString connectionName() const { return connectionName_; }
    bool indexed() const { return indexed_; }

    // Looks for the entries among `entries` (row numbers in ascending order) holding every one of `words`; found()
    // gives them. With the word index, found() may also give entries written to the file since `entries` were read.
    // A search still running is abandoned first.
    void start(const QStringList& words, std::vector<qint64> entries);
    void abandon();
    bool running() const { return scan_ != nullptr; }

signals:
    // The entries found, in ascending order of row number.
    void found(const std::vector<qint64>& entries);
    void failed(const QString& description);

private:
    struct Scan;
    void scanSlice();
    bool searchIndex(const QStringList& words);

    QString connectionName_;
    bool indexed_ = false;
    std::unique_ptr<Scan> scan_;
};

} // namespace plotvane::snippets
