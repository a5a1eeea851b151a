#include "snippets/SnippetSearch.h"

#include "snippets/SnippetDatabase.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

namespace plotvane::snippets {

const QString searchIndexName = QStringLiteral("MainDataBase_words");

namespace {

// Letters, digits and private-use characters make words; every other character separates them. The word index's
// tokenizer draws the same line, so that both ways of searching find the same entries.
bool isWordCharacter(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

// The character that ends just before `at` in `text`, a surrogate pair read as one.
char32_t characterBefore(QStringView text, qsizetype at) {
    const QChar last = text[at - 1];
    if (last.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], last);
    return last.unicode();
}

bool startsWordIn(QStringView word, QStringView text) {
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !isWordCharacter(characterBefore(text, at)))
            return true;
    }
    return false;
}

// The SQLite connection under a Qt connection to a snippet database, or null.
sqlite3* sqliteConnection(const QSqlDatabase& database) {
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The name under which a search without the word index asks SQLite whether a word, or the start of one, is in a
// text: startsWord(word, text). Done inside SQLite, only the row numbers of the entries found come back, not the
// text of every entry.
constexpr char startsWordFunction[] = "plotvane_starts_word";

void startsWord(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto text = [](sqlite3_value* value) {
        const void* characters = sqlite3_value_text16(value);
        return QStringView(static_cast<const char16_t*>(characters), sqlite3_value_bytes16(value) / 2);
    };
    const bool found =
        sqlite3_value_type(arguments[1]) != SQLITE_NULL && startsWordIn(text(arguments[0]), text(arguments[1]));
    sqlite3_result_int(context, found ? 1 : 0);
}

QString quotedColumns(const QString& prefix = {}) {
    QStringList names;
    for (const QString& name : searchedColumns())
        names << prefix + quoteIdentifier(name);
    return names.join(QLatin1Char(','));
}

// A LIKE pattern that holds every text in which `word` appears, whatever its case: its ASCII characters escaped,
// each other character left to any one character (LIKE ignores the case of ASCII letters only).
QString likePattern(const QString& word) {
    QString pattern = QStringLiteral("%");
    for (const char32_t c : word.toUcs4()) {
        if (c == U'\\' || c == U'%' || c == U'_')
            pattern += QLatin1Char('\\') + QChar(c);
        else if (c < 0x80)
            pattern += QChar(c);
        else
            pattern += QLatin1Char('_');
    }
    return pattern + QLatin1Char('%');
}

// The word index's query for `words`: each a prefix, in quotes, so that nothing typed is read as query syntax.
QString indexQuery(const QStringList& words) {
    QStringList terms;
    for (const QString& word : words)
        terms << QLatin1Char('"') + word + QStringLiteral("\"*");
    return terms.join(QStringLiteral(" AND "));
}

// The engine's result code of a failed statement, extended codes reduced to their primary code.
int primaryCode(const QSqlError& error) {
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number ? code & 0xff : -1;
}

QString indexFailure(const QSqlError& error) {
    const QString text = error.databaseText();
    switch (primaryCode(error)) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("another program has locked the file");
    case 8: // SQLITE_READONLY
        return QStringLiteral("the file is read-only");
    case 13: // SQLITE_FULL
        return QStringLiteral("the disk is full");
    default:
        break;
    }
    if (text.contains(QLatin1String("no such module")))
        return QStringLiteral("this system's SQLite has no full-text search (FTS5)");
    return text;
}

} // namespace

QStringList searchedColumns() {
    QStringList names;
    for (int i = 1; i < columnCount; ++i) {
        if (i != yesNoColumn)
            names << QString::fromUtf8(columnNames[i]);
    }
    return names;
}

QStringList searchWords(const QString& typed) {
    QStringList words;
    QString word;
    const auto end = [&] {
        if (!word.isEmpty() && !words.contains(word))
            words << word;
        word.clear();
    };
    for (const char32_t c : typed.toCaseFolded().toUcs4()) {
        if (isWordCharacter(c))
            word += QString::fromUcs4(&c, 1);
        else
            end();
    }
    end();
    return words;
}

