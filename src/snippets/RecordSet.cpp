#include "snippets/RecordSet.h"

#include "snippets/SnippetDatabase.h"
#include "snippets/SqlConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace plotvane::snippets {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A name as the commands write it: bare, or in square brackets when it holds spaces or other signs.
std::optional<QString> identifier(const QString& text) {
    const QString name = text.trimmed();
    if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) &&
        !name.mid(1, name.size() - 2).contains(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (bare.match(name).hasMatch())
        return name;
    return std::nullopt;
}

// Whether two values read from the file are the same value: the same kind (text, number, bytes or nothing) and the
// same content.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto kind = [](const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::QString:
            return 0;
        case QMetaType::QByteArray:
            return 1;
        default:
            return 2;
        }
    };
    if (kind(a) != kind(b))
        return false;
    switch (kind(a)) {
    case 0:
        return a.toString() == b.toString();
    case 1:
        return a.toByteArray() == b.toByteArray();
    default:
        return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
    }
}

} // namespace

QString dataSourcePath(const QString& connectionString, const QString& dataFolder, QString* error) {
    QString source;
    bool found = false;
    for (const QString& part : connectionString.split(QLatin1Char(';'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (part.left(equals).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) {
            source = part.mid(equals + 1).trimmed();
            found = true;
        }
    }
    if (!found || source.isEmpty()) {
        *error = QStringLiteral("The connection names no database file (no \"Data Source\").");
        return {};
    }
    static const QRegularExpression driveRoot(QStringLiteral(R"(^[A-Za-z]:[\\/]([^\\/]+)$)"));
    static const QRegularExpression onDrive(QStringLiteral(R"(^[A-Za-z]:)"));
    if (const QRegularExpressionMatch match = driveRoot.match(source); match.hasMatch())
        return QDir(dataFolder).filePath(match.captured(1));
    if (onDrive.match(source).hasMatch()) {
        *error = QStringLiteral("The database file \"%1\" lies on a drive this system does not have.").arg(source);
        return {};
    }
    return QDir(dataFolder).filePath(source);
}

std::optional<SelectCommand> parseSelect(const QString& text, QString* error) {
    static const QRegularExpression select(QStringLiteral(R"(^\s*select\s+(.+?)\s+from\s+(\S+|\[[^\]]+\])\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = select.match(text);
    if (!match.hasMatch()) {
        *error = QStringLiteral("\"%1\" is not a select of columns from a table.").arg(text.trimmed());
        return std::nullopt;
    }
    SelectCommand command;
    const std::optional<QString> table = identifier(match.captured(2));
    if (!table) {
        *error = QStringLiteral("\"%1\" is not a table name.").arg(match.captured(2));
        return std::nullopt;
    }
    command.table = *table;
    // Commas inside square brackets belong to a name.
    const QString list = match.captured(1);
    QStringList items{QString()};
    bool bracketed = false;
    for (const QChar c : list) {
        if (c == QLatin1Char(',') && !bracketed) {
            items.append(QString());
            continue;
        }
        if (c == QLatin1Char('['))
            bracketed = true;
        else if (c == QLatin1Char(']'))
            bracketed = false;
        items.last().append(c);
    }
    for (const QString& item : items) {
        const std::optional<QString> name = identifier(item);
        if (!name) {
            *error = QStringLiteral("\"%1\" is not a column name.").arg(item.trimmed());
            return std::nullopt;
        }
        command.columns << *name;
    }
    return command;
}

std::optional<ShapeCommand> parseShapeCommand(const QString& text, QString* error) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*SHAPE\s*\{([^{}]*)\}\s*AS\s+(\w+)\s+APPEND\s*\(\s*\{([^{}]*)\}\s*AS\s+(\w+)\s+)"
                       R"(RELATE\s+(\w+|\[[^\]]+\])\s+TO\s+(\w+|\[[^\]]+\])\s*\)\s*AS\s+(\w+)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch()) {
        *error = QStringLiteral("The record source is not of the form "
                                "SHAPE {select} AS name APPEND ({select} AS name RELATE column TO column) AS name.");
        return std::nullopt;
    }
    ShapeCommand command;
    std::optional<SelectCommand> parent = parseSelect(match.captured(1), error);
    if (!parent)
        return std::nullopt;
    std::optional<SelectCommand> child = parseSelect(match.captured(3), error);
    if (!child)
        return std::nullopt;
    command.parent = *parent;
    command.parentAlias = match.captured(2);
    command.child = *child;
    command.childAlias = match.captured(4);
    command.parentKey = *identifier(match.captured(5));
    command.childKey = *identifier(match.captured(6));
    command.chapter = match.captured(7);
    if (!command.parent.columns.contains(command.parentKey) || !command.child.columns.contains(command.childKey)) {
        *error = QStringLiteral("The record source relates columns it does not select.");
        return std::nullopt;
    }
    return command;
}

RecordSet::RecordSet(QObject* parent) : QObject(parent) {}

RecordSet::~RecordSet() = default;

bool RecordSet::fail(const QString& description) {
    error_ = description;
    if (failure_ == Failure::None)
        failure_ = Failure::Other;
    emit error(description);
    return false;
}

bool RecordSet::refuse(Failure failure, const QString& description) {
    failure_ = failure;
    error_ = description;
    return false;
}

// Opening stopped: at a locked file the user chose not to wait for, which the next action tries again, or for
// `description`, which is reported unless the opening was such a try.
bool RecordSet::failOpen(const QString& description) {
    connection_.reset();
    rows_.clear();
    resetFilter();
    position_ = 0;
    current_.clear();
    lockedAtOpen_ = failure_ == Failure::Cancelled;
    if (lockedAtOpen_)
        return false;
    if (reopening_)
        return refuse(Failure::Other, description);
    return fail(description);
}

bool RecordSet::open(const QString& connectionString, const QString& recordSource, const QString& dataFolder) {
    openedWith_ = {connectionString, recordSource, dataFolder};
    connection_.reset();
    rows_.clear();
    resetFilter();
    position_ = 0;
    currentDeleted_ = false;
    pending_.clear();
    current_.clear();
    error_.clear();
    failure_ = Failure::None;
    lockedAtOpen_ = false;
    opening_ = true;
    const bool opened = openSource(connectionString, recordSource, dataFolder);
    opening_ = false;
    return opened;
}

// Opens anew a set whose opening stopped at a locked file, as the first step of an action. False when it is still
// not open: the user chose again not to wait, or the opening failed, which is said as that action's failure.
bool RecordSet::reopenIfLocked() {
    failure_ = Failure::None;
    if (isOpen() || !lockedAtOpen_)
        return true;
    reopening_ = true;
    const bool opened = open(openedWith_[0], openedWith_[1], openedWith_[2]);
    reopening_ = false;
    return opened;
}

bool RecordSet::openSource(const QString& connectionString, const QString& recordSource, const QString& dataFolder) {
    QString problem;
    const std::optional<ShapeCommand> shape = parseShapeCommand(recordSource, &problem);
    if (!shape)
        return failOpen(problem);
    shape_ = *shape;
    // The grid keeps showing this model, also when the set opens again.
    if (children_)
        children_->setColumns(shape_.child.columns);
    else
        children_ = std::make_unique<ChildRows>(shape_.child.columns);
    path_ = dataSourcePath(connectionString, dataFolder, &problem);
    if (path_.isEmpty())
        return failOpen(problem);

    const QFileInfo file(path_);
    if (!file.exists())
        return failOpen(QStringLiteral("The snippet database \"%1\" does not exist. Run plotvane-setup to create it.")
                            .arg(shown(path_)));
    if (!file.isFile())
        return failOpen(QStringLiteral("\"%1\" is not a database file.").arg(shown(path_)));
    connection_ = std::make_unique<SqlConnection>();
    if (!connection_->open(path_))
        return failOpen(QStringLiteral("The snippet database \"%1\" could not be opened: %2")
                            .arg(shown(path_), connection_->errorText()));
    identity_.reset();
    if (struct stat opened{}; ::stat(QFile::encodeName(path_).constData(), &opened) == 0)
        identity_ = std::pair<quint64, quint64>(opened.st_dev, opened.st_ino);
    if (!checkColumns(shape_.parent) || !checkColumns(shape_.child))
        return false;

    QSqlQuery rows(connection_->database());
    rows.setForwardOnly(true);
    if (!run(rows, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteIdentifier(shape_.parent.table))))
        return failOpen(QStringLiteral("The entries of \"%1\" could not be read: %2")
                            .arg(shown(path_), rows.lastError().databaseText()));
    while (rows.next())
        rows_.append({rows.value(0).toLongLong(), false});
    if (!rows_.isEmpty() && !moveTo(0))
        return failOpen(error_);
    return true;
}

// Learns the type of every column the command reads, and fails when the table or a column is missing.
bool RecordSet::checkColumns(const SelectCommand& command) {
    QSqlQuery info(connection_->database());
    if (!run(info, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(command.table))))
        return failOpen(QStringLiteral("\"%1\" cannot be read as a snippet database: %2.")
                            .arg(shown(path_), info.lastError().databaseText()));
    QHash<QString, QString> types;
    int keys = 0;
    QString key;
    while (info.next()) {
        const QString name = info.value(1).toString();
        types.insert(name, info.value(2).toString().toUpper());
        if (info.value(5).toInt() > 0) {
            ++keys;
            key = name;
        }
    }
    if (types.isEmpty())
        return failOpen(QStringLiteral("The file \"%1\" holds no table \"%2\", so it is not a snippet database. Move "
                                       "it elsewhere and run plotvane-setup to create a new one.")
                            .arg(shown(path_), command.table));
    for (const QString& name : command.columns) {
        if (!types.contains(name))
            return failOpen(QStringLiteral("The table \"%1\" in \"%2\" has no column \"%3\".")
                                .arg(command.table, shown(path_), name));
    }
    if (&command != &shape_.parent)
        return true;
    // A single INTEGER PRIMARY KEY column is the row number itself: the engine fills it when it is left empty.
    rowidAlias_ = (keys == 1 && types.value(key) == QLatin1String("INTEGER")) ? key : QString();
    kinds_.clear();
    for (const QString& name : command.columns) {
        const QString type = types.value(name);
        if (type.contains(QLatin1String("INT")))
            kinds_.append(Kind::Integer);
        else if (type.contains(QLatin1String("BOOL")) || type.contains(QLatin1String("BIT")) ||
                 type.contains(QLatin1String("YESNO")))
            kinds_.append(Kind::YesNo);
        else
            kinds_.append(Kind::Text);
    }
    return true;
}

