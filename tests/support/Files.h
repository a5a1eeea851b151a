#pragma once

// Reading, writing and listing the files a test sets up or looks at afterwards.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace plotvane::test {

// The whole content of the file at `path`; empty when there is no such file or it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `data` to the file at `path`, making its folder when missing and replacing a file already there, and gives
// it `permissions` when there are any. Returns false, after saying why, when any of that fails: a test calls it as
// QVERIFY(writeFile(...)), so that it stops there.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& data = {},
                                    QFile::Permissions permissions = {}) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning("cannot make the folder of %s", qPrintable(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
        qWarning("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    file.close();
    if (permissions && !file.setPermissions(permissions)) {
        qWarning("cannot set the permissions of %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// The names of the files directly in `folder` that match `pattern` ("*.rtf"), sorted by name; hidden files left out.
inline QStringList fileNamesIn(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// The paths of the files in `folder` and in every folder below it that match `pattern`, sorted; hidden files left
// out.
inline QStringList filesBelow(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    QStringList found;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

// While it lives, no file this process writes can grow past `bytes`: a write that crosses the limit stores what fits
// and the next one fails ("File too large"), as writes on a full disk do.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a refused write is an error, not the end of the program
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

} // namespace plotvane::test
