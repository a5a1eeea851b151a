// Find in All Documents benchmark, run on demand:
//
//     search_bench [--documents N] [--runs N]
//
// It writes N generated RTF documents (1,000 by default, about 105 KB each, together over 100 MB) into the nine kind
// folders of a temporary program folder, then:
//     a  reads every file into a QTextDocument with rtf::read, one after the other (the baseline)
//     t  reads every file's text alone with rtf::readText, one after the other
//     s  searches them all through the search window (Edit > Find in All Documents), from the click on Search until
//        the window says it is done
//     f  the time from that click until the first result is in the list
// and prints the figures and ratios the search is held to:
//     s/a  at most 0.5
//     t/a  at most 0.5 (the text-only path at least twice as fast as a full read)
//     f    at most 100 ms
//     peak memory of the whole program while it searches at most 150 MB
// Every time is the best of N runs (3 by default). Headless: QT_QPA_PLATFORM=offscreen.

#include "BenchSupport.h"
#include "core/DocumentKinds.h"
#include "launcher/Form1.h"
#include "platform/SettingsStore.h"
#include "rtf/Rtf.h"
#include "shell/Look.h"
#include "shell/Workspace.h"
#include "shell/frmMain.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <malloc.h>

namespace {

using namespace plotvane;
using namespace plotvane::bench;

bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Writes `count` documents of about 105 KB into the kind folders below `programFolder`, each with a word of its own
// ("beacon17") in its last paragraph. Returns their paths.
QStringList writeDocuments(const QString& programFolder, int count, qint64& bytes) {
    const QByteArray body = generatedBigRtf(105 * 1000);
    const qsizetype end = body.lastIndexOf('}');
    QStringList paths;
    bytes = 0;
    const auto kinds = documentKinds();
    for (int i = 0; i < count; ++i) {
        const DocumentKind& kind = kinds[size_t(i) % kinds.size()];
        const QString path =
            QStringLiteral("%1/%2/document%3.%4").arg(programFolder, kind.folder).arg(i).arg(kind.filterPattern.mid(2));
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray data = body.left(end) + "\\pard beacon" + QByteArray::number(i) + " ends here\\par}\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return {};
        bytes += data.size();
        paths << path;
    }
    return paths;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    look::applyApplicationLook(app);
    int documents = 1000;
    int runs = 3;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--documents"))
            documents = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == QLatin1String("--runs"))
            runs = std::max(1, arguments[i + 1].toInt());
    }

    QTemporaryDir dir;
    const QString programFolder = dir.filePath(QStringLiteral("Plotvane"));
    qint64 bytes = 0;
    const QStringList paths = writeDocuments(programFolder, documents, bytes);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "the documents could not be written below %s\n", qPrintable(programFolder));
        return 1;
    }
    std::printf("%lld documents, %.1f MB together\n", static_cast<long long>(paths.size()), bytes / (1024.0 * 1024.0));

    BenchDialogs dialogs;
    SettingsStore settings(dir.filePath(QStringLiteral("Plotvane.conf")));
    frmMain main(AppContext{.dialogs = dialogs,
                            .settings = settings,
                            .programFolder = programFolder,
                            .dataFolder = dir.filePath(QStringLiteral("data")),
                            .openWindow = &Form1::openWindow});
    main.resize(1280, 1024);
    main.show();
    QApplication::processEvents();
    main.findChild<QAction*>(QStringLiteral("mnuEditFindInDocuments"))->trigger();
    auto* window = main.findChild<QWidget*>(QStringLiteral("frmSearch"));
    auto* query = window->findChild<QLineEdit*>(QStringLiteral("txtQuery"));
    auto* search = window->findChild<QPushButton*>(QStringLiteral("cmdSearch"));
    auto* stop = window->findChild<QPushButton*>(QStringLiteral("cmdStop"));
    auto* status = window->findChild<QLabel*>(QStringLiteral("lblSearchStatus"));
    const QAbstractItemModel* results = window->findChild<QAbstractItemView*>(QStringLiteral("lstResults"))->model();
    query->setText(QStringLiteral("beacon"));

    // The search first, on a heap the full reads have not grown yet.
    double first = 1e300;
    long peakKb = 0;
    const double s = bestSeconds(runs, [&] {
        malloc_trim(0);
        const bool peakReset = resetPeak();
        QElapsedTimer timer;
        timer.start();
        double firstHere = -1;
        const QMetaObject::Connection rows = QObject::connect(results, &QAbstractItemModel::rowsInserted, [&] {
            if (firstHere < 0)
                firstHere = timer.nsecsElapsed() / 1e9;
        });
        search->click();
        while (stop->isEnabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(rows);
        first = std::min(first, firstHere);
        if (peakReset)
            peakKb = std::max(peakKb, statusKilobytes("VmHWM"));
    });
    std::printf("s  search through the window                      %8.3f s   (%s)\n", s, qPrintable(status->text()));
    std::printf("f  first result in the list                       %8.3f s\n", first);

    double t = bestSeconds(runs, [&] {
        qint64 characters = 0;
        for (const QString& path : paths) {
            QString text;
            rtf::readText(contentOf(path), text);
            characters += text.size();
        }
        if (characters == 0)
            std::fprintf(stderr, "no text was read\n");
    });
    std::printf("t  rtf::readText of every file                    %8.3f s\n", t);

    const double a = bestSeconds(runs, [&] {
        for (const QString& path : paths) {
            QTextDocument document;
            rtf::read(contentOf(path), document);
        }
    });
    std::printf("a  rtf::read of every file into a document        %8.3f s\n", a);

    std::printf("\ns/a  searching vs. reading into documents          %6.2f   (target <= 0.5)\n", s / a);
    std::printf("t/a  text-only path vs. reading into documents     %6.2f   (target <= 0.5)\n", t / a);
    std::printf("f    first result                             %8.0f ms   (target <= 100)\n", first * 1000);
    std::printf("peak memory while searching                   %8.1f MB   (target <= 150)\n", peakKb / 1024.0);
    return 0;
}