// The move stops, where it is, when the current row's edits cannot be written or the user chose not to wait for a
// locked file; the first is reported.
bool RecordSet::moveTo(int position) {
    if (!isOpen())
        return fail(QStringLiteral("The snippet database is not open."));
    if (hasPendingChanges() && !writeCurrent())
        return failMove();
    const int target = std::clamp(position, -1, shownCount());
    Entry entry;
    if (target >= 0 && target < shownCount() && !rows_[rowAt(target)].isNew &&
        !readEntry(rows_[rowAt(target)].rowid, &entry)) {
        if (failure_ == Failure::Cancelled)
            return false;
        fail(error_); // shown blank
    }
    position_ = target;
    currentDeleted_ = false;
    pending_.clear();
    show(std::move(entry));
    emit moveComplete();
    return true;
}

bool RecordSet::failMove() {
    return failure_ == Failure::Cancelled ? false : fail(error_);
}

bool RecordSet::moveFirst() {
    return reopenIfLocked() ? moveTo(0) : failMove();
}

bool RecordSet::movePrevious() {
    return reopenIfLocked() ? moveTo(position_ - 1) : failMove();
}

bool RecordSet::moveNext() {
    if (!reopenIfLocked())
        return failMove();
    // After a delete the position already names the row that followed the deleted one.
    return moveTo(currentDeleted_ ? position_ : position_ + 1);
}

