#pragma once

// What the benchmarks share: the best of several timings and the median, the kernel's view of this process's memory,
// the shared corpus's big.rtf (or a generated stand-in), a Dialogs that answers as a user who cancels would, and the
// program's main window with a document window, on folders of its own.

#include "GeneratedDocument.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "shell/RichTextBox.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace plotvane::bench {

// big.rtf lives in the shared corpus beside the project's folder: ../shared/rtf-corpus/big/big.rtf from the root.
inline QString defaultBigPath() {
    return QDir::cleanPath(
        QDir(QStringLiteral(PLOTVANE_SOURCE_DIR)).absoluteFilePath(QStringLiteral("../shared/rtf-corpus/big/big.rtf")));
}

// `path` when it is a file; otherwise a generated document of about big.rtf's size and mix, written to a temporary
// file that lasts until the program ends, after saying so on stderr. Empty when even that cannot be written.
inline QString bigDocumentOrGenerated(const QString& path) {
    if (QFileInfo(path).isFile())
        return path;
    static QTemporaryDir folder;
    const QString generated = folder.filePath(QStringLiteral("generated-big.rtf"));
    if (!QFileInfo::exists(generated)) {
        const QByteArray rtf = generatedBigRtf();
        QFile file(generated);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) {
            std::fprintf(stderr, "big.rtf not found at %s, and no generated document could be written to %s\n",
                         qPrintable(path), qPrintable(generated));
            return {};
        }
        std::fprintf(stderr, "big.rtf not found: using a generated document of %.1f MB (no file %s)\n",
                     rtf.size() / (1024.0 * 1024.0), qPrintable(path));
    }
    return generated;
}

// Reads the command line of a benchmark that types into big.rtf: an optional path (the shared corpus's big.rtf by
// default) and numeric options "--name N", each kept at 1 or more. Returns the path, or that of a generated stand-in
// when there is no such file (see bigDocumentOrGenerated).
inline QString bigDocumentArguments(std::initializer_list<std::pair<const char*, int*>> numbers) {
    QString path = defaultBigPath();
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const auto option = std::find_if(numbers.begin(), numbers.end(), [&](const auto& named) {
            return args[i] == QLatin1String(named.first) && i + 1 < args.size();
        });
        if (option != numbers.end())
            *option->second = std::max(1, args[++i].toInt());
        else
            path = args[i];
    }
    return bigDocumentOrGenerated(path);
}

// A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), or -1.
inline long statusKilobytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The best of `runs` timings of `work` in seconds; `prepare` runs untimed before each.
inline double bestSeconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// The median of `values` (the upper one of an even count).
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Types the `index`th letter of a sentence into `box` as a key press and release.
inline void typeLetter(QWidget* box, int index) {
    static const QString letters = QStringLiteral("the quick brown fox jumps over a lazy dog ");
    const QChar c = letters.at(index % letters.size());
    const Qt::Key key = c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(Qt::Key_A + (c.unicode() - 'a'));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &release);
}

// Answers File > Open with `openPath` and everything else as a user who cancels would; every message and question
// is printed and kept, so that a failure shows beside the figures instead of waiting for a click.
class BenchDialogs : public Dialogs {
public:
    explicit BenchDialogs(QString openPath = {}) : openPath_(std::move(openPath)) {}

    QStringList messages;
    // What a save dialog with a choice of formats answers: this path, in the first format.
    QString savePath;

    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    void messageBox(QWidget*, const QString& text, const QString&) override { said(text); }
    bool question(QWidget*, const QString& text, const QString&, Answer) override {
        said(text);
        return false;
    }
    // Closing discards what the benchmark typed.
    Choice yesNoCancel(QWidget*, const QString& text, const QString&, Choice) override {
        said(text);
        return Choice::No;
    }
    bool retryCancel(QWidget*, const QString& text, const QString&) override {
        said(text);
        return false;
    }
    // A progress box is cancelled this long after it was made; never when negative.
    int cancelProgressAfterMs = -1;
    std::unique_ptr<Progress> progress(QWidget*, const QString&, int, const QString&) override {
        struct Silent : Progress {
            explicit Silent(int cancelAfterMs) : cancelAfterMs(cancelAfterMs) { shown.start(); }
            void setValue(int) override {}
            void setLabel(const QString&) override {}
            bool cancelled() const override { return cancelAfterMs >= 0 && shown.elapsed() >= cancelAfterMs; }
            int cancelAfterMs;
            QElapsedTimer shown;
        };
        return std::make_unique<Silent>(cancelProgressAfterMs);
    }
    QString openFileName(QWidget*, const FileDialogRequest&) override { return openPath_; }
    QString saveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    SaveChoice saveFileChoice(QWidget*, const SaveChoiceRequest&) override { return {savePath, 0}; }
    QStringList openFileNames(QWidget*, const FileDialogRequest&) override { return {}; }
    bool print(QWidget*, QPrinter&, const PrintRequest&) override { return false; }

private:
    void said(const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        messages << text;
    }

    QString openPath_;
};

// The program's main window on folders of its own in a temporary folder (the settings file, the program and data
// folders and, with `journal`, the recovery copies' folder), 1024 x 768 and shown, with an empty document window;
// File > Open opens `openPath` into it.
struct BenchWindow {
    explicit BenchWindow(const QString& openPath, bool journal = false)
        : dialogs(openPath), settings(dir.filePath(QStringLiteral("Plotvane.conf"))),
          main(AppContext{.dialogs = dialogs,
                          .settings = settings,
                          .programFolder = dir.path(),
                          .dataFolder = dir.filePath(QStringLiteral("data")),
                          .recoveryFolder = journal ? recoveryFolder() : QString()}) {
        main.resize(1024, 768);
        main.show();
        document = main.CreateDocumentWindow();
    }

    // Where recovery copies are kept, with `journal`.
    QString recoveryFolder() const { return dir.filePath(QStringLiteral("recovery")); }
    RichTextBox* box() const { return document->rtfText(); }

    // File > Open into the document window, as the user chooses it; returns the seconds it took.
    double open() {
        QElapsedTimer opening;
        opening.start();
        main.mnuFileOpen_Click();
        return opening.nsecsElapsed() / 1e9;
    }

    QTemporaryDir dir;
    BenchDialogs dialogs;
    SettingsStore settings;
    frmMain main;
    frmDocument* document = nullptr;
};

} // namespace plotvane::bench
