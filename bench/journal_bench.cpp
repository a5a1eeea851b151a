// Recovery journal benchmark, run on demand:
//
//     journal_bench [path/to/big.rtf] [--runs N] [--chars N] [--every MS]
//
// It opens big.rtf (by default ../shared/rtf-corpus/big/big.rtf from the project root, about 10 MB; without that file,
// a generated document of the same size and mix) through File > Open in two main windows of one run: one keeps recovery
// copies (in a temporary folder), the other keeps none. Into the middle of each it types 1,000 characters at a typist's
// pace (a key every 10 ms), so that typing goes on longer than the journal's longest wait and copies are written while
// it does. It measures the longest event-loop stall while typing: the longest time the program's thread could not
// attend to its event loop. Each run types into both windows, in turns; after one run that is not counted, the medians
// of N runs (5 by default) are compared:
//     on/off  the longest stall with the journal vs. without (target <= 1.2)
// Before typing it opens the file into each window in turns, N times after one that is not counted, and compares the
// median time File > Open takes until the window shows it (target <= 1.1).
// At the end it checks that the copy on disk is the document as File > Save writes it.

#include "BenchSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Typing {
    double longestStallMs = 0;
    int copiesWritten = 0; // how often the copy on disk changed while typing
};

QString copyIn(const QString& folder) {
    QDirIterator it(folder, {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Types `count` characters at the caret, one key press and release every `everyMs`, and measures the longest time the
// event loop could not run meanwhile: a probe timer due every millisecond notes the longest gap between its runs.
Typing typeAtPace(plotvane::RichTextBox* box, int count, int everyMs, const QString& copyFolder) {
    Typing result;
    QEventLoop loop;

    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceProbe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (sinceProbe.isValid())
            result.longestStallMs = std::max(result.longestStallMs, sinceProbe.nsecsElapsed() / 1e6 - 1.0);
        sinceProbe.start();
    });

    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    int typed = 0;
    QDateTime lastCopy;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        plotvane::bench::typeLetter(box, typed);
        // Both windows look for a copy, so that looking costs them the same.
        if (typed % 50 == 0) {
            const QDateTime modified = QFileInfo(copyIn(copyFolder)).lastModified();
            if (modified.isValid() && modified != lastCopy && typed > 0)
                ++result.copiesWritten;
            lastCopy = modified;
        }
        if (++typed == count)
            loop.quit();
    });
    probe.start(1);
    keys.start(everyMs);
    loop.exec();
    return result;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    int chars = 1000;
    int everyMs = 10;
    const QString path =
        plotvane::bench::bigDocumentArguments({{"--runs", &runs}, {"--chars", &chars}, {"--every", &everyMs}});
    if (path.isEmpty())
        return 2;

    plotvane::bench::BenchWindow withJournal(path, true);
    plotvane::bench::BenchWindow withoutJournal(path);
    plotvane::bench::BenchWindow* windows[2] = {&withJournal, &withoutJournal};
    const QString recovery = withJournal.recoveryFolder();
    plotvane::RichTextBox* boxes[2] = {};
    int at[2] = {};
    // File > Open until the window shows what it opened, into each window in turns; the last opening stays.
    std::vector<double> openings[2];
    for (int run = 0; run <= runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int mode = (run + turn) % 2;
            QElapsedTimer opening;
            opening.start();
            windows[mode]->open();
            QApplication::processEvents();
            if (run > 0)
                openings[mode].push_back(opening.nsecsElapsed() / 1e6);
        }
    }
    for (int mode = 0; mode < 2; ++mode) {
        boxes[mode] = windows[mode]->box();
        at[mode] = boxes[mode]->document()->characterCount() / 2;
    }
    const double openOn = plotvane::bench::median(openings[0]);
    const double openOff = plotvane::bench::median(openings[1]);
    std::printf("File > Open of %s, %d characters, until the window shows (median of %d runs):\n",
                qPrintable(QFileInfo(path).fileName()), boxes[0]->document()->characterCount(), runs);
    std::printf("  journal on   %8.1f ms\n  journal off  %8.1f ms\n  on/off       %8.2f   target <= 1.1: %s\n", openOn,
                openOff, openOn / openOff, openOn / openOff <= 1.1 ? "met" : "NOT met");

    std::vector<double> stalls[2];
    int copies = 0;
    for (int run = 0; run <= runs; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const int mode = (run + turn) % 2;
            plotvane::RichTextBox* box = boxes[mode];
            windows[mode]->main.activateWindow();
            box->setFocus();
            QTextCursor caret(box->document());
            caret.setPosition(at[mode]);
            box->setTextCursor(caret);
            box->ensureCursorVisible();
            QApplication::processEvents();

            const Typing typing = typeAtPace(box, chars, everyMs, windows[mode]->recoveryFolder());
            if (run > 0) { // the first run of each window warms it up
                stalls[mode].push_back(typing.longestStallMs);
                if (mode == 0)
                    copies += typing.copiesWritten;
            }
        }
    }
    const double on = plotvane::bench::median(stalls[0]);
    const double off = plotvane::bench::median(stalls[1]);
    std::printf("\nlongest event-loop stall while typing %d characters, one every %d ms (median of %d runs):\n", chars,
                everyMs, runs);
    std::printf("  journal on   %8.1f ms   (copies written while typing: %d)\n", on, copies);
    std::printf("  journal off  %8.1f ms\n", off);
    std::printf("  on/off       %8.2f   target <= 1.2: %s\n", on / off, on / off <= 1.2 ? "met" : "NOT met");

    // The copy, once written after the pause, is the document as saved.
    QElapsedTimer waited;
    waited.start();
    const QByteArray saved = withJournal.document->saveRtf();
    bool same = false;
    while (!same && waited.elapsed() < 60000) {
        QTimer::singleShot(200, &app, [] {});
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QFile copy(copyIn(recovery));
        same = copy.open(QIODevice::ReadOnly) && copy.readAll() == saved;
    }
    std::printf("the copy on disk is the document as saved: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