bool RecordSet::moveLast() {
    return reopenIfLocked() ? moveTo(shownCount() - 1) : failMove();
}

// Makes `entry` the current row's values and related rows; a blank entry for a new row or none.
void RecordSet::show(Entry entry) {
    current_ = entry.values.isEmpty() ? QVariantList(shape_.parent.columns.size()) : std::move(entry.values);
    children_->setRows(std::move(entry.related));
}

// Reads row `rowid` as the command reads it, and the rows related to it. False, with the reason in error_, when the
// file could not be read; a row that is not there reads as blank values with no related rows.
bool RecordSet::readEntry(qint64 rowid, Entry* entry) {
    const int columns = int(shape_.parent.columns.size());
    entry->values = QVariantList(columns);
    entry->related.clear();
    entry->found = false;
    QStringList names;
    for (const QString& name : shape_.parent.columns)
        names << quoteIdentifier(name);
    QSqlQuery row(connection_->database());
    row.setForwardOnly(true);
    if (!run(row,
             QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                 .arg(names.join(QLatin1Char(',')), quoteIdentifier(shape_.parent.table)),
             {rowid})) {
        if (failure_ != Failure::Cancelled)
            error_ = QStringLiteral("The entry could not be read from \"%1\": %2")
                         .arg(shown(path_), row.lastError().databaseText());
        return false;
    }
    if (row.next()) {
        entry->found = true;
        for (int i = 0; i < columns; ++i)
            entry->values[i] = row.value(i);
    }
    row.finish();

    const QVariant key = entry->values.value(column(shape_.parentKey));
    if (key.isNull())
        return true;
    QStringList childNames;
    for (const QString& name : shape_.child.columns)
        childNames << quoteIdentifier(name);
    QSqlQuery child(connection_->database());
    child.setForwardOnly(true);
    if (!run(child,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                 .arg(childNames.join(QLatin1Char(',')), quoteIdentifier(shape_.child.table),
                      quoteIdentifier(shape_.childKey)),
             {key})) {
        if (failure_ != Failure::Cancelled)
            error_ = QStringLiteral("The related entries could not be read from \"%1\": %2")
                         .arg(shown(path_), child.lastError().databaseText());
        return false;
    }
    while (child.next()) {
        QVariantList values(childNames.size());
        for (int i = 0; i < childNames.size(); ++i)
            values[i] = child.value(i);
        entry->related.append(values);
    }
    return true;
}

