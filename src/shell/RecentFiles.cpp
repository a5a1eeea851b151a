/*
 * Keeps the recent-files list in memory and in the settings store in step. The constructor loads
 * the stored keys and normalises each path. Each change rewrites all eight keys, syncs them and
 * rebuilds the submenu, whose numbered items report the chosen path through the chosen signal.
 */
#include "shell/RecentFiles.h"

#include "platform/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace plotvane {

namespace {

const QString section = QStringLiteral("Recent");

QString keyOf(int number) {
    return QStringLiteral("File") + QString::number(number);
}

// The path as the list keeps it: absolute and tidied, so that one file is listed once.
QString listed(const QString& path) {
    // For example, "docs/../a.txt" read from /home/u becomes "/home/u/a.txt", so both spellings
    // match one entry.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(SettingsStore& settings, QMenu* file, QObject* parent)
    : QObject(parent), settings_(settings), menu_(file->addMenu(QStringLiteral("Recent &Files"))) {
    menu_->setObjectName(QStringLiteral("mnuFileRecent"));
    menu_->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
    for (int number = 1; number <= capacity; ++number) {
        const QString value = settings_.value(section, keyOf(number), {});
        // Empty, relative or NUL-holding values are skipped here, not removed; the next store()
        // rewrites every key and drops them.
        if (value.isEmpty() || !QDir::isAbsolutePath(value) || value.contains(QChar()))
            continue;
        const QString path = listed(value);
        if (!files_.contains(path))
            files_.append(path);
    }
    fillMenu();
}

void RecentFiles::add(const QString& path) {
    const QString file = listed(path);
    files_.removeAll(file);
    files_.prepend(file);
    // The list holds at most eight files, so adding a ninth drops the oldest. Re-adding a file
    // already listed only moves it to the top.
    while (files_.size() > capacity)
        files_.removeLast();
    store();
}

void RecentFiles::remove(const QString& path) {
    // Nothing is stored or redrawn when the path was not listed.
    if (files_.removeAll(listed(path)) > 0)
        store();
}

void RecentFiles::clear() {
    files_.clear();
    store();
}

void RecentFiles::store() {
    for (int number = 1; number <= capacity; ++number) {
        const QString key = keyOf(number);
        // Keys past the list's length are removed, so a shorter list leaves no stale FileN entries
        // behind.
        if (number <= files_.size())
            settings_.setValue(section, key, files_[number - 1]);
        else
            settings_.remove(section, key);
    }
    settings_.sync();
    fillMenu();
}

void RecentFiles::fillMenu() {
    // An item may be the one being chosen right now: the old items go once its signal has been delivered.
    for (QAction* old : menu_->actions()) {
        menu_->removeAction(old);
        // Cleared so that a lookup by object name finds only the new items while the old ones wait
        // to be deleted.
        old->setObjectName({});
        old->deleteLater();
    }
    int number = 0;
    for (const QString& path : std::as_const(files_)) {
        ++number;
        const QFileInfo file(path);
        QString name = file.fileName();
        // A single & would mark a mnemonic; doubling it shows it literally, so "R&D.rtf" becomes
        // "R&&D.rtf".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = menu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
        item->setObjectName(QStringLiteral("mnuFileRecent_") + QString::number(number));
        item->setStatusTip(QDir::toNativeSeparators(file.absolutePath()));
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    if (number > 0)
        menu_->addSeparator();
    QAction* clearList = menu_->addAction(QStringLiteral("&Clear List"));
    clearList->setObjectName(QStringLiteral("mnuFileRecentClear"));
    clearList->setEnabled(number > 0);
    connect(clearList, &QAction::triggered, this, &RecentFiles::clear);
}

} // namespace plotvane
