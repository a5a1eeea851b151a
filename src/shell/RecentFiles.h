#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace plotvane {

class SettingsStore;

// File > Recent Files: the last eight files the user opened or saved, newest first, each as "&1 name" with its folder
// as the status tip, then "&Clear List". The list is kept in the settings file, section "Recent", keys "File1" to
// "File8"; a value that is not an absolute path, or names a file already listed, is ignored.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int capacity = 8;

    // Adds the "Recent &Files" submenu (mnuFileRecent) at the end of `file`.
    RecentFiles(SettingsStore& settings, QMenu* file, QObject* parent = nullptr);

    // The listed files, newest first.
    const QStringList& files() const { return files_; }

    // `path` was opened or saved: it goes to the top of the list.
    void add(const QString& path);
    // `path` leaves the list.
    void remove(const QString& path);
    void clear();

signals:
    // The user chose `path` from the menu.
    void chosen(const QString& path);

private:
    void store();
    void fillMenu();

    SettingsStore& settings_;
    QMenu* menu_;
    QStringList files_;
};

} // namespace plotvane