QVariant RecordSet::value(const QString& name) const {
    const int index = column(name);
    if (!hasCurrent() || index < 0)
        return {};
    return pending_.contains(index) ? pending_.value(index) : current_.value(index);
}

bool RecordSet::setValue(const QString& name, const QVariant& value) {
    const int index = column(name);
    if (index < 0) {
        error_ = QStringLiteral("There is no column \"%1\".").arg(name);
        return false;
    }
    if (!hasCurrent()) {
        error_ = QStringLiteral("No entry is shown, so there is nothing to change.");
        return false;
    }
    pending_.insert(index, value);
    return true;
}

// The value to write for an edit of `column`: text as typed, a whole number, or yes or no; empty text writes
// nothing (NULL), which lets the engine number a new entry.
std::optional<QVariant> RecordSet::stored(int column, const QVariant& value) {
    if (value.isNull())
        return QVariant();
    switch (kinds_.value(column)) {
    case Kind::Text: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Kind::YesNo:
        return QVariant(value.toBool() ? 1 : 0);
    case Kind::Integer: {
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return value;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool whole = false;
        const qint64 number = text.toLongLong(&whole);
        if (!whole) {
            error_ = QStringLiteral("%1 takes a whole number, such as 12; \"%2\" is not one, so this entry was not "
                                    "written.")
                         .arg(shape_.parent.columns[column], value.toString());
            return std::nullopt;
        }
        return QVariant(number);
    }
    }
    return value;
}

bool RecordSet::writeCurrent() {
    Row& row = rows_[rowAt(position_)];
    QList<int> changed = pending_.keys();
    std::sort(changed.begin(), changed.end());
    QStringList names;
    QVariantList values;
    for (int index : changed) {
        const std::optional<QVariant> value = stored(index, pending_.value(index));
        if (!value)
            return refuse(Failure::Other, error_);
        names << quoteIdentifier(shape_.parent.columns[index]);
        values << *value;
    }
    const QString table = quoteIdentifier(shape_.parent.table);
    QString statement;
    if (row.isNew && names.isEmpty()) {
        statement = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    } else if (row.isNew) {
        statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QLatin1Char(',')),
                             QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    } else if (names.isEmpty()) {
        return true;
    } else {
        statement =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, names.join(QStringLiteral(" = ?, ")));
        values << row.rowid;
    }
    // An entry whose number changes moves to another row number: learn where it went.
    statement += QStringLiteral(" RETURNING rowid");

    if (!begin(false))
        return false;
    if (!row.isNew &&
        !stillAsRead(row.rowid,
                     QStringLiteral("This entry was changed or deleted by another program after you opened it, so "
                                    "your changes were not written. They are still in the fields: copy them, then "
                                    "close and reopen the window to see the entry as it is now.")))
        return false;
    QSqlQuery write(connection_->database());
    if (!run(write, statement, values) || !write.next()) {
        const QString reason = write.lastError().databaseText();
        write.finish();
        rollback();
        return failure_ == Failure::Cancelled ? false : refuseWrite(reason, false);
    }
    const qint64 rowid = write.value(0).toLongLong();
    write.finish();
    // The entry as it now stands, read before the end of the write so that no other program comes between.
    Entry written;
    if (!readEntry(rowid, &written)) {
        rollback();
        return failure_ == Failure::Cancelled ? false : refuse(Failure::Other, error_);
    }
    if (!commit(false))
        return false;
    row = {rowid, false};
    pending_.clear();
    show(std::move(written));
    return true;
}