bool hasSearchIndex(const QSqlDatabase& database) {
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(searchIndexName);
    return query.exec() && query.next();
}

QStringList searchIndexStatements() {
    const QString index = quoteIdentifier(searchIndexName);
    const QString table = quoteIdentifier(QString::fromLatin1(tableName));
    const QString columns = quotedColumns();
    const QString added = quotedColumns(QStringLiteral("new."));
    const QString removed = quotedColumns(QStringLiteral("old."));
    const QString remove =
        QStringLiteral("INSERT INTO %1(%1, rowid, %2) VALUES ('delete', old.rowid, %3);").arg(index, columns, removed);
    const QString add = QStringLiteral("INSERT INTO %1(rowid, %2) VALUES (new.rowid, %3);").arg(index, columns, added);
    const auto trigger = [&](const char* name, const char* event, const QString& body) {
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4 END")
            .arg(quoteIdentifier(searchIndexName + QLatin1Char('_') + QLatin1String(name)), QLatin1String(event), table,
                 body);
    };
    // Words only, without where they stand (no phrase is ever asked for), and the starts of up to eight characters kept
    // apart: a start is then found as quickly as a whole word, where otherwise the index would gather every word with
    // that start, which takes several times as long for a start that most entries hold (the first letters typed).
    return {QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content=%3, tokenize='unicode61 remove_diacritics "
                           "0', prefix='1 2 3 4 5 6 7 8', detail=none)")
                .arg(index, columns, QLatin1Char('\'') + QString::fromLatin1(tableName) + QLatin1Char('\'')),
            trigger("insert", "INSERT", add), trigger("delete", "DELETE", remove),
            trigger("update", "UPDATE", remove + QLatin1Char(' ') + add)};
}

bool addSearchIndex(QSqlDatabase database, const std::function<bool(int done, int total)>& progress, QString* error) {
    error->clear();
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = indexFailure(query.lastError());
        return false;
    }
    const auto fail = [&](const QSqlError& failure) {
        *error = indexFailure(failure);
        query.finish();
        QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    for (const QString& statement : searchIndexStatements()) {
        if (!query.exec(statement))
            return fail(query.lastError());
    }
    std::vector<qint64> rows;
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteIdentifier(QString::fromLatin1(tableName)))))
        return fail(query.lastError());
    while (query.next())
        rows.push_back(query.value(0).toLongLong());
    query.finish();

    QSqlQuery fill(database);
    fill.prepare(
        QStringLiteral("INSERT INTO %1(rowid, %2) SELECT rowid, %2 FROM %3 WHERE rowid BETWEEN ? AND ?")
            .arg(quoteIdentifier(searchIndexName), quotedColumns(), quoteIdentifier(QString::fromLatin1(tableName))));
    constexpr size_t slice = 2000;
    const int total = int(rows.size());
    for (size_t from = 0; from < rows.size(); from += slice) {
        if (progress && !progress(int(from), total)) {
            query.finish();
            QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
            return false;
        }
        fill.addBindValue(rows[from]);
        fill.addBindValue(rows[std::min(rows.size(), from + slice) - 1]);
        if (!fill.exec())
            return fail(fill.lastError());
    }
    fill.finish();
    if (progress)
        progress(total, total);
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(query.lastError());
    return true;
}

struct EntrySearch::Scan {
    QStringList words;
    std::vector<qint64> entries;
    size_t next = 0;
    std::vector<qint64> matching;
    QSqlQuery query;
    QTimer timer;
};

EntrySearch::EntrySearch(QObject* parent) : QObject(parent) {}

EntrySearch::~EntrySearch() = default;

void EntrySearch::setConnection(const QString& connectionName, bool indexed) {
    abandon();
    connectionName_ = connectionName;
    indexed_ = indexed;
}

void EntrySearch::abandon() {
    scan_.reset();
}

