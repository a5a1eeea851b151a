// Start-up benchmark, run on demand (on a Release build; sanitizers make the figures meaningless):
//
//     startup [--runs N]
//
// It starts the program headless (QT_QPA_PLATFORM=offscreen) N times (15 by default), each time as a fresh process,
// and, interleaved with it, a bare Qt Widgets program that shows one empty window. It prints, as medians over the
// runs:
//     the time from starting the process until the splash window (the bare program's window) has been painted,
//         target: within 1.5 x the bare program's;
//     the peak resident memory once the menu form shows (the bare program's once its window has been painted),
//         target: within 1.5 x the bare program's.
// Beside the first figure it prints, for reference and without a target, the same bare program showing one line of
// text in one label: the share of the splash's time that any first paint with text costs here (the font
// configuration read, the font database filled, a font loaded and its glyphs drawn), which the empty window never
// pays.
// The program is this executable started again with --child plotvane: it runs the program exactly as main() does
// (runProgram), on settings and data of its own, and watches for the moments to measure. The bare program is
// startup_bare beside it, which links Qt Widgets alone.

#include "StartupWatch.h"
#include "app/Program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr double kTarget = 1.5;

int runPlotvane(int argc, char* argv[]) {
    startup::Watcher watcher(QStringLiteral("frmSplash"), QStringLiteral("Form1"));
    return plotvane::runProgram(argc, argv, [&](QApplication& app) { app.installEventFilter(&watcher); });
}

struct Sample {
    double paintMilliseconds = 0;
    double peakMegabytes = 0;
};

// Starts this executable as `child` and reads what it measured; false when it failed.
bool measure(const QString& child, const QProcessEnvironment& environment, Sample& sample) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString folder = QCoreApplication::applicationDirPath();
    const qint64 startedAt = startup::monotonicNanoseconds();
    if (child == QLatin1String("bare"))
        process.start(folder + QStringLiteral("/startup_bare"), {});
    else if (child == QLatin1String("bare with text"))
        process.start(folder + QStringLiteral("/startup_bare"), {QStringLiteral("--text")});
    else
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), child});
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the %s program did not finish normally\n", qPrintable(child));
        return false;
    }
    qint64 paintedAt = 0;
    long peakKilobytes = 0;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("painted "))
            paintedAt = line.mid(8).toLongLong();
        else if (line.startsWith("peak "))
            peakKilobytes = line.mid(5).toLong();
    }
    if (paintedAt <= startedAt || peakKilobytes <= 0) {
        std::fprintf(stderr, "the %s program reported nothing to measure\n", qPrintable(child));
        return false;
    }
    sample.paintMilliseconds = double(paintedAt - startedAt) / 1e6;
    sample.peakMegabytes = double(peakKilobytes) / 1024.0;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void report(const char* what, const char* unit, double program, double bare) {
    const double ratio = program / bare;
    std::printf("%-34s plotvane %8.1f %s   bare %8.1f %s   ratio %.2f (target <= %.1f: %s)\n", what, program, unit,
                bare, unit, ratio, kTarget, ratio <= kTarget ? "met" : "MISSED");
}

void reportReference(const char* what, const char* unit, double program, double reference) {
    std::printf("%-34s plotvane %8.1f %s   ref. %8.1f %s   ratio %.2f (for reference)\n", what, program, unit,
                reference, unit, program / reference);
}

int runParent(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int runs = 15;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0)
        runs = arguments.value(runsAt + 1).toInt();
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup [--runs N]\n");
        return 2;
    }

    // Each child starts headless, with settings and data of its own, as on a first start.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    const QString children[] = {QStringLiteral("plotvane"), QStringLiteral("bare"), QStringLiteral("bare with text")};
    constexpr int childCount = std::size(children);
    std::vector<double> paint[childCount];
    std::vector<double> peak[childCount];
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < childCount; ++i) {
            Sample sample;
            if (!measure(children[i], environment, sample))
                return 1;
            paint[i].push_back(sample.paintMilliseconds);
            peak[i].push_back(sample.peakMegabytes);
        }
    }
    std::printf("medians of %d starts each\n", runs);
    report("splash painted (bare: window)", "ms", median(paint[0]), median(paint[1]));
    reportReference("  (ref.: bare window with a label)", "ms", median(paint[0]), median(paint[2]));
    report("peak resident with the menu form", "MB", median(peak[0]), median(peak[1]));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string_view(argv[1]) == "--child" && std::string_view(argv[2]) == "plotvane")
        return runPlotvane(argc, argv);
    return runParent(argc, argv);
}