// Within a write: the row `rowid` still holds what was read into the current row, so it is the same entry, as this
// window showed it. Another program may have changed it, deleted it, or deleted it and added another entry, which
// the file may then keep under the same row number. If not, the write ends with nothing written and `changed` said.
bool RecordSet::stillAsRead(qint64 rowid, const QString& changed) {
    Entry now;
    if (!readEntry(rowid, &now)) {
        rollback();
        return failure_ == Failure::Cancelled ? false : refuse(Failure::Other, error_);
    }
    bool same = now.found;
    for (int i = 0; same && i < current_.size(); ++i)
        same = sameValue(now.values.value(i), current_[i]);
    if (!same) {
        rollback();
        return refuse(Failure::Stale, changed);
    }
    return true;
}

// Starts a write (of an edit, or a delete) that no other program can come into until it ends.
bool RecordSet::begin(bool deleting) {
    if (fileState() != FileState::Same)
        return refuseWrite({}, deleting);
    QSqlQuery start(connection_->database());
    if (run(start, QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    return failure_ == Failure::Cancelled ? false : refuseWrite(start.lastError().databaseText(), deleting);
}

// Ends a write. While other programs still read the file it waits for them, as for a locked file; when the user
// chooses not to, nothing is written.
bool RecordSet::commit(bool deleting) {
    QSqlQuery end(connection_->database());
    if (run(end, QStringLiteral("COMMIT")))
        return true;
    const QString reason = end.lastError().databaseText();
    end.finish();
    rollback();
    return failure_ == Failure::Cancelled ? false : refuseWrite(reason, deleting);
}

// Runs `statement` with `values` bound in order. While another program holds the file locked, the engine waits a
// moment for it (see SqlConnection); then the user is asked whether to try again. False when the statement failed,
// or the user chose not to wait (failure() is then Cancelled).
bool RecordSet::run(QSqlQuery& query, const QString& statement, const QVariantList& values) {
    for (;;) {
        bool done = query.prepare(statement);
        if (done) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            done = query.exec();
        }
        if (done)
            return true;
        // The engine's result code, extended codes included: SQLITE_BUSY is 5 in its low byte.
        bool number = false;
        const int code = query.lastError().nativeErrorCode().toInt(&number);
        if (!number || (code & 0xff) != 5 || !askToRetry_)
            return false;
        query.finish();
        const QString message =
            opening_ ? QStringLiteral("Another program is using the snippet database \"%1\" and has locked it. "
                                      "Choose Retry once it has finished, or Cancel to go on without the entries for "
                                      "now: the window's next arrow or button tries again.")
                     : QStringLiteral("Another program is using the snippet database \"%1\" and has locked it. "
                                      "Choose Retry once it has finished, or Cancel to leave everything as it is: "
                                      "nothing is lost, and what you typed stays in the fields.");
        if (!askToRetry_(message.arg(shown(path_))))
            return refuse(Failure::Cancelled, message.arg(shown(path_)));
    }
}

// Whether the path still names the file this set opened. A file deleted or replaced while it is open stays open as
// it was, where nothing can be written any more.
RecordSet::FileState RecordSet::fileState() const {
    if (!identity_)
        return FileState::Same;
    struct stat now {};
    if (::stat(QFile::encodeName(path_).constData(), &now) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileState::Removed : FileState::Same;
    return std::pair<quint64, quint64>(now.st_dev, now.st_ino) == *identity_ ? FileState::Same : FileState::Replaced;
}

// A write of an edit, or a delete, failed with the engine's `driverText`: says why, in the user's terms.
bool RecordSet::refuseWrite(const QString& driverText, bool deleting) {
    const FileState state = fileState();
    if (state != FileState::Same) {
        QString message = state == FileState::Removed
                              ? QStringLiteral("The snippet database \"%1\" was removed while this window was open, ")
                              : QStringLiteral("The snippet database \"%1\" was replaced by another file while this "
                                               "window was open, ");
        message = message.arg(shown(path_));
        if (deleting)
            message += QStringLiteral("so the entry was not deleted.");
        else
            message += QStringLiteral("so your changes were not written. They are still in the fields: copy them");
        if (state == FileState::Replaced)
            message += deleting ? QStringLiteral(" Close and reopen the window to see the entries of the file that "
                                                 "is there now.")
                                : QStringLiteral(", then close and reopen the window to see the entries of the file "
                                                 "that is there now.");
        else if (!deleting)
            message += QStringLiteral(" before you close the window.");
        return refuse(Failure::Stale, message);
    }
    if (deleting)
        return refuse(Failure::Other,
                      QStringLiteral("The entry could not be deleted from \"%1\": %2").arg(shown(path_), driverText));
    return refuse(Failure::Other, writeFailure(driverText));
}

void RecordSet::rollback() {
    QSqlQuery(connection_->database()).exec(QStringLiteral("ROLLBACK"));
}

QString RecordSet::writeFailure(const QString& driverText) const {
    static const QRegularExpression unique(QStringLiteral(R"(UNIQUE constraint failed: [^.]+\.(.+))"));
    if (const QRegularExpressionMatch match = unique.match(driverText); match.hasMatch()) {
        const QString name = match.captured(1).trimmed();
        const int index = column(name);
        const QString taken = index >= 0 ? value(name).toString() : QString();
        QString message = QStringLiteral("Another entry already has the %1 %2, so this entry was not written. Type "
                                         "another %1")
                              .arg(name, taken);
        if (name == rowidAlias_)
            message += QStringLiteral(", or leave it empty to have one given");
        return message + QLatin1Char('.');
    }
    return QStringLiteral("The entry could not be written to \"%1\": %2").arg(shown(path_), driverText);
}

bool RecordSet::addNew() {
    if (!reopenIfLocked())
        return false;
    if (!isOpen()) {
        error_ = QStringLiteral("The snippet database is not open, so no entry can be added.");
        return false;
    }
    if (hasPendingChanges() && !writeCurrent())
        return false;
    rows_.append({0, true});
    if (filtered_)
        shown_.append(int(rows_.size()) - 1);
    position_ = shownCount() - 1;
    currentDeleted_ = false;
    pending_.clear();
    show({});
    emit moveComplete();
    return true;
}

bool RecordSet::deleteCurrent() {
    // Opened at last, the set shows its first entry: one the user has not seen yet, so not one to delete.
    const bool opening = !isOpen() && lockedAtOpen_;
    if (!reopenIfLocked())
        return false;
    if (opening && isOpen())
        return refuse(Failure::Cancelled, {});
    if (!isOpen()) {
        error_ = QStringLiteral("The snippet database is not open, so no entry can be deleted.");
        return false;
    }
    if (!hasCurrent()) {
        error_ = QStringLiteral("No entry is shown, so there is nothing to delete.");
        return false;
    }
    const int index = rowAt(position_);
    if (!rows_[index].isNew) {
        const qint64 rowid = rows_[index].rowid;
        if (!begin(true))
            return false;
        if (!stillAsRead(rowid, QStringLiteral("This entry was changed or deleted by another program after you "
                                               "opened it, so it was not deleted. Close and reopen the window to see "
                                               "the entry as it is now.")))
            return false;
        QSqlQuery remove(connection_->database());
        if (!run(remove, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(shape_.parent.table)),
                 {rowid})) {
            const QString reason = remove.lastError().databaseText();
            remove.finish();
            rollback();
            return failure_ == Failure::Cancelled ? false : refuseWrite(reason, true);
        }
        remove.finish();
        if (!commit(true))
            return false;
    }
    rows_.removeAt(index);
    if (filtered_) {
        shown_.removeAt(position_);
        for (int& shown : shown_) {
            if (shown > index)
                --shown;
        }
    }
    currentDeleted_ = true;
    pending_.clear();
    show({});
    return true;
}

bool RecordSet::updateBatch() {
    if (!reopenIfLocked())
        return false;
    if (!isOpen()) {
        error_ = QStringLiteral("The snippet database is not open, so nothing can be written.");
        return false;
    }
    return !hasPendingChanges() || writeCurrent();
}

bool RecordSet::writePending() {
    if (!reopenIfLocked())
        return failMove();
    if (hasPendingChanges() && !writeCurrent())
        return failMove();
    return true;
}

std::vector<qint64> RecordSet::entryRows() const {
    std::vector<qint64> found;
    found.reserve(size_t(rows_.size()));
    for (const Row& row : rows_) {
        if (!row.isNew)
            found.push_back(row.rowid);
    }
    if (!std::is_sorted(found.begin(), found.end())) // rows are read in order; written ones come last
        std::sort(found.begin(), found.end());
    return found;
}

std::vector<qint64> RecordSet::shownRows() const {
    std::vector<qint64> found;
    for (int position = 0; position < shownCount(); ++position) {
        const Row& row = rows_[rowAt(position)];
        if (!row.isNew)
            found.push_back(row.rowid);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool RecordSet::appendRows(const std::vector<qint64>& written) {
    if (!isOpen() || written.empty())
        return true;
    if (!writePending())
        return false;
    const int first = int(rows_.size());
    for (const qint64 rowid : written)
        rows_.append({rowid, false});
    if (filtered_)
        return true;
    position_ = -1;
    currentDeleted_ = false;
    return moveTo(first);
}

void RecordSet::resetFilter() {
    filtered_ = false;
    shown_.clear();
    currentBeforeFilter_.reset();
}

bool RecordSet::filter(const std::vector<qint64>& kept) {
    if (!isOpen())
        return fail(QStringLiteral("The snippet database is not open."));
    if (!writePending())
        return false;
    if (!filtered_)
        currentBeforeFilter_ = hasCurrent() ? std::optional<qint64>(rows_[position_].rowid) : std::nullopt;
    filtered_ = true;
    shown_.clear();
    // The rows are mostly in ascending order, as `kept` is: one pass through both, looking further back only where a
    // row is out of order.
    auto next = kept.begin();
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.isNew) {
            shown_.append(i);
            continue;
        }
        if (next != kept.begin() && *(next - 1) >= row.rowid)
            next = std::lower_bound(kept.begin(), next, row.rowid);
        while (next != kept.end() && *next < row.rowid)
            ++next;
        if (next != kept.end() && *next == row.rowid) {
            shown_.append(i);
            ++next;
        }
    }
    position_ = -1;
    currentDeleted_ = false;
    return moveTo(0);
}

bool RecordSet::clearFilter() {
    if (!filtered_)
        return true;
    if (!writePending())
        return false;
    int index = 0;
    if (hasCurrent()) {
        index = rowAt(position_);
    } else if (currentBeforeFilter_) {
        for (int i = 0; i < rows_.size(); ++i) {
            if (!rows_[i].isNew && rows_[i].rowid == *currentBeforeFilter_)
                index = i;
        }
    }
    resetFilter();
    position_ = -1;
    currentDeleted_ = false;
    return moveTo(index);
}

QSqlDatabase RecordSet::database() const {
    return connection_ ? connection_->database() : QSqlDatabase();
}

QAbstractItemModel* RecordSet::chapter(const QString& name) const {
    return name == shape_.chapter ? children_.get() : nullptr;
}

ChildRows::ChildRows(QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int ChildRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ChildRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ChildRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return rows_[index.row()].value(index.column()).toString();
}

QVariant ChildRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_.size() ? QVariant(columns_[section]) : QVariant();
    return section + 1;
}

void ChildRows::setColumns(QStringList columns) {
    beginResetModel();
    columns_ = std::move(columns);
    rows_.clear();
    endResetModel();
}

void ChildRows::setRows(QVector<QVariantList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace plotvane::snippets