void EntrySearch::start(const QStringList& words, std::vector<qint64> entries) {
    abandon();
    if (words.isEmpty()) {
        emit found(entries);
        return;
    }
    // A query the index cannot answer is answered by reading the entries.
    if (indexed_ && searchIndex(words))
        return;

    // Done inside SQLite, which passes over most entries without the words with LIKE: the entries' text is not
    // handed over, only the row numbers of those found.
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    sqlite3* connection = sqliteConnection(database);
    if (!connection || sqlite3_create_function_v2(connection, startsWordFunction, 2,
                                                  SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                                  startsWord, nullptr, nullptr, nullptr) != SQLITE_OK) {
        emit failed(QStringLiteral("The snippet database cannot be searched: %1.")
                        .arg(connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                        : QStringLiteral("it is not an SQLite database")));
        return;
    }
    auto scan = std::make_unique<Scan>();
    scan->words = words;
    scan->entries = std::move(entries);
    scan->query = QSqlQuery(database);
    scan->query.setForwardOnly(true);
    QStringList conditions;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QStringList any;
        for (const QString& name : searchedColumns())
            any << QStringLiteral("(%2 LIKE ? ESCAPE '\\' AND %1(?, %2))")
                       .arg(QLatin1String(startsWordFunction), quoteIdentifier(name));
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!scan->query.prepare(
            QStringLiteral("SELECT rowid FROM %1 WHERE rowid BETWEEN ? AND ? AND %2")
                .arg(quoteIdentifier(QString::fromLatin1(tableName)), conditions.join(QStringLiteral(" AND "))))) {
        emit failed(scan->query.lastError().text());
        return;
    }
    scan->timer.setSingleShot(true);
    scan->timer.setInterval(0);
    connect(&scan->timer, &QTimer::timeout, this, &EntrySearch::scanSlice);
    scan_ = std::move(scan);
    scanSlice();
}

bool EntrySearch::searchIndex(const QStringList& words) {
    // The rows come straight from SQLite: a search that most entries match reads a hundred thousand row numbers, and
    // Qt's result set would take longer to hand them over than the index takes to find them.
    sqlite3* connection = sqliteConnection(QSqlDatabase::database(connectionName_, false));
    const QByteArray sql = QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? ORDER BY rowid")
                               .arg(quoteIdentifier(searchIndexName))
                               .toUtf8();
    const QByteArray match = indexQuery(words).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (!connection ||
        sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        return false;
    std::vector<qint64> hits;
    int result = sqlite3_bind_text(statement, 1, match.constData(), int(match.size()), SQLITE_STATIC);
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
            hits.push_back(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE)
        return false;
    emit found(hits);
    return true;
}

// Reads the next entries for a moment, then lets the events in (a newer keystroke abandons the scan); when every entry
// has been read, says what it found.
void EntrySearch::scanSlice() {
    Scan& scan = *scan_;
    constexpr size_t slice = 2000;
    QElapsedTimer clock;
    clock.start();
    const qsizetype columns = searchedColumns().size();
    while (scan.next < scan.entries.size() && clock.elapsed() < 20) {
        const size_t last = std::min(scan.entries.size(), scan.next + slice) - 1;
        scan.query.addBindValue(scan.entries[scan.next]);
        scan.query.addBindValue(scan.entries[last]);
        for (const QString& word : scan.words) {
            const QString pattern = likePattern(word);
            for (qsizetype i = 0; i < columns; ++i) {
                scan.query.addBindValue(pattern);
                scan.query.addBindValue(word);
            }
        }
        if (!scan.query.exec()) {
            const QString description = scan.query.lastError().text();
            scan_.reset();
            emit failed(description);
            return;
        }
        while (scan.query.next()) {
            const qint64 row = scan.query.value(0).toLongLong();
            if (std::binary_search(scan.entries.begin() + qsizetype(scan.next),
                                   scan.entries.begin() + qsizetype(last) + 1, row))
                scan.matching.push_back(row);
        }
        scan.query.finish();
        scan.next = last + 1;
    }
    if (scan.next < scan.entries.size()) {
        scan.timer.start();
        return;
    }
    std::vector<qint64> matching = std::move(scan.matching);
    std::sort(matching.begin(), matching.end());
    scan_.reset();
    emit found(matching);
}

} // namespace plotvane::snippets
